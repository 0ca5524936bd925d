// Shortcut texts in the key names of the class library's menus, and the
// upper-casing that accelerator letters are compared with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/ShortCuts.h"
#include "classlib/SysUtils.h"

namespace {

// Checks that a shortcut, a key code with modifier flags or-ed into it, and its menu text turn
// into each other. Each row of this type pairs a value with a text; one table is checked in both
// directions, the other for reading alone, since its spellings differ from what is written. A
// further test walks through the one-byte key codes instead of a table. The last test is separate
// and compares upper-casing with Windows-1252 values.
struct TShortCutText {
  TShortCut ShortCut;
  const char* Text;
};

TEST(ShortCutText, NamesKeysAsTheClassLibrarysMenusDo) {
  // Modifiers are written in the order Shift, Ctrl, Alt, whatever order the flags were or-ed in:
  // scCtrl | scShift | 'Z' gives "Shift+Ctrl+Z".
  const TShortCutText Cases[] = {
      {scCtrl | 'N', "Ctrl+N"},
      {scAlt | vkF(4), "Alt+F4"},
      {scShift | vkInsert, "Shift+Ins"},
      {vkF(10), "F10"},
      {vkF(24), "F24"},
      {scShift | scCtrl | scAlt | vkDelete, "Shift+Ctrl+Alt+Del"},
      {scCtrl | scShift | 'Z', "Shift+Ctrl+Z"},
      {vkBack, "BkSp"},
      {vkTab, "Tab"},
      {vkReturn, "Enter"},
      {vkEscape, "Esc"},
      {vkSpace, "Space"},
      {vkPrior, "PgUp"},
      {vkNext, "PgDn"},
      {vkEnd, "End"},
      {vkHome, "Home"},
      {vkLeft, "Left"},
      {vkUp, "Up"},
      {vkRight, "Right"},
      {vkDown, "Down"},
      {scCtrl | '0', "Ctrl+0"},
      {'9', "9"},
      {'A', "A"},
  };
  for (const TShortCutText& C : Cases) {
    EXPECT_EQ(ShortCutToText(C.ShortCut), C.Text);
    EXPECT_EQ(TextToShortCut(C.Text), C.ShortCut) << C.Text;
  }
}

TEST(ShortCutText, EveryNamedKeyWithEveryModifierReadsBackAsItself) {
  const TShortCut Modifiers[] = {0, scShift, scCtrl, scAlt, scShift | scCtrl, scCtrl | scAlt, scShift | scCtrl | scAlt};
  int Named = 0;
  for (int Key = 0; Key <= 0xFF; ++Key)
    for (TShortCut Modifier : Modifiers) {
      TShortCut ShortCut = static_cast<TShortCut>(Key | Modifier);
      std::string Text = ShortCutToText(ShortCut);
      // An empty text marks a key without a name. The count below keeps the test from passing when
      // too many keys are skipped here.
      if (Text.empty()) continue;
      ++Named;
      // The number pad's digits are written like the others and so read
      // back as the digit keys.
      TShortCut Expected = ShortCut;
      // Number-pad 3 is written as "3", which reads back as vk0 + 3, with the modifiers unchanged.
      if (Key >= vkNumpad0 && Key <= vkNumpad0 + 9)
        Expected = static_cast<TShortCut>(Modifier | (vk0 + Key - vkNumpad0));
      EXPECT_EQ(TextToShortCut(Text), Expected) << Text;
    }
  // 15 named keys, 10 digits, 26 letters, 10 number-pad digits, 24 function keys.
  EXPECT_EQ(Named, 85 * 7);
}

TEST(ShortCutText, KeysWithoutANameHaveNoText) {
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(scCtrl | 0xBB), "");  // an OEM key
  EXPECT_EQ(ShortCutToText(scAlt), "");
  EXPECT_EQ(ShortCutToText(vkShift), "");
}

TEST(ShortCutText, ReadsModifiersInAnyOrderAndCase) {
  const TShortCutText Cases[] = {
      {scCtrl | 'N', "ctrl+n"}, {scCtrl | scAlt | 'X', "Alt+Ctrl+X"},
      {scCtrl | 'C', "^C"},     {scShift | vkF(1), "SHIFT+f1"},
      {vkSpace, "space"},       {scCtrl | scShift | vkHome, "Ctrl+Shift+Home"},
  };
  for (const TShortCutText& C : Cases) EXPECT_EQ(TextToShortCut(C.Text), C.ShortCut) << C.Text;
}

TEST(ShortCutText, TellsAnEmptyTextFromOneThatNamesNothing) {
  // Starts at 1 so that the 0 stored for an empty text can be told from a variable left alone.
  // TextToShortCut gives 0 for bad text too, so the Try form is what tells the two apart.
  TShortCut ShortCut = 1;
  EXPECT_TRUE(TryTextToShortCut("", ShortCut));
  EXPECT_EQ(ShortCut, 0);
  for (const char* Text : {"Ctrl+", "Ctrl+Foo", "F25", "F0", "Hyper+A", "Ctrl+N+", " Ctrl+N", "Ctrl N", "AB", "+"}) {
    ShortCut = 1;
    EXPECT_FALSE(TryTextToShortCut(Text, ShortCut)) << Text;
    EXPECT_EQ(TextToShortCut(Text), 0) << Text;
  }
}

TEST(ShortCutText, ShortCutAddsTheModifierFlagsToOneByteKeys) {
  EXPECT_EQ(ShortCut('N', TShiftState{ssCtrl}), scCtrl | 'N');
  EXPECT_EQ(ShortCut(vkF(4), TShiftState{ssAlt, ssShift}), scAlt | scShift | vkF(4));
  // Mouse buttons and double clicks are no modifiers of a shortcut.
  EXPECT_EQ(ShortCut('A', TShiftState{ssLeft, ssDouble}), 'A');
  // 0x141 does not fit in one byte, so the result is 0 and not a shortcut with a stray bit beside
  // the flags.
  EXPECT_EQ(ShortCut(0x100 | 'A', TShiftState{ssCtrl}), 0);
}

TEST(AnsiUpperCase, FollowsWindows1252WithoutThePlatform) {
  struct TCase {
    unsigned char Lower, Upper;
  };
  // Most pairs differ by 0x20, as 0xE9 and 0xC9 do, but not all: 0x9A goes to 0x8A, and 0xFF to
  // 0x9F, because 0xFF - 0x20 is 0xDF, the sharp s.
  const TCase Cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'&', '&'},   {'1', '1'}, {0xE9, 0xC9},  // e acute
      {0xE0, 0xC0}, {0xFE, 0xDE}, {0xF7, 0xF7},  // the division sign has no case
      {0xDF, 0xDF},                              // sharp s stays
      {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(AnsiUpperCase(std::string(1, static_cast<char>(C.Lower))), std::string(1, static_cast<char>(C.Upper)))
        << static_cast<int>(C.Lower);
  EXPECT_EQ(AnsiUpperCase("&File"), "&FILE");
  EXPECT_EQ(AnsiUpperCase(""), "");
}

}  // namespace
