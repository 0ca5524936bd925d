/*
 * Scans captions left to right for accelerator marks, consuming "&&" as a pair; the shortcut text
 * is built from the key that scan finds.
 */
#include "items/QvItemAccessText.h"

std::string AccessibleItemName(const std::string& Caption) {
  std::string Name;
  Name.reserve(Caption.size());
  for (size_t I = 0; I < Caption.size(); ++I) {
    if (Caption[I] != '&') {
      Name += Caption[I];
      continue;
    }
    if (I + 1 < Caption.size() && Caption[I + 1] == '&') {
      Name += '&';
      ++I;
    }
  }
  return Name;
}

char AccessKeyOf(const std::string& Caption) {
  for (size_t I = 0; I + 1 < Caption.size(); ++I) {
    if (Caption[I] != '&') continue;
    if (Caption[I + 1] != '&') return Caption[I + 1];
    // Steps over the pair's second half; otherwise "&&File" would report F.
    ++I;
  }
  return 0;
}

std::string AccessibleShortcut(const std::string& Caption, bool OnMenuBar) {
  const char Key = AccessKeyOf(Caption);
  // "Cut & Paste" marks a space, which gives no shortcut.
  if (!Key || Key == ' ') return {};
  return (OnMenuBar ? "Alt+" : "") + std::string(1, Key);
}
