// Menus told that their window moved to a monitor of another DPI, on the
// 96-DPI desktop (the runtime never moves a window between DPIs by itself,
// so the tests send what the system would): the menu bar after its form's
// change, an open popup on its own. At 144 DPI they are measured and painted
// at 144; back at 96 they are exactly what they were.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/Forms.h"
#include "controls/QvGlazeMenus.h"
#include "controls/QvMenus.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvDpiScale.h"
#include "items/QvItemsPlatform.h"
#include "items/QvMenuForm.h"
#include "tests/menus/MenuDpiSupport.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using namespace menu_test;
using menu_dpi::ScreenBounds;
using menu_dpi::SendDpiChanged;
using menu_dpi::TScreenCopy;

int32_t TextWidthAt(int32_t Dpi, const std::string& Text) {
  TQvBitmap Bitmap;
  Bitmap.SetSize(1, 1);
  Bitmap.SetFont(MenuFontForDpi(Dpi));
  return Bitmap.TextWidth(Text);
}

int32_t RowHeightAt(int32_t Dpi) {
  return std::max(SystemMetricForDpi(SM_CYMENUSIZE, Dpi), QvScaleToDpi(20, Dpi));
}

TEST(MenuBarDpiChange, AfterItsFormMovedTo144TheBarIsMeasuredThereAndBackAt96AsBefore) {
  ASSERT_EQ(SystemDpi(), 96);
  ASSERT_TRUE(MoveTo(5, 1015));
  for (const bool Glaze : {false, true}) {
    SCOPED_TRACE(Glaze ? "Glaze bar" : "default bar");
    const menu_dpi::TFormWithBar Made(Glaze);
    TQvCustomMenuBar* Bar = Made.Bar;
    ASSERT_EQ(Bar->Dpi(), 96);
    auto Rects = [&] {
      std::vector<TRect> List;
      for (TQvCustomItem* Item : Made.Entries) List.push_back(Bar->View()->GetItemRect(Item));
      return List;
    };
    ASSERT_TRUE(Made.Drawn());
    const int32_t Height96 = Bar->Height();
    const std::vector<TRect> Rects96 = Rects();
    EXPECT_EQ(Height96, RowHeightAt(96));
    const std::vector<uint32_t> Pixels96 = Made.Shown().Pixels();

    // The form moved to a 144-DPI monitor, and tells the windows inside.
    SendDpiChanged(Made.Form->Handle(), 144);
    EXPECT_EQ(Bar->Dpi(), 144);
    EXPECT_EQ(Bar->Height(), RowHeightAt(144));
    EXPECT_GT(Bar->Height(), Height96);
    int32_t Left = 0;
    for (TQvCustomItem* Item : Made.Entries) {
      SCOPED_TRACE(Item->GetCaption());
      const int32_t Width = TextWidthAt(144, Item->GetCaption()) + QvScaleToDpi(12, 144);
      EXPECT_EQ(Bar->View()->GetItemRect(Item), Rect(Left, 0, Left + Width, RowHeightAt(144)));
      Left += Width;
    }
    ASSERT_TRUE(Made.Drawn());
    Made.ExpectCaptionsInside(Made.Shown());

    // And back: the very layout and pixels of before.
    SendDpiChanged(Made.Form->Handle(), 96);
    EXPECT_EQ(Bar->Dpi(), 96);
    EXPECT_EQ(Bar->Height(), Height96);
    EXPECT_EQ(Rects(), Rects96);
    EXPECT_TRUE(PumpUntil([&] { return Made.Shown().Pixels() == Pixels96; }));
  }
}

// The system names no DPI in the message: the bar reads its window's, which
// on this desktop is the one it has.
TEST(MenuBarDpiChange, WithoutADpiInTheMessageTheBarKeepsItsWindowsDpi) {
  ASSERT_EQ(SystemDpi(), 96);
  const menu_dpi::TFormWithBar Made(false);
  SendMessageW(Made.Bar->Handle(), QvWMDpiChangedAfterParent, 144, 0);
  ASSERT_EQ(Made.Bar->Height(), RowHeightAt(144));
  SendMessageW(Made.Bar->Handle(), QvWMDpiChangedAfterParent, 0, 0);
  EXPECT_EQ(Made.Bar->Dpi(), 96);
  EXPECT_EQ(Made.Bar->Height(), RowHeightAt(96));
}

TEST(PopupDpiChange, AnOpenPopupIsMeasuredAndPaintedAtTheNewDpiAndBackAsBefore) {
  ASSERT_EQ(SystemDpi(), 96);
  menu_dpi::TPopupOverBackdrop Menu(RECT{0, 0, 1280, 1024}, Point(5, 1015));
  ASSERT_TRUE(Menu.Parked);
  TQvCustomItem* Root = Menu.Root = Menu.Items.Add<TQvCustomItem>(nullptr, "Root");
  std::vector<TQvCustomItem*> Rows;
  for (const char* Caption : {"Tile", "-", "Cascade", "Close"})
    Rows.push_back(Menu.Items.Add<TQvCustomItem>(Root, Caption));
  Rows[2]->SetChecked(true);
  Root->SetDropShadow(true);
  Root->SetShadowWidth(4);
  ASSERT_TRUE(Menu.WithPopupAt(Point(400, 200), [&](TQvPopupWindow* Window) {
    const HWND Wnd = Window->Handle();
    ASSERT_EQ(Window->View()->Dpi(), 96);
    auto Layout = [&] {
      std::vector<TRect> List;
      for (TQvCustomItem* Item : Rows) List.push_back(Window->View()->GetItemRect(Item));
      return List;
    };
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(400 + 1, 200 + 1) != RGB(0, 160, 0); }));
    const TRect Bounds96 = ScreenBounds(Wnd);
    const std::vector<TRect> Layout96 = Layout();
    EXPECT_EQ(Layout96[0].Height(), RowHeightAt(96));
    EXPECT_EQ(Layout96[1].Height(), 15);
    // Only the frame: the shadow is made of what was behind the window.
    const TRect Frame96 = Bounds(Bounds96.Left, Bounds96.Top, Window->PopupForm()->FrameWidth(),
                                 Window->PopupForm()->FrameHeight());
    const std::vector<uint32_t> Pixels96 = TScreenCopy(Frame96).Pixels();

    SendDpiChanged(Wnd, 144);
    EXPECT_EQ(Window->View()->Dpi(), 144);
    const std::vector<TRect> Layout144 = Layout();
    int32_t Widest = 0;
    for (TQvCustomItem* Item : Rows) Widest = std::max(Widest, TextWidthAt(144, Item->GetCaption()) + 87);
    int32_t Top = 0;
    for (size_t I = 0; I < Rows.size(); ++I) {
      SCOPED_TRACE(Rows[I]->GetCaption());
      const int32_t Height = Rows[I]->IsSeparator() ? 23 : RowHeightAt(144);
      EXPECT_EQ(Layout144[I], Rect(0, Top, Widest, Top + Height));
      Top += Height;
    }
    // The border 5 and the shadow 6 pixels now; the window stays where the
    // system suggested.
    const TRect Bounds144 = ScreenBounds(Wnd);
    EXPECT_EQ(Point(Bounds144.Left, Bounds144.Top), Point(Bounds96.Left, Bounds96.Top));
    EXPECT_EQ(Point(Bounds144.Width(), Bounds144.Height()), Point(Widest + 10 + 6, Top + 10 + 6));
    EXPECT_EQ(Window->PopupForm()->GetClientArea().Left, 5);
    // Painted at 144: each caption's ink inside its row.
    ASSERT_TRUE(PumpUntil([&] {
      const TPoint P = Window->ClientToScreen(Point(Layout144[3].Left + 40, Layout144[3].Top + 1));
      return ScreenPixel(P.X, P.Y) != RGB(0, 160, 0);
    }));
    const TScreenCopy At144(Bounds144);
    for (size_t I : {size_t{0}, size_t{2}, size_t{3}}) {
      SCOPED_TRACE(Rows[I]->GetCaption());
      const TRect R = Layout144[I].Translated(Window->ClientToScreen(Point(0, 0)).X,
                                              Window->ClientToScreen(Point(0, 0)).Y);
      const uint32_t Background = At144.At(R.Left + 36, R.Top + R.Height() / 2);
      const TRect Band = Rect(R.Left + 39, R.Top, R.Right, R.Bottom);
      const TRect Ink = At144.InkBounds(Band, Background);
      ASSERT_FALSE(Ink.IsEmpty());
      EXPECT_GT(Ink.Top, R.Top);
      EXPECT_LT(Ink.Bottom, R.Bottom);
    }

    SendDpiChanged(Wnd, 96);
    EXPECT_EQ(Window->View()->Dpi(), 96);
    EXPECT_EQ(Layout(), Layout96);
    EXPECT_EQ(ScreenBounds(Wnd), Bounds96);
    EXPECT_TRUE(PumpUntil([&] { return TScreenCopy(Frame96).Pixels() == Pixels96; }));
  }));
}

}  // namespace
