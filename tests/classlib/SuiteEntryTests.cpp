#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "QvSuite.h"
#include "forms/QvCommonStrings.h"

namespace {

// Every class a form description may name, from the class library and the
// suite, is known after the one call: a program that registers nothing else
// reads any of them.
TEST(SuiteEntry, RegisterQvSuiteClassesRegistersEveryClassADescriptionMayName) {
  const std::vector<const TClassInfo*> Classes = {
      &TControl::StaticClassInfo(),         &TWinControl::StaticClassInfo(),
      &TCustomForm::StaticClassInfo(),      &TForm::StaticClassInfo(),
      &TActionList::StaticClassInfo(),      &TAction::StaticClassInfo(),
      &TQvCustomForm::StaticClassInfo(),    &TQvGlazeForm::StaticClassInfo(),
      &TQvCustomControl::StaticClassInfo(), &TQvCustomMenuBar::StaticClassInfo(),
      &TQvGlazeMenuBar::StaticClassInfo(),  &TQvCustomItem::StaticClassInfo(),
      &TQvGlazeItem::StaticClassInfo()};
  for (const TClassInfo* Class : Classes) UnRegisterClass(*Class);
  for (const TClassInfo* Class : Classes) ASSERT_EQ(GetClass(Class->Name()), nullptr) << Class->Name();
  RegisterQvSuiteClasses();
  for (const TClassInfo* Class : Classes) EXPECT_EQ(GetClass(Class->Name()), Class) << Class->Name();
}

// What the library alone brings into a program that links it, with nothing
// passed to the linker besides it: the caption glyphs and the system menu's
// texts among the program's resources, and the items' measuring, painting
// and click delivery once the application is initialised.
TEST(SuiteEntry, AProgramLinkingTheLibraryHasTheSuitesResourcesAndItemPlatform) {
  HMODULE Program = GetModuleHandleA(nullptr);
  for (const char* Glyph : {"QVE_CLOSE", "QVE_MINIMIZE", "QVE_MAXIMIZE", "QVE_RESTORE", "QVE_ROLLUP", "QVE_TRAY"})
    EXPECT_NE(FindResourceA(Program, Glyph, reinterpret_cast<LPCSTR>(RT_BITMAP)), nullptr) << Glyph;
  char Text[64] = {};
  ASSERT_GT(LoadStringA(Program, QV_SCLOSE_ID, Text, sizeof Text), 0);
  EXPECT_EQ(std::string(Text), QV_SCLOSE_TEXT);
  EXPECT_NE(ItemPlatform.MeasureItem, nullptr);
  EXPECT_NE(ItemPlatform.DrawItem, nullptr);
  EXPECT_NE(ItemPlatform.DrawGlazeItem, nullptr);
  EXPECT_NE(ItemPlatform.PostClick, nullptr);
}

// The version a program is compiled against reads the same in its parts
// and in its text.
TEST(SuiteEntry, TheVersionTextIsMadeOfItsParts) {
  EXPECT_EQ(std::string(QvSuiteVersionText), std::to_string(QvSuiteVersionMajor) + "." +
                                                 std::to_string(QvSuiteVersionMinor) + "." +
                                                 std::to_string(QvSuiteVersionPatch));
  EXPECT_GE(QvSuiteVersionMajor, 2);
}

}  // namespace
