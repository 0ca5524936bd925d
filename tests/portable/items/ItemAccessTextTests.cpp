/*
 * Runs a table of captions through the functions that derive an item's accessible name, access key
 * and shortcut text, then checks that removing marks keeps multi-byte characters whole.
 */
#include "items/QvItemAccessText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TCaseRow {
  const char* Caption;
  const char* Name;
  char Key;
  const char* BarShortcut;
  const char* PopupShortcut;
};

// In "Fish &&& Chips" the first two ampersands form a literal one and the third marks the space, a
// key without shortcut text. Of two marks, the first gives the key.
TEST(ItemAccessText, NamesKeysAndShortcutsOfCaptions) {
  const TCaseRow Rows[] = {
      {"&File", "File", 'F', "Alt+F", "F"},
      {"New &Child", "New Child", 'C', "Alt+C", "C"},
      {"Save && Exit", "Save & Exit", 0, "", ""},
      {"Fish &&& Chips", "Fish & Chips", ' ', "", ""},
      {"&&Not &this", "&Not this", 't', "Alt+t", "t"},
      {"Trailing&", "Trailing", 0, "", ""},
      {"Plain", "Plain", 0, "", ""},
      {"", "", 0, "", ""},
      {"&x&y", "xy", 'x', "Alt+x", "x"},
  };
  for (const TCaseRow& Row : Rows) {
    EXPECT_EQ(AccessibleItemName(Row.Caption), Row.Name) << Row.Caption;
    EXPECT_EQ(AccessKeyOf(Row.Caption), Row.Key) << Row.Caption;
    EXPECT_EQ(AccessibleShortcut(Row.Caption, true), Row.BarShortcut) << Row.Caption;
    EXPECT_EQ(AccessibleShortcut(Row.Caption, false), Row.PopupShortcut) << Row.Caption;
  }
}

// The literals are split after \x89 because the "d" that follows is a hex digit and would be read
// as part of the escape.
TEST(ItemAccessText, MultiByteCaptionsKeepTheirBytes) {
  // An accented caption in UTF-8 loses only its marks.
  EXPECT_EQ(AccessibleItemName("&\xC3\x89"
                               "diter"),
            "\xC3\x89"
            "diter");
}

}  // namespace
