// The demo on the desktop at 150 % (scripts/high-dpi.sh), used with the real
// mouse: its main form is its description's size carried to 144 DPI, its
// frames and bar are laid out at 144 DPI, and making, maximizing and
// restoring a child works there as it does at 96 DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include "classlib/Dpi.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvDpiScale.h"
#include "items/QvItemsPlatform.h"
#include "tests/app/DemoTestSupport.h"

namespace {

using namespace demo_test;
using enum TQvBorderIcon;
using enum TQvWindowState;

class DemoAt150 : public DemoTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(SystemDpi(), 144) << "run through scripts/high-dpi.sh";
    DemoTest::SetUp();
  }
};

TEST_F(DemoAt150, TheMainFormAndItsBarAreLaidOutAt144Dpi) {
  // mdimain's description: ClientWidth 558, ClientHeight 312 at 96 DPI.
  EXPECT_EQ(Main->PixelsPerInch(), 144);
  EXPECT_EQ(Main->ClientWidth(), 837);
  EXPECT_EQ(Main->ClientHeight(), 468);
  EXPECT_EQ(MainSkin->Dpi(), 144);
  EXPECT_EQ(Bar->Dpi(), 144);
  // Every entry of the bar holds its caption in the bar's font.
  TQvCustomItem* Root = Bar->GetItems();
  ASSERT_NE(Root, nullptr);
  TQvBitmap Measure;
  Measure.SetSize(1, 1);
  Measure.SetFont(MenuFontForDpi(144));
  (void)Measure.TextWidth("File");  // the font selected into the bitmap's DC
  TEXTMETRICW Metrics{};
  ASSERT_TRUE(GetTextMetricsW(Measure.DC(), &Metrics));
  const int32_t TextHeight = Metrics.tmHeight;
  EXPECT_GE(Bar->Height(), TextHeight);
  for (int I = 0; I < Root->Count(); ++I) {
    TQvCustomItem* Entry = Root->Items(I);
    if (!Entry->GetVisible() || Entry->GetKind() != TQvItemKind::ikNormal) continue;
    SCOPED_TRACE(Entry->GetCaption());
    const TRect R = Bar->View()->GetItemRect(Entry);
    EXPECT_GE(R.Width(), Measure.TextWidth(Entry->GetCaption()) + QvScaleToDpi(12, 144) - 1);
    EXPECT_GE(R.Height(), TextHeight);
  }
}

TEST_F(DemoAt150, AChildIsMadeMaximizedAndRestoredWithTheMouse) {
  ASSERT_TRUE(NewChild());
  ASSERT_TRUE(NewChild());
  ASSERT_EQ(Main->MDIChildCount(), 2);
  TCustomForm* Child = Main->ActiveMDIChild();
  ASSERT_NE(Child, nullptr);
  TQvCustomForm* ChildSkin = SkinOf(Child);
  EXPECT_EQ(ChildSkin->Dpi(), 144);
  // The child's caption band is half as high again as at 96 DPI (17 rows
  // there), to within the rounding of its parts.
  EXPECT_NEAR(ChildSkin->GetCaptionBand().Height(), 17 * 1.5, 1.0);
  const TRect Normal = skinned_window::BoundsInParent(Child->Handle());

  ASSERT_TRUE(ClickButton(Child, qbiMaximize));
  EXPECT_EQ(ChildSkin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Main->Caption(), "MDI Form - [Child Window 2]");
  // Its buttons in the bar: square, as high as the bar's row.
  for (TQvItemKind Kind : {TQvItemKind::ikSysIcon, TQvItemKind::ikMinimize, TQvItemKind::ikRestore,
                           TQvItemKind::ikClose}) {
    TQvCustomItem* Item = SysItemOf(Bar, Kind);
    ASSERT_TRUE(Item && Item->GetVisible());
    const TRect R = Bar->View()->GetItemRect(Item);
    EXPECT_EQ(R.Width(), R.Height());
    EXPECT_GE(R.Height(), QvScaleToDpi(20, 144));
  }
  ASSERT_TRUE(ClickAt(SysItemCentre(Bar, TQvItemKind::ikRestore)));
  EXPECT_EQ(ChildSkin->GetWindowState(), qwsNormal);
  EXPECT_EQ(Main->Caption(), "MDI Form");
  EXPECT_EQ(skinned_window::BoundsInParent(Child->Handle()), Normal);
}

}  // namespace
