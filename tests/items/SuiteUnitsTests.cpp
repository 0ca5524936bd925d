// The suite's units are set up by the application's initialisation, which
// every program (and every windowed test program) makes first; making it
// again changes nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include "classlib/Application.h"
#include "classlib/ImageList.h"
#include "forms/QvForms.h"
#include "items/QvItems.h"
#include "items/QvItemsPlatform.h"

namespace {

TEST(SuiteUnits, TheApplicationsInitialisationSetsEveryUnitUp) {
  EXPECT_NE(CaptionFont, nullptr);
  EXPECT_NE(SmallCaptionFont, nullptr);
  ASSERT_NE(CaptionGlyphs, nullptr);
  EXPECT_EQ(CaptionGlyphs->Count(), 6);
  EXPECT_NE(MenuFont, nullptr);
  EXPECT_NE(ItemPlatform.MeasureItem, nullptr);
  EXPECT_NE(ItemPlatform.DrawItem, nullptr);
  EXPECT_NE(ItemPlatform.DrawGlazeItem, nullptr);
  EXPECT_NE(ItemPlatform.PostClick, nullptr);
  EXPECT_NE(ItemPlatform.PopupWindowClass, nullptr);
  EXPECT_NE(ItemPlatform.GlazePopupWindowClass, nullptr);
  EXPECT_NE(ItemPlatform.Popup, nullptr);
}

TEST(SuiteUnits, InitialisingAgainKeepsWhatTheUnitsMade) {
  const TFont* Caption = CaptionFont;
  const TFont* Small = SmallCaptionFont;
  const TImageList* Glyphs = CaptionGlyphs;
  const TFont* Menu = MenuFont;
  Application->Initialize();
  Application->Initialize();
  EXPECT_EQ(CaptionFont, Caption);
  EXPECT_EQ(SmallCaptionFont, Small);
  EXPECT_EQ(CaptionGlyphs, Glyphs);
  EXPECT_EQ(MenuFont, Menu);
}

}  // namespace
