// Menus on the desktop at 150 % (scripts/high-dpi.sh): popups and the menu
// bar are measured and painted at 144 DPI, their fixed sizes half as big
// again as on a 96-DPI desktop, their rows as high as their texts need.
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
#include "classlib/ShortCuts.h"
#include "controls/QvGlazeMenus.h"
#include "controls/QvMenus.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvDpiScale.h"
#include "graphics/QvPixel.h"
#include "items/QvGlazeItems.h"
#include "items/QvItemView.h"
#include "items/QvItemsPlatform.h"
#include "items/QvMenuForm.h"
#include "tests/menus/MenuDpiSupport.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using namespace menu_test;
using menu_dpi::TScreenCopy;

constexpr int32_t Dpi = 144;

int32_t S(int32_t Pixels) { return QvScaleToDpi(Pixels, Dpi); }

uint32_t Rgb(TQvPixel P) { return P & 0xFFFFFF; }
uint32_t Rgb(TColor C) { return ColorToPixel(C, 255) & 0xFFFFFF; }

// Widths and the height of texts in the menu font at 144 DPI.
struct TMenuText {
  TMenuText() {
    Bitmap.SetSize(1, 1);
    Bitmap.SetFont(MenuFontForDpi(Dpi));
  }
  int32_t Width(const std::string& Text) { return Bitmap.TextWidth(Text); }
  int32_t Height() {
    TEXTMETRICW Metrics{};
    HGDIOBJ Old = SelectObject(Bitmap.DC(), Bitmap.Font()->GetHandle());
    GetTextMetricsW(Bitmap.DC(), &Metrics);
    SelectObject(Bitmap.DC(), Old);
    return Metrics.tmHeight;
  }
  TQvBitmap Bitmap;
};

// An item row at 144 DPI: the system's menu item height for it, at least
// 20 × 1.5.
int32_t RowHeight() { return std::max(SystemMetricForDpi(SM_CYMENUSIZE, Dpi), S(20)); }

class HighDpiPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SystemDpi(), Dpi) << "run through scripts/high-dpi.sh";
    Menu = std::make_unique<menu_dpi::TPopupOverBackdrop>(RECT{0, 0, 1000, 700}, Point(5, 690));
    ASSERT_TRUE(Menu->Parked);
  }
  void TearDown() override { Menu.reset(); }

  // "Tile" (selected when the menu opens), "Open" checked, "Sub" with a
  // submenu, a separator, "Close" with a shortcut.
  template <class T>
  void MakeMenu() {
    TItemFactory& Items = Menu->Items;
    TQvCustomItem* Root = Menu->Root = Items.Add<T>(nullptr, "Root");
    Tile = Items.Add<T>(Root, "Tile");
    Open = Items.Add<T>(Root, "Open");
    Open->SetChecked(true);
    Sub = Items.Add<T>(Root, "Sub");
    Items.Add<T>(Sub, "Inner");
    Separator = Items.Add<T>(Root, "-");
    Close = Items.Add<T>(Root, "Close");
    Close->SetShortCut(scAlt | vkF(4));
    Root->SetDropShadow(false);
  }

  bool WithPopupAt(TPoint At, const std::function<void(TQvPopupWindow*)>& Check) {
    return Menu->WithPopupAt(At, Check);
  }

  // The three rings of the border, 2, 1 and 2 pixels: each ring ends where
  // the 96-DPI one does, scaled (1, 2, 3 → 2, 3, 5). Near: the colours of
  // the five border pixels from the left edge in, Far from the right edge.
  static void CheckBorder(TQvPopupWindow* Window, const uint32_t (&Near)[5], const uint32_t (&Far)[5]) {
    const TRect W = menu_dpi::ScreenBounds(Window->Handle());
    const TScreenCopy Shown(W);
    const int32_t Middle = (W.Top + W.Bottom) / 2;
    for (int K = 0; K < 5; ++K) {
      EXPECT_EQ(Shown.At(W.Left + K, Middle), Near[K]) << K;
      EXPECT_EQ(Shown.At(W.Right - 1 - K, Middle), Far[K]) << K;
    }
  }

  // What every look shares: the rows' sizes, their texts inside them, the
  // check mark and the submenu arrow at their scaled sizes.
  void CheckRows(TQvPopupWindow* Window) {
    EXPECT_EQ(Window->View()->Dpi(), Dpi);
    // The border is 3 × 1.5 pixels, rounded away from zero.
    const TRect Client = Window->PopupForm()->GetClientArea();
    EXPECT_EQ(Point(Client.Left, Client.Top), Point(5, 5));
    EXPECT_EQ(Window->PopupForm()->FrameWidth() - Client.Right, 5);

    TMenuText Text;
    EXPECT_GE(RowHeight(), Text.Height());
    const int32_t Widest =
        std::max({Text.Width("Tile"), Text.Width("Open"), Text.Width("Sub"), Text.Width("-"),
                  Text.Width("Close") + Text.Width(ShortCutToText(scAlt | vkF(4)))}) +
        S(58);
    int32_t Top = 0;
    for (TQvCustomItem* Item : {Tile, Open, Sub, Separator, Close}) {
      SCOPED_TRACE(Item->GetCaption());
      const TRect R = Window->View()->GetItemRect(Item);
      const int32_t Height = Item->IsSeparator() ? S(15) : RowHeight();
      EXPECT_EQ(R, Rect(0, Top, Widest, Top + Height));
      Top += Height;
    }

    // Painted: every text's ink inside its row, off its edges.
    ASSERT_TRUE(PumpUntil([&] {
      const TRect Tiled = ItemScreenRect(Window, Tile);
      return ScreenPixel(Tiled.Left + S(30), Tiled.Top + 1) != RGB(0, 160, 0);
    }));
    const TScreenCopy Shown(menu_dpi::ScreenBounds(Window->Handle()));
    for (TQvCustomItem* Item : {Tile, Open, Sub, Close}) {
      SCOPED_TRACE(Item->GetCaption());
      const TRect R = ItemScreenRect(Window, Item);
      // Between the check column and the caption.
      const uint32_t Background = Shown.At(R.Left + S(24), R.Top + R.Height() / 2);
      // From the caption indent to the shortcut margin (to the arrow's
      // column in a row with a submenu), inside the outline a selected Glaze
      // row has on its edges.
      const int32_t Right = R.Right - (Item == Sub ? S(18) : S(16));
      const TRect Band = Rect(R.Left + S(26), R.Top + S(1), Right, R.Bottom - S(1));
      const TRect Ink = Shown.InkBounds(Band, Background);
      ASSERT_FALSE(Ink.IsEmpty());
      EXPECT_GT(Ink.Top, Band.Top);
      EXPECT_LT(Ink.Bottom, Band.Bottom);
      // Nothing between the margin and the row's end but a submenu arrow
      // (and the rounded corners of a Glaze row).
      if (Item != Sub) {
        EXPECT_TRUE(Shown.InkBounds(Rect(Right, Band.Top + S(3), R.Right - S(3), Band.Bottom - S(3)), Background)
                        .IsEmpty());
      }
      // The shortcut ends at the margin.
      if (Item == Close) {
        EXPECT_GE(Ink.Right, Right - S(2));
      }
      // Text of about the size of the row's font: more than half the
      // height of a 96-DPI row.
      EXPECT_GE(Ink.Height(), 10);
    }

    // The check mark's black outline: its points scaled, so 10 × 9 pixels
    // where it is 7 × 6 at 96 DPI.
    const TRect OpenRow = ItemScreenRect(Window, Open);
    const TRect Square = Rect(OpenRow.Left, OpenRow.Top, OpenRow.Left + OpenRow.Height(), OpenRow.Bottom).Shrunk(S(1));
    const TRect Mark = Shown.ColourBounds(Square, 0x000000);
    EXPECT_EQ(Point(Mark.Width(), Mark.Height()), Point(10, 9));

    // The arrow in its column, 16 × 1.5 wide, 2 × 1.5 from the right edge
    // (away from the rounded corners of a Glaze row).
    const TRect SubRow = ItemScreenRect(Window, Sub);
    const uint32_t SubBackground = Shown.At(SubRow.Left + S(24), SubRow.Top + S(4));
    const int32_t Upper = SubRow.Top + S(4), Lower = SubRow.Bottom - S(4);
    const TRect Arrow = Shown.InkBounds(Rect(SubRow.Right - S(18), Upper, SubRow.Right - S(2), Lower), SubBackground);
    ASSERT_FALSE(Arrow.IsEmpty());
    EXPECT_GE(Arrow.Width(), 4);
    // Nothing of it outside the column.
    EXPECT_TRUE(Shown.InkBounds(Rect(SubRow.Right - S(2), Upper, SubRow.Right, Lower), SubBackground).IsEmpty());
  }

  std::unique_ptr<menu_dpi::TPopupOverBackdrop> Menu;
  TQvCustomItem *Tile = nullptr, *Open = nullptr, *Sub = nullptr, *Separator = nullptr, *Close = nullptr;
};

TEST_F(HighDpiPopup, TheDefaultLookIsMeasuredAndPaintedAt144Dpi) {
  MakeMenu<TQvCustomItem>();
  ASSERT_TRUE(WithPopupAt(Point(400, 200), [&](TQvPopupWindow* Window) {
    CheckRows(Window);
    CheckBorder(Window, {Rgb(clBtnFace), Rgb(clBtnFace), Rgb(clBtnHighlight), Rgb(clMenu), Rgb(clMenu)},
                {Rgb(clBlack), Rgb(clBlack), Rgb(clBtnShadow), Rgb(clMenu), Rgb(clMenu)});
  }));
}

TEST_F(HighDpiPopup, TheGlazeLookIsMeasuredAndPaintedAt144Dpi) {
  MakeMenu<TQvGlazeItem>();
  ASSERT_TRUE(WithPopupAt(Point(400, 200), [&](TQvPopupWindow* Window) {
    CheckRows(Window);
    const uint32_t Rings[5] = {Rgb(GlazeFramePixel), Rgb(GlazeFramePixel), Rgb(GlazeBackPixel), Rgb(GlazeBackPixel),
                               Rgb(GlazeBackPixel)};
    CheckBorder(Window, Rings, Rings);
  }));
}

TEST_F(HighDpiPopup, TheDropShadowIsItsWidthHalfAsWideAgain) {
  MakeMenu<TQvCustomItem>();
  TQvCustomItem* Root = Menu->Root;
  Root->SetDropShadow(true);
  Root->SetShadowWidth(4);
  ASSERT_TRUE(WithPopupAt(Point(400, 200), [&](TQvPopupWindow* Window) {
    RECT W{};
    GetWindowRect(Window->Handle(), &W);
    EXPECT_EQ(W.right - W.left, Window->PopupForm()->FrameWidth() + 6);
    EXPECT_EQ(W.bottom - W.top, Window->PopupForm()->FrameHeight() + 6);
    // The setting keeps its value.
    EXPECT_EQ(Root->GetShadowWidth(), 4);
  }));
}

// The same item painted by a view at 96 and at 144 DPI, off the screen: the
// glyphs and the text at 144 are half as big again.
TEST(HighDpiItemPaint, TheCheckMarkArrowAndTextAreHalfAsBigAgainAt144) {
  ASSERT_EQ(SystemDpi(), Dpi) << "run through scripts/high-dpi.sh";
  TOwned<TComponent> Holder(New<TComponent>(nullptr));
  for (const bool Glaze : {false, true}) {
    SCOPED_TRACE(Glaze ? "Glaze look" : "default look");
    TQvCustomItem* Parent = Glaze ? New<TQvGlazeItem>(Holder.get()) : New<TQvCustomItem>(Holder.get());
    TQvCustomItem* Checked = Glaze ? New<TQvGlazeItem>(Holder.get()) : New<TQvCustomItem>(Holder.get());
    TQvCustomItem* WithSub = Glaze ? New<TQvGlazeItem>(Holder.get()) : New<TQvCustomItem>(Holder.get());
    Checked->SetCaption("Open");
    Checked->SetChecked(true);
    WithSub->SetCaption("Tile");
    WithSub->Add(New<TQvCustomItem>(Holder.get()));
    Parent->Add(Checked);
    Parent->Add(WithSub);
    struct TInk {
      TRect Mark, Arrow, Caption;
    };
    auto Paint = [&](int32_t ViewDpi) {
      TOwned<TQvItemView> View(New<TQvItemView>(nullptr, false, false));
      View->SetDpi(ViewDpi);
      const int32_t Width = QvScaleToDpi(120, ViewDpi), Height = QvScaleToDpi(20, ViewDpi);
      TQvBitmap Bitmap;
      Bitmap.SetSize(Width, 2 * Height);
      const TRect First = Rect(0, 0, Width, Height), Second = Rect(0, Height, Width, 2 * Height);
      Checked->DrawItem(&Bitmap, View.get(), First, false, false);
      WithSub->DrawItem(&Bitmap, View.get(), Second, false, false);
      auto Bounds = [&](const TRect& Area, auto&& IsInk) {
        return menu_dpi::InkBounds(
            Area, [&](int32_t X, int32_t Y) { return IsInk(Bitmap.Bits()[Y * Bitmap.Width() + X] & 0xFFFFFF); });
      };
      const TRect Square = Rect(0, 0, Height, Height).Shrunk(QvScaleToDpi(1, ViewDpi));
      const uint32_t SubBackground = Bitmap.Bits()[(Height + 1) * Width + QvScaleToDpi(24, ViewDpi)] & 0xFFFFFF;
      TInk Ink;
      Ink.Mark = Bounds(Square, [](uint32_t P) { return P == 0; });
      // Away from the rounded corners of a Glaze row.
      const int32_t Inset = QvScaleToDpi(4, ViewDpi);
      Ink.Arrow = Bounds(Rect(Width - QvScaleToDpi(18, ViewDpi), Height + Inset, Width - QvScaleToDpi(2, ViewDpi),
                              2 * Height - Inset),
                         [&](uint32_t P) { return P != SubBackground; });
      Ink.Caption = Bounds(Rect(QvScaleToDpi(26, ViewDpi), Height, Width - QvScaleToDpi(18, ViewDpi), 2 * Height),
                           [&](uint32_t P) { return P != SubBackground; });
      return Ink;
    };
    const TInk At96 = Paint(96), At144 = Paint(Dpi);
    ASSERT_FALSE(At96.Mark.IsEmpty());
    ASSERT_FALSE(At96.Arrow.IsEmpty());
    ASSERT_FALSE(At96.Caption.IsEmpty());
    EXPECT_EQ(Point(At96.Mark.Width(), At96.Mark.Height()), Point(7, 6));
    EXPECT_EQ(Point(At144.Mark.Width(), At144.Mark.Height()), Point(10, 9));
    // The platform draws the arrow to the size of its column: within a
    // pixel of 1.5 × its 96-DPI size.
    EXPECT_NEAR(At144.Arrow.Width(), 1.5 * At96.Arrow.Width(), 1.0);
    EXPECT_NEAR(At144.Arrow.Height(), 1.5 * At96.Arrow.Height(), 1.0);
    // Right-aligned two pixels (three at 144) from the row's end.
    EXPECT_LE(At96.Arrow.Right, QvScaleToDpi(120, 96) - 2);
    EXPECT_LE(At144.Arrow.Right, QvScaleToDpi(120, Dpi) - 3);
    // The caption's font: the text is taller by about half.
    EXPECT_GE(At144.Caption.Height() * 10, At96.Caption.Height() * 13);
    // It starts at the caption indent, 26 and 39.
    EXPECT_GE(At96.Caption.Left, 26);
    EXPECT_GE(At144.Caption.Left, 39);
  }
}

TEST(HighDpiMenuBar, TheBarIsAsHighAsIts144DpiEntriesAndTheyFitTheirCaptions) {
  ASSERT_EQ(SystemDpi(), Dpi) << "run through scripts/high-dpi.sh";
  ASSERT_TRUE(MoveTo(5, 690));
  for (const bool Glaze : {false, true}) {
    SCOPED_TRACE(Glaze ? "Glaze bar" : "default bar");
    const menu_dpi::TFormWithBar Made(Glaze);
    TQvCustomMenuBar* Bar = Made.Bar;
    // Before it was read, the bar had the system's menu height at its DPI.
    EXPECT_EQ(Made.HeightMade, SystemMetricForDpi(SM_CYMENU, Dpi));
    EXPECT_EQ(Bar->Dpi(), Dpi);
    TMenuText Text;
    EXPECT_EQ(Bar->Height(), RowHeight());
    EXPECT_GE(Bar->Height(), Text.Height());
    int32_t Left = 0;
    for (TQvCustomItem* Item : Made.Entries) {
      SCOPED_TRACE(Item->GetCaption());
      const TRect R = Bar->View()->GetItemRect(Item);
      const int32_t Width = Text.Width(Item->GetCaption()) + S(12);
      EXPECT_EQ(R, Rect(Left, 0, Left + Width, RowHeight()));
      Left += Width;
    }
    ASSERT_TRUE(Made.Drawn());
    const TScreenCopy Shown = Made.Shown();
    Made.ExpectCaptionsInside(Shown);
    // Nothing drawn past the last entry.
    const TPoint Origin = Bar->ClientToScreen(Point(0, 0));
    EXPECT_TRUE(
        Shown.InkBounds(Rect(Origin.X + Left, Origin.Y, Origin.X + Bar->Width(), Origin.Y + Bar->Height()), Made.Face())
            .IsEmpty());
  }
}

}  // namespace
