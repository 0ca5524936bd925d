/*
 * Converts shortcuts between their packed 16-bit form and text. KeyName is the one source of key
 * names in both directions: writing looks a code up, and reading tries the codes in turn until a
 * name matches, so a name added there is both written and read. ShortCutTexts offers the same
 * parser to published properties.
 */
#include "classlib/ShortCuts.h"

#include <cctype>
#include <string_view>

namespace {
struct TKeyName {
  uint8_t Key;
  const char* Name;
};
constexpr TKeyName NamedKeys[] = {
    {0x08, "BkSp"}, {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},  {0x20, "Space"},
    {0x21, "PgUp"}, {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"}, {0x25, "Left"},
    {0x26, "Up"},   {0x27, "Right"}, {0x28, "Down"},  {0x2D, "Ins"},  {0x2E, "Del"},
};
constexpr std::string_view ShiftText = "Shift+";
constexpr std::string_view CtrlText = "Ctrl+";
constexpr std::string_view AltText = "Alt+";

// An empty result marks a code without a name; writing then gives no text and reading skips the
// code.
std::string KeyName(uint8_t Key) {
  for (const TKeyName& K : NamedKeys)
    if (K.Key == Key) return K.Name;
  if (Key >= vk0 && Key <= vk0 + 9) return std::string(1, static_cast<char>(Key));
  if (Key >= vkA && Key < vkA + 26) return std::string(1, static_cast<char>(Key));
  // The number pad's digits are written like the others.
  if (Key >= vkNumpad0 && Key <= vkNumpad0 + 9) return std::string(1, static_cast<char>('0' + Key - vkNumpad0));
  // 0x79 - 0x70 + 1 gives "F10".
  if (Key >= vkF1 && Key <= vkF24) return "F" + std::to_string(Key - vkF1 + 1);
  return std::string();
}

bool StartsWithText(std::string_view Text, std::string_view Prefix) {
  if (Text.size() < Prefix.size()) return false;
  for (size_t I = 0; I < Prefix.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(Text[I])) != std::tolower(static_cast<unsigned char>(Prefix[I])))
      return false;
  return true;
}

// Value is left untouched on failure; an empty text succeeds with 0.
bool ParseShortCutText(const std::string& Text, int64_t& Value) {
  TShortCut ShortCut = 0;
  if (!TryTextToShortCut(Text, ShortCut)) return false;
  Value = ShortCut;
  return true;
}
}  // namespace

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  // A larger key would spill into the flag bits of the high byte.
  if (Key > 0xFF) return 0;
  TShortCut Result = Key;
  if (Shift.Contains(ssShift)) Result |= scShift;
  if (Shift.Contains(ssCtrl)) Result |= scCtrl;
  if (Shift.Contains(ssAlt)) Result |= scAlt;
  return Result;
}

std::string ShortCutToText(TShortCut ShortCut) {
  std::string Name = KeyName(static_cast<uint8_t>(ShortCut & 0xFF));
  if (Name.empty()) return Name;
  std::string Text;
  if (ShortCut & scShift) Text += ShiftText;
  if (ShortCut & scCtrl) Text += CtrlText;
  if (ShortCut & scAlt) Text += AltText;
  return Text + Name;
}

bool TryTextToShortCut(const std::string& Text, TShortCut& ShortCut) {
  // Cleared first, so a failure leaves 0 and not the caller's old value.
  ShortCut = 0;
  if (Text.empty()) return true;
  std::string_view Rest = Text;
  TShortCut Flags = 0;
  // Strips one modifier per pass, so order is free and a repeated one changes nothing.
  // "Ctrl+Shift+N" collects 0x6000, leaves "N" (0x4E) and yields 0x604E.
  for (;;) {
    if (StartsWithText(Rest, ShiftText)) {
      Flags |= scShift;
      Rest.remove_prefix(ShiftText.size());
    } else if (StartsWithText(Rest, CtrlText)) {
      Flags |= scCtrl;
      Rest.remove_prefix(CtrlText.size());
    } else if (StartsWithText(Rest, "^")) {
      Flags |= scCtrl;
      Rest.remove_prefix(1);
    } else if (StartsWithText(Rest, AltText)) {
      Flags |= scAlt;
      Rest.remove_prefix(AltText.size());
    } else {
      break;
    }
  }
  // Modifiers without a key, such as "Ctrl+", name no shortcut.
  if (Rest.empty()) return false;
  // Ascending order makes "5" the digit 0x35, not its number-pad twin 0x65.
  for (int Key = vkBack; Key <= 0xFF; ++Key) {
    std::string Name = KeyName(static_cast<uint8_t>(Key));
    // Equal sizes turn the prefix test into a whole match; without that, "F10" would stop at the
    // letter F.
    if (!Name.empty() && Name.size() == Rest.size() && StartsWithText(Rest, Name)) {
      ShortCut = static_cast<TShortCut>(Key | Flags);
      return true;
    }
  }
  return false;
}

TShortCut TextToShortCut(const std::string& Text) {
  TShortCut ShortCut = 0;
  return TryTextToShortCut(Text, ShortCut) ? ShortCut : 0;
}

const TTextValues ShortCutTexts{"a shortcut such as 'Ctrl+N'", &ParseShortCutText};
