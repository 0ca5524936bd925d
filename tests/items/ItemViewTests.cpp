// The item view on a real window: what a new view holds, the content size
// it hands its host, the rectangles of a level with the MDI system items
// placed on the host's real size, selection by a screen point through the
// control's real client origin, which items are painted how, and the fields
// that a freed item, control or view leaves empty; items measured in the
// system's menu item size and menu font, and a popup level measured and
// painted that way.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Controls.h"
#include "classlib/Forms.h"
#include "classlib/ShortCuts.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvUtils.h"
#include "items/QvItemView.h"
#include "items/QvItems.h"
#include "items/QvItemsPlatform.h"

namespace {

// Tests an item view's layout, selection, painting and references in two settings. The ItemView
// fixture puts a bar control on a shown form and gives views a shared Root of items with fixed
// sizes, so rectangles can be written as plain numbers; a recording view and a paint log catch
// what comes out. The ItemMeasure fixture uses real items instead and works out its expected sizes
// from the system metrics and the menu font. Pump runs the queued messages after the form is shown
// and again after it is freed.
void Pump() { Application->ProcessMessages(); }

// An item of a fixed size that notes how it was painted.
struct TPaintCall {
  std::string Caption;
  TRect R;
  bool Selected;
  bool Hot;
  // The defaulted comparison covers the four fields, so comparing two logs also checks the order
  // of painting and the number of calls.
  friend bool operator==(const TPaintCall&, const TPaintCall&) = default;
};

class TSizedItem : public TQvCustomItem {
 public:
  // ALog may be null, and then nothing is noted; otherwise the vector must live as long as the
  // item can be painted.
  TSizedItem(TComponent* AOwner, int32_t AWidth, int32_t AHeight, std::vector<TPaintCall>* ALog)
      : TQvCustomItem(AOwner), FItemWidth(AWidth), FItemHeight(AHeight), FLog(ALog) {}
  // Bitmap is never touched, so views without a bitmap can still lay these items out. An item of
  // 12 by 22 with a system kind measures 22 by 22 in a bar and 12 by 22 in a popup.
  void MeasureItem(TQvBitmap* Bitmap, TQvItemView* View, int32_t& Width, int32_t& Height) override {
    // In a bar a system item is square, as the real rule has it.
    Width = View->GetMenuBarMode() && GetKind() != TQvItemKind::ikNormal ? FItemHeight : FItemWidth;
    Height = FItemHeight;
  }
  void DrawItem(TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected, bool Hot) override {
    if (FLog) FLog->push_back(TPaintCall{GetCaption(), R, Selected, Hot});
  }

 private:
  int32_t FItemWidth, FItemHeight;
  std::vector<TPaintCall>* FLog;
};

// A view that notes what it asks of its host.
class TRecordingView : public TQvItemView {
 public:
  using TQvItemView::TQvItemView;
  // The base method is not called: the size is only noted and the bar keeps its bounds, which the
  // tests on host size depend on.
  void ApplySize(const TPoint& Size) override { Sizes.push_back(Size); }
  void Redraw() override { ++Redraws; }
  std::vector<TPoint> Sizes;
  int Redraws = 0;
};

class ItemView : public ::testing::Test {
 protected:
  // The form is shown and its messages are run before a test starts, because the tests turn client
  // points into screen points through the bar's window.
  void SetUp() override {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetBoundsRect(Bounds(100, 120, 500, 200));
    Bar = New<TWinControl>(Form);
    Bar->SetParent(Form);
    Bar->SetBoundsRect(Bounds(7, 9, 400, 24));
    Form->Show();
    Pump();
  }
  // The form is the owner given to the bar, the items and the views, so it goes first. Root has no
  // owner and stays until RootOwner is destroyed with the fixture, after this method.
  void TearDown() override {
    TObject::Free(Form);
    Pump();
  }

  // Items join Root in the order of the calls, and that is the order in which they are laid out
  // and painted. They all write to the one Painted log.
  TSizedItem* Add(const std::string& Caption, int32_t Width, int32_t Height, TQvItemKind Kind = TQvItemKind::ikNormal) {
    auto* Item = New<TSizedItem>(Form, Width, Height, &Painted);
    Item->SetCaption(Caption);
    Item->SetKind(Kind);
    Root->Add(Item);
    return Item;
  }
  TRecordingView* MakeView(bool MenuBarMode) {
    // The one flag sets both mode and direction: true gives a horizontal bar, false a vertical
    // popup. Bar then serves as host and as control, so freeing or moving it affects both roles.
    auto* View = New<TRecordingView>(Form, MenuBarMode, MenuBarMode);
    View->SetItem(Root);
    View->SetHost(Bar);
    View->SetControl(Bar);
    return View;
  }
  TPoint OnScreen(TPoint ClientPoint) { return Bar->ClientToScreen(ClientPoint); }

  TForm* Form = nullptr;
  TWinControl* Bar = nullptr;
  // Root must stay declared before RootOwner, since members are initialised in order of
  // declaration and RootOwner takes its value from Root.
  TQvCustomItem* Root = New<TQvCustomItem>(nullptr);
  TOwned<TQvCustomItem> RootOwner{Root};
  std::vector<TPaintCall> Painted;
};

TEST(ItemViewState, ANewViewHoldsOnlyItsModeAndLayout) {
  struct TCase {
    bool MenuBarMode, Horizontal;
    uint8_t Layout;
  };
  // The third case separates the two flags: bar mode with a vertical direction still gives layout
  // 0, so the layout follows the direction and not the mode.
  for (const TCase& C : {TCase{true, true, 1}, TCase{false, false, 0}, TCase{true, false, 0}}) {
    TOwned<TQvItemView> View(New<TQvItemView>(nullptr, C.MenuBarMode, C.Horizontal));
    EXPECT_EQ(View->GetMenuBarMode(), C.MenuBarMode);
    EXPECT_EQ(View->GetLayout(), C.Layout);
    EXPECT_EQ(View->GetItem(), nullptr);
    EXPECT_EQ(View->GetHost(), nullptr);
    EXPECT_EQ(View->GetControl(), nullptr);
    EXPECT_EQ(View->GetSelected(), nullptr);
    EXPECT_FALSE(View->GetDropped());
    EXPECT_FALSE(View->GetTracking());
    EXPECT_EQ(View->GetParentView(), nullptr);
    EXPECT_EQ(View->GetChildView(), nullptr);
    EXPECT_EQ(View->GetBitmap(), nullptr);
    EXPECT_EQ(View->GetOriginX(), 0);
    EXPECT_EQ(View->GetOriginY(), 0);
  }
}

TEST_F(ItemView, UpdateSizeHandsTheHostTheSizeOfTheVisibleItems) {
  Add("New Child", 121, 20);
  Add("-", 65, 15);
  Add("Hidden", 500, 40)->SetVisible(false);
  Add("Close", 93, 20);
  TRecordingView* Popup = MakeView(false);
  TRecordingView* Row = MakeView(true);
  Popup->UpdateSize();
  Row->UpdateSize();
  // A popup takes the widest item and adds up the heights: 121 wide and 20 + 15 + 20 = 55 high.
  // The hidden item of 500 by 40 would change both numbers if it were counted.
  EXPECT_EQ(Popup->Sizes, (std::vector<TPoint>{Point(121, 55)}));
  // A bar adds up the widths, 121 + 65 + 93 = 279, and takes the greatest height, 20.
  EXPECT_EQ(Row->Sizes, (std::vector<TPoint>{Point(121 + 65 + 93, 20)}));
  Popup->SetItem(nullptr);
  Popup->UpdateSize();
  EXPECT_EQ(Popup->Sizes.size(), 1u) << "no item, no size";
}

TEST_F(ItemView, SystemItemsArePlacedOnTheHostsSizeAndTheRestFlowsAfterTheIcon) {
  TQvCustomItem* Icon = Add("", 12, 22, TQvItemKind::ikSysIcon);
  TQvCustomItem* File = Add("&File", 47, 22);
  TQvCustomItem* Minimize = Add("", 12, 22, TQvItemKind::ikMinimize);
  TQvCustomItem* Restore = Add("", 12, 22, TQvItemKind::ikRestore);
  TQvCustomItem* Close = Add("", 12, 22, TQvItemKind::ikClose);
  TRecordingView* View = MakeView(true);
  // Painting offsets the flow, never the items on the host.
  View->SetOriginX(3);
  View->SetOriginY(2);
  EXPECT_EQ(View->GetItemRect(Icon), Rect(0, 0, 22, 22));
  // File begins after the icon's square of 22, moved by the origin of 3 and 2: from 25 to 72
  // across and from 2 to 24 down.
  EXPECT_EQ(View->GetItemRect(File), Rect(3 + 22, 2, 3 + 22 + 47, 2 + 22));
  // Close takes the rightmost square, 378 to 400, with Restore and Minimize each 22 further left.
  // The bottom is the host's height of 24, not the item's 22.
  EXPECT_EQ(View->GetItemRect(Close), Rect(400 - 22, 0, 400, 24));
  EXPECT_EQ(View->GetItemRect(Restore), Rect(400 - 44, 0, 400 - 22, 24));
  EXPECT_EQ(View->GetItemRect(Minimize), Rect(400 - 66, 0, 400 - 44, 24));
  // The host's size is read at every call.
  Bar->SetBounds(7, 9, 300, 30);
  EXPECT_EQ(View->GetItemRect(Close), Rect(300 - 22, 0, 300, 30));
  File->SetVisible(false);
  // R starts with other values, so the test shows that a hidden item's rectangle is written as
  // empty and not just left alone.
  TRect R = Rect(1, 1, 1, 1);
  View->GetItemRect(File, R);
  EXPECT_EQ(R, TRect{});
}

TEST_F(ItemView, SelectItemAtSelectsTheItemUnderAScreenPoint) {
  TQvCustomItem* File = Add("&File", 40, 20);
  TQvCustomItem* Edit = Add("&Edit", 40, 20);
  TRecordingView* View = MakeView(true);
  struct TStep {
    TPoint ClientPoint;
    bool Tracking;
    TQvCustomItem* Expected;
  };
  // The steps build on each other. File covers x from 0 to 39 and Edit from 40 to 79, right and
  // bottom edges excluded, so 39 hits File, 40 hits Edit and 80 hits nothing. A miss clears the
  // selection while not tracking, but keeps it while tracking: x = 200 leaves File selected.
  const TStep Steps[] = {
      {Point(5, 5), false, File},  {Point(40, 19), false, Edit},    {Point(80, 5), false, nullptr},
      {Point(39, 0), false, File}, {Point(200, 5), true, File},     {Point(-1, -1), true, File},
      {Point(45, 5), true, Edit},  {Point(-1, -1), false, nullptr}, {Point(5, 20), false, nullptr},
  };
  int Redraws = 0;
  for (const TStep& S : Steps) {
    View->SetTracking(S.Tracking);
    View->SelectItemAt(OnScreen(S.ClientPoint));
    EXPECT_EQ(View->GetSelected(), S.Expected) << S.ClientPoint.X << "," << S.ClientPoint.Y;
    // One redraw is expected at each step, even where the selection stays the same.
    EXPECT_EQ(View->Redraws, ++Redraws);
  }
  // The point is taken through the control's own client origin.
  Bar->SetBounds(57, 9, 400, 24);
  // In the moved bar this is client point 45, 3, inside Edit. Measured from the old left edge of 7
  // it would be x = 95, past the last item, and the selection would be cleared.
  View->SelectItemAt(Form->ClientToScreen(Point(57 + 45, 9 + 3)));
  EXPECT_EQ(View->GetSelected(), Edit);
}

TEST_F(ItemView, SelectItemAtWithoutControlOrItemDoesNothing) {
  TQvCustomItem* File = Add("&File", 40, 20);
  TRecordingView* View = MakeView(true);
  View->SetSelected(File);
  View->SetControl(nullptr);
  // x = 100 lies past both items, so with a control and an item present this call would clear the
  // selection. File staying selected shows that the view returned early.
  View->SelectItemAt(OnScreen(Point(100, 5)));
  View->SetControl(Bar);
  // Taking the item away does not touch the selection either, as the check on File below relies
  // on.
  View->SetItem(nullptr);
  View->SelectItemAt(OnScreen(Point(100, 5)));
  EXPECT_EQ(View->GetSelected(), File);
  EXPECT_EQ(View->Redraws, 0);
}

TEST_F(ItemView, PaintItemsPaintsTheVisibleItemsSelectedAndHot) {
  Add("New Child", 121, 20);
  TQvCustomItem* Hidden = Add("Hidden", 500, 40);
  Hidden->SetVisible(false);
  TQvCustomItem* Close = Add("Close", 93, 20);
  TRecordingView* View = MakeView(false);
  View->SetSelected(Close);
  View->SetOriginX(3);
  View->SetOriginY(3);
  TQvBitmap Bitmap;
  View->PaintItems(&Bitmap);
  // Tracking switches the hot flag off: the first pass paints both rows hot, the second neither,
  // while Close stays selected in both.
  View->SetTracking(true);
  View->PaintItems(&Bitmap);
  // Each row is stretched to the widest visible item, so Close, 93 wide, is painted from 3 to 124.
  // It starts at 23, straight below the first row, because the hidden item takes no height.
  EXPECT_EQ(Painted, (std::vector<TPaintCall>{
                         {"New Child", Rect(3, 3, 124, 23), false, true},
                         {"Close", Rect(3, 23, 124, 43), true, true},
                         {"New Child", Rect(3, 3, 124, 23), false, false},
                         {"Close", Rect(3, 23, 124, 43), true, false},
                     }));
}

TEST_F(ItemView, FreedItemsControlsAndViewsLeaveNoReferenceBehind) {
  TQvCustomItem* File = Add("&File", 40, 20);
  TQvCustomItem* Edit = Add("&Edit", 40, 20);
  TRecordingView* View = MakeView(true);
  TRecordingView* Parent = MakeView(false);
  TRecordingView* Child = MakeView(false);
  View->SetParentView(Parent);
  View->SetChildView(Child);

  View->SetSelected(File);
  View->SetSelected(Edit);
  TObject::Free(File);  // selected before, no longer: nothing to clear
  EXPECT_EQ(View->GetSelected(), Edit);
  TObject::Free(Edit);
  EXPECT_EQ(View->GetSelected(), nullptr);
  TObject::Free(Parent);
  EXPECT_EQ(View->GetParentView(), nullptr);
  TObject::Free(Child);
  EXPECT_EQ(View->GetChildView(), nullptr);
  // One control as host and control: both go.
  TObject::Free(Bar);
  Bar = nullptr;
  EXPECT_EQ(View->GetHost(), nullptr);
  EXPECT_EQ(View->GetControl(), nullptr);
  // The shown item itself, with its selected child.
  auto* Menu = New<TQvCustomItem>(Form);
  auto* Entry = New<TQvCustomItem>(Form);
  Menu->Add(Entry);
  View->SetItem(Menu);
  View->SetSelected(Entry);
  // One call has to clear two fields, the shown item and the selected entry, even though Entry's
  // owner is the form and not Menu.
  TObject::Free(Menu);
  EXPECT_EQ(View->GetItem(), nullptr);
  EXPECT_EQ(View->GetSelected(), nullptr);
  // With no item left, painting returns before it uses the bitmap, so null is accepted here.
  View->PaintItems(nullptr);
  View->UpdateSize();
}

TEST_F(ItemView, AControlStaysWatchedWhileAnyFieldHoldsIt) {
  TRecordingView* View = MakeView(true);
  auto* Other = New<TWinControl>(Form);
  // The bar stays the host after it stops being the control.
  View->SetControl(Other);
  TObject::Free(Bar);
  Bar = nullptr;
  EXPECT_EQ(View->GetHost(), nullptr);
  EXPECT_EQ(View->GetControl(), Other);
}

// Measuring on the platform: the system's menu item size, at least 20 each
// way, and the texts in the menu font.
class ItemMeasure : public ::testing::Test {
 protected:
  void SetUp() override {
    // The system call reads cbSize to learn which layout of the structure it is given, so it must
    // be set first.
    Metrics.cbSize = sizeof(Metrics);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0));
    Bitmap.SetSize(60, 60);
    // Reference needs some pixels, whatever their number, because a bitmap without pixels measures
    // each text as 0.
    Reference.SetSize(10, 10);
    Reference.SetFont(MenuFont);
  }
  TQvCustomItem* Add(const std::string& Caption, TShortCut ShortCut = 0, TQvItemKind Kind = TQvItemKind::ikNormal) {
    auto* Item = New<TQvCustomItem>(Root.get());
    Item->SetCaption(Caption);
    Item->SetShortCut(ShortCut);
    Item->SetKind(Kind);
    Root->Add(Item);
    return Item;
  }
  TPoint Measure(TQvCustomItem* Item, TQvItemView* View, TQvBitmap* With) {
    // Starting at -1 makes a size that MeasureItem failed to write stand out.
    int32_t Width = -1, Height = -1;
    Item->MeasureItem(With, View, Width, Height);
    return Point(Width, Height);
  }
  int32_t Text(const std::string& S) { return Reference.TextWidth(S); }
  // A system menu height of 19 gives rows of 20, and one of 24 gives rows of 24.
  int32_t RowHeight() const { return std::max(Metrics.iMenuHeight, 20); }

  NONCLIENTMETRICSA Metrics{};
  TOwned<TQvCustomItem> Root{New<TQvCustomItem>(nullptr)};
  TOwned<TQvItemView> Popup{New<TQvItemView>(nullptr, false, false)};
  TOwned<TQvItemView> Bar{New<TQvItemView>(nullptr, true, true)};
  TQvBitmap Bitmap;
  TQvBitmap Reference;
};

TEST_F(ItemMeasure, PopupRowsAreTheirTextAndFiftyEightPixelsWide) {
  TQvCustomItem* NewChild = Add("New Child");
  TQvCustomItem* Separator = Add("-");
  TQvCustomItem* Close = Add("Close");
  TQvCustomItem* Quit = Add("Close", scAlt | vkF(4));
  ASSERT_GT(Text("New Child"), Text("Close"));
  EXPECT_EQ(Measure(NewChild, Popup.get(), &Bitmap), Point(Text("New Child") + 58, RowHeight()));
  // A separator has a fixed height of 15, below the minimum of 20 for other rows, but its width
  // still comes from its caption.
  EXPECT_EQ(Measure(Separator, Popup.get(), &Bitmap), Point(Text("-") + 58, 15));
  EXPECT_EQ(Measure(Close, Popup.get(), &Bitmap), Point(Text("Close") + 58, RowHeight()));
  // The shortcut's text adds its own width in a popup. In a bar it does not count, as the next
  // test shows with Ctrl+F.
  EXPECT_EQ(Measure(Quit, Popup.get(), &Bitmap), Point(Text("Close") + 58 + Text("Alt+F4"), RowHeight()));
  EXPECT_EQ(Bitmap.Font()->GetName(), MenuFont->GetName()) << "measured in the menu font";
}

TEST_F(ItemMeasure, BarEntriesAreTheirTextAndTwelvePixelsWideAndSystemItemsSquare) {
  TQvCustomItem* File = Add("&File", scCtrl | 'F');
  TQvCustomItem* Close = Add("", 0, TQvItemKind::ikClose);
  TQvCustomItem* Icon = Add("", 0, TQvItemKind::ikSysIcon);
  EXPECT_EQ(Measure(File, Bar.get(), &Bitmap), Point(Text("&File") + 12, RowHeight()));
  EXPECT_EQ(Measure(Close, Bar.get(), &Bitmap), Point(RowHeight(), RowHeight()));
  EXPECT_EQ(Measure(Icon, Bar.get(), &Bitmap), Point(RowHeight(), RowHeight()));
}

TEST_F(ItemMeasure, WithoutPixelsOnlyTheSystemsSizeCounts) {
  TQvCustomItem* Item = Add("New Child");
  // Without a bitmap no text is measured and neither 58 nor 12 is added, so popup and bar give the
  // same size.
  const TPoint Least = Point(std::max(Metrics.iMenuWidth, 20), RowHeight());
  EXPECT_EQ(Measure(Item, Popup.get(), nullptr), Least);
  EXPECT_EQ(Measure(Item, Bar.get(), nullptr), Least);
  // A bitmap without pixels measures every text as nothing.
  TQvBitmap Empty;
  EXPECT_EQ(Measure(Item, Popup.get(), &Empty), Point(58, RowHeight()));
  // The minimum of 20 does not apply to a width taken from text: with an empty text the bar entry
  // is just 12 wide.
  EXPECT_EQ(Measure(Item, Bar.get(), &Empty), Point(12, RowHeight()));
}

TEST_F(ItemMeasure, APopupViewIsAsWideAsItsWidestRowAndPaintsRowsThatWide) {
  Add("New Child");
  Add("-");
  TQvCustomItem* Tile = Add("Tile");
  Add("Hidden with a much longer caption")->SetVisible(false);
  std::vector<TPoint> Sizes;
  class TSizeView : public TQvItemView {
   public:
    TSizeView(std::vector<TPoint>& ASizes) : TQvItemView(nullptr, false, false), FSizes(ASizes) {}
    void ApplySize(const TPoint& Size) override { FSizes.push_back(Size); }
    // The view keeps a reference, so Sizes is declared before the view and outlives it.
    std::vector<TPoint>& FSizes;
  };
  TOwned<TSizeView> View(New<TSizeView>(Sizes));
  View->SetItem(Root.get());
  // The bitmap must be set before UpdateSize, which measures the texts with it. Its 60 by 60
  // pixels need not hold the rows.
  View->SetBitmap(&Bitmap);
  View->UpdateSize();
  const int32_t Widest = Text("New Child") + 58;
  EXPECT_EQ(Sizes, (std::vector<TPoint>{Point(Widest, 2 * RowHeight() + 15)}));
  EXPECT_EQ(View->GetItemRect(Tile), Rect(0, RowHeight() + 15, Widest, 2 * RowHeight() + 15));

  // The selected row is highlighted across the popup's whole width, offset
  // by the origin as the popup's frame has it.
  TQvBitmap Picture;
  // The picture leaves a margin of 3 on each side, filled with opaque black, so that a pixel
  // painted outside the rows shows up.
  Picture.SetSize(Widest + 6, 2 * RowHeight() + 15 + 6);
  Picture.Fill(0xFF000000);
  View->SetSelected(Tile);
  View->SetTracking(true);
  View->SetOriginX(3);
  View->SetOriginY(3);
  View->PaintItems(&Picture);
  const TQvPixel Highlight = ColorToPixel(clHighlight, 255), Menu = ColorToPixel(clMenu, 255);
  // With rows of 20 the tile's top line is 3 + 20 + 15 = 38. Pixels are found at line times width
  // plus column.
  const int32_t TileTop = 3 + RowHeight() + 15;
  EXPECT_EQ(Picture.Bits()[TileTop * Picture.Width() + 3], Highlight);
  EXPECT_EQ(Picture.Bits()[TileTop * Picture.Width() + 3 + Widest - 1], Highlight);
  // The right edge is excluded: the last highlighted column is 3 + Widest - 1, and the next one is
  // still black.
  EXPECT_EQ(Picture.Bits()[TileTop * Picture.Width() + 3 + Widest], 0xFF000000u);
  EXPECT_EQ(Picture.Bits()[(TileTop - 1) * Picture.Width() + 3 + Widest - 1], Menu) << "the separator";
  EXPECT_EQ(Picture.Bits()[3 * Picture.Width() + 3 + Widest - 1], Menu) << "the first row, not selected";
  EXPECT_EQ(Picture.Bits()[2 * Picture.Width() + 3], 0xFF000000u);
}

}  // namespace
