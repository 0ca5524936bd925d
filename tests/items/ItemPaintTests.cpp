// Items painting themselves into a real bitmap, read back pixel by pixel: in
// both looks, as popup rows and as menu bar entries, in every state. The
// system colours are set to values that differ from each other for the
// duration of each test (the runtime's defaults make the menu, the
// highlighted text and the 3D highlight all white, which would hide the
// embossing). Texts are antialiased, so a text is found by the pixels that
// are exactly its colour; everything GDI draws is compared without alpha.
#include <gtest/gtest.h>
#include <windows.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/ImageList.h"
#include "classlib/Reader.h"
#include "classlib/ShortCuts.h"
#include "forms/QvForms.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvUtils.h"
#include "items/QvGlazeItems.h"
#include "items/QvItemView.h"
#include "items/QvItems.h"
#include "items/QvItemsPlatform.h"

namespace {

// Drops the top byte, the alpha: the opaque 0xFF203040 becomes 0x203040. GDI does not keep alpha
// meaningful, so whatever it draws is compared through this.
constexpr uint32_t Rgb(TQvPixel P) { return P & 0xFFFFFF; }
// The case tables call this inside the test bodies, when the fixture has already replaced the
// system colours, so they hold the replaced values. A table at namespace scope would be filled
// before that.
uint32_t Rgb(TColor Color) { return Rgb(ColorToPixel(Color, 255)); }

using TPixelSet = std::set<std::pair<int32_t, int32_t>>;

// Sets the colours items paint with for the life of the object.
class TDistinctSystemColours {
 public:
  // The old colours must be read before SetSysColors overwrites them; afterwards there would be
  // nothing left to restore.
  TDistinctSystemColours() {
    for (size_t I = 0; I < std::size(Indexes); ++I) FSaved[I] = GetSysColor(Indexes[I]);
    SetSysColors(static_cast<int>(std::size(Indexes)), Indexes, Values);
  }
  // SetSysColors reaches beyond this process, to the windows of the whole desktop. As the object
  // is a member of the fixture, the restore also runs when an ASSERT leaves a test early.
  ~TDistinctSystemColours() { SetSysColors(static_cast<int>(std::size(Indexes)), Indexes, FSaved); }
  // A copy's destructor would put the old colours back while the original is still meant to hold
  // the replaced ones.
  TDistinctSystemColours(const TDistinctSystemColours&) = delete;
  TDistinctSystemColours& operator=(const TDistinctSystemColours&) = delete;

 private:
  // Paired by position with Values and FSaved, so an index added here needs its colour at the same
  // place in Values.
  static constexpr INT Indexes[] = {COLOR_MENU,    COLOR_MENUTEXT,  COLOR_HIGHLIGHT,   COLOR_HIGHLIGHTTEXT,
                                    COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
  // No two of these are equal, and none is black, white or the pure red of the test image. A
  // pixel's colour therefore tells which system colour painted it.
  static constexpr COLORREF Values[] = {RGB(236, 233, 216), RGB(20, 30, 120),   RGB(50, 100, 200), RGB(255, 255, 160),
                                        RGB(212, 208, 200), RGB(128, 118, 100), RGB(250, 252, 255)};
  COLORREF FSaved[std::size(Indexes)]{};
};

// A 20-pixel popup row and a 15-pixel separator in a 240 x 48 bitmap.
constexpr TRect Row = Rect(10, 10, 210, 30);
// Starts at the same top as Row, so a line on the separator's row 7 is at Y = 10 + 7 = 17 in the
// bitmap.
constexpr TRect SeparatorRow = Rect(10, 10, 210, 25);
// 60 x 20 pixels, with its middle at X = 40.
constexpr TRect BarEntry = Rect(10, 5, 70, 25);
constexpr int32_t Mid = 20;  // a row in the middle of Row

// The check mark around its anchor, as the pens leave it: every segment of
// the polylines is level, upright or diagonal, so the pixels are certain.
const TPixelSet BlackMark = {{-2, -2}, {-1, -1}, {0, 0},  {1, -1}, {2, -2}, {3, -3}, {4, -4},
                             {4, -3},  {3, -2},  {2, -1}, {1, 0},  {0, 1},  {-1, 0}, {-2, -1}};
// Shares no point with BlackMark, so a test can demand both colours at once. The white pixels run
// along the left, lower and right sides of the black ones.
const TPixelSet WhiteMark = {{-3, -2}, {-3, -1}, {-2, 0}, {-1, 1}, {0, 2}, {1, 1},
                             {2, 0},   {3, -1},  {4, -2}, {5, -3}, {5, -4}};

// Shifts each point by the same offset. The pairs sort by X first, so begin() of such a set is a
// leftmost pixel and rbegin() a rightmost one; several tests rely on that.
TPixelSet Moved(const TPixelSet& Points, int32_t DX, int32_t DY) {
  TPixelSet Result;
  for (auto [X, Y] : Points) Result.insert({X + DX, Y + DY});
  return Result;
}

// Fixture that paints one item at a time into Bitmap and looks at the pixels. The order of the
// members matters: Colours comes first, so the replaced colours are in force before anything else
// is built and are restored last, and Owner precedes Root, whose initialiser uses it. Items are
// made under Owner and stay beneath Root for the whole test unless a test frees them.
class ItemPaint : public ::testing::Test {
 protected:
  // Width is also the row stride in the index calculations below, so the bitmap must keep exactly
  // this size.
  static constexpr int32_t Width = 240, Height = 48;
  // Differs from the system colours set above, so a pixel that still has it was not painted.
  static constexpr TQvPixel Sentinel = 0xFF203040;

  void SetUp() override {
    Bitmap.SetSize(Width, Height);
    Clear();
  }
  // Called before each new painting in a test; otherwise pixels of the previous case could
  // satisfy, or spoil, the checks of the next.
  void Clear() { Bitmap.Fill(Sentinel); }

  template <class T = TQvCustomItem>
  T* NewItem(const std::string& Caption, TQvGlazeStyle Style = TQvGlazeStyle::gslExperimental) {
    // Style matters for Glaze items alone: the constexpr branch below is not compiled for another
    // T, which therefore needs no SetStyle. Adding the item to Root lets it use an image list that
    // a test sets on Root.
    auto* Item = New<T>(Owner.get());
    Item->SetCaption(Caption);
    if constexpr (std::is_same_v<T, TQvGlazeItem>) Item->SetStyle(Style);
    Root->Add(Item);
    return Item;
  }
  // Chooses the look at run time for the tables that cover both. Both parameters are required, so
  // a call with just a caption, such as NewItem("-"), goes to the template above.
  TQvCustomItem* NewItem(bool Glaze, const std::string& Caption) {
    return Glaze ? NewItem<TQvGlazeItem>(Caption) : NewItem<TQvCustomItem>(Caption);
  }
  // Hot defaults to true because most popup tests do not vary it; the bar variant below makes the
  // caller state it.
  void Paint(TQvCustomItem* Item, const TRect& R, bool Selected, bool Hot = true) {
    Item->DrawItem(&Bitmap, PopupView.get(), R, Selected, Hot);
  }
  // In the bar the pair of flags carries the state: Selected with Hot is a hovered entry, Selected
  // without Hot an open one.
  void PaintInBar(TQvCustomItem* Item, const TRect& R, bool Selected, bool Hot) {
    Item->DrawItem(&Bitmap, BarView.get(), R, Selected, Hot);
  }

  // Takes the rows as stored top down without padding: (10, 10) is element 10 * 240 + 10 = 2410.
  // There is no range check, so callers stay within 0..239 and 0..47.
  TQvPixel At(int32_t X, int32_t Y) { return Bitmap.Bits()[Y * Width + X]; }
  uint32_t RgbAt(int32_t X, int32_t Y) { return Rgb(At(X, Y)); }
  // The pixels of Area whose colour (alpha aside) is Colour.
  TPixelSet Where(const TRect& Area, uint32_t Colour) {
    // Right and Bottom lie outside the area, as in GDI rectangles: Rect(12, 12, 20, 28) covers X
    // 12..19 and Y 12..27, 8 * 16 = 128 pixels.
    TPixelSet Found;
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int32_t X = Area.Left; X < Area.Right; ++X)
        if (RgbAt(X, Y) == Colour) Found.insert({X, Y});
    return Found;
  }
  // The pixels of Area whose colour is not Colour.
  TPixelSet WhereNot(const TRect& Area, uint32_t Colour) {
    // Finds anything drawn over a plain face, including the blended edge pixels of antialiased
    // text that a search for the exact text colour misses.
    TPixelSet Found;
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int32_t X = Area.Left; X < Area.Right; ++X)
        if (RgbAt(X, Y) != Colour) Found.insert({X, Y});
    return Found;
  }
  // Whether nothing outside R was touched.
  bool UntouchedOutside(const TRect& R) {
    // Compares alpha as well, so a pixel outside R that was rewritten with the same RGB but
    // another alpha counts as touched.
    for (int32_t Y = 0; Y < Height; ++Y)
      for (int32_t X = 0; X < Width; ++X)
        if (!R.Contains(Point(X, Y)) && At(X, Y) != Sentinel) return false;
    return true;
  }
  // A copy, so it still holds the earlier painting after the next Clear.
  std::vector<TQvPixel> Pixels() { return std::vector<TQvPixel>(Bitmap.Bits(), Bitmap.Bits() + Width * Height); }

  TDistinctSystemColours Colours;
  TOwned<TComponent> Owner{New<TComponent>(nullptr)};
  TQvCustomItem* Root = New<TQvCustomItem>(Owner.get());
  // Stands for a popup menu, BarView below for a menu bar; the two flags passed to the constructor
  // are what sets them apart here.
  TOwned<TQvItemView> PopupView{New<TQvItemView>(nullptr, false, false)};
  TOwned<TQvItemView> BarView{New<TQvItemView>(nullptr, true, true)};
  TQvBitmap Bitmap;
};

TEST_F(ItemPaint, TheDefaultSeparatorIsAnEtchedLineOnRowsSevenAndEight) {
  TQvCustomItem* Separator = NewItem("-");
  // The expected pixels do not depend on Selected: a separator shows no highlight.
  for (bool Selected : {false, true}) {
    Clear();
    Paint(Separator, SeparatorRow, Selected);
    for (int32_t Y = 0; Y < Height; ++Y)
      for (int32_t X = 0; X < Width; ++X) {
        // The line starts 2 pixels in from either side, at X 12..207. Its upper row is shadow up
        // to 206 and ends in one highlight pixel at 207; the lower row is highlight throughout.
        // That is the lit right and bottom edge of a sunken box two pixels high.
        TQvPixel Expected = ColorToPixel(clMenu, 255);
        if (!SeparatorRow.Contains(Point(X, Y)))
          Expected = Sentinel;
        else if (Y == 17 && X >= 12 && X <= 206)
          Expected = ColorToPixel(clBtnShadow, 255);
        else if ((Y == 17 && X == 207) || (Y == 18 && X >= 12 && X <= 207))
          Expected = ColorToPixel(clBtnHighlight, 255);
        // ASSERT stops at the first wrong pixel; a shifted line would otherwise report a failure
        // for many of the 240 * 48 = 11520 pixels.
        ASSERT_EQ(At(X, Y), Expected) << X << "," << Y << (Selected ? " selected" : "");
      }
  }
}

TEST_F(ItemPaint, TheGlazeSeparatorIsOneShadowRowOnRowSix) {
  TQvCustomItem* Separator = NewItem<TQvGlazeItem>("-");
  Paint(Separator, SeparatorRow, false);
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) {
      // Row 6 is Y = 10 + 6 = 16. Unlike the default separator, the shadow runs the full 12..207
      // and no highlight row follows it.
      TQvPixel Expected = GlazeFacePixel;
      if (!SeparatorRow.Contains(Point(X, Y)))
        Expected = Sentinel;
      else if (Y == 16 && X >= 12 && X <= 207)
        Expected = ColorToPixel(clBtnShadow, 255);
      ASSERT_EQ(At(X, Y), Expected) << X << "," << Y;
    }
}

TEST_F(ItemPaint, PopupRowsHaveTheFaceAndTextColoursOfTheirState) {
  struct TCase {
    const char* Name;
    bool Glaze, Selected;
    uint32_t Face, Text;
  };
  // The Glaze look keeps the menu text colour when selected and changes just the face; the default
  // look changes both.
  const TCase Cases[] = {
      {"default", false, false, Rgb(clMenu), Rgb(clMenuText)},
      {"default selected", false, true, Rgb(clHighlight), Rgb(clHighlightText)},
      {"glaze", true, false, Rgb(GlazeFacePixel), Rgb(clMenuText)},
      {"glaze selected", true, true, Rgb(GlazeSelectPixel), Rgb(clMenuText)},
  };
  for (const TCase& C : Cases) {
    Clear();
    Paint(NewItem(C.Glaze, "Close"), Row, C.Selected);
    // Two pixels smaller on each side, which keeps the Glaze outline and rounded corners out of
    // the face checks.
    const TRect Inside = Rect(Row.Left + 2, Row.Top + 2, Row.Right - 2, Row.Bottom - 2);
    EXPECT_EQ(RgbAt(Row.Left + 3, Mid), C.Face) << C.Name;
    // Antialiasing blends the edges of the glyphs, so this asks for a number of pixels in the
    // exact text colour and not for a shape.
    EXPECT_GT(Where(Inside, C.Text).size(), 10u) << C.Name;
    // The caption starts 26 pixels in; nothing else is drawn in the row.
    EXPECT_TRUE(WhereNot(Rect(Inside.Left, Inside.Top, Row.Left + 26, Inside.Bottom), C.Face).empty()) << C.Name;
    // From 80 pixels in, "Close" has ended, and the item has neither shortcut nor submenu, so the
    // rest of the row must be bare face.
    EXPECT_TRUE(WhereNot(Rect(Row.Left + 80, Inside.Top, Inside.Right, Inside.Bottom), C.Face).empty()) << C.Name;
    EXPECT_TRUE(UntouchedOutside(Row)) << C.Name;
    if (C.Glaze) {
      // The rounded face leaves the corners in the background colour; a
      // selected row is outlined.
      EXPECT_EQ(At(Row.Left, Row.Top), GlazeBackPixel) << C.Name;
      EXPECT_EQ(At(Row.Right - 1, Row.Bottom - 1), GlazeBackPixel) << C.Name;
      // Without selection the border pixels have the colour of the face, so the same four points
      // check both the presence and the absence of the outline.
      const uint32_t Edge = C.Selected ? Rgb(GlazeFramePixel) : C.Face;
      // One point on each side of the row: (15, 10), (10, 20), (209, 20) and (110, 29), clear of
      // the rounded corners.
      for (TPoint P : {Point(Row.Left + 5, Row.Top), Point(Row.Left, Mid), Point(Row.Right - 1, Mid),
                       Point(Row.Left + 100, Row.Bottom - 1)})
        EXPECT_EQ(RgbAt(P.X, P.Y), Edge) << C.Name << " at " << P.X << "," << P.Y;
    } else {
      // The default look fills the row as a plain rectangle, corners included.
      EXPECT_EQ(At(Row.Left, Row.Top), ColorToPixel(C.Selected ? clHighlight : clMenu, 255)) << C.Name;
    }
  }
}

TEST_F(ItemPaint, DisabledDefaultTextsAreEmbossedUnlessSelected) {
  TQvCustomItem* Item = NewItem("Close");
  Item->SetShortCut(scAlt | vkF(4));
  Item->SetEnabled(false);
  // The selected state is painted first because it has the shadow text without a highlight copy;
  // its pixels become the reference for where the shadow belongs in the embossed state.
  Paint(Item, Row, true);
  const TPixelSet SelectedShadow = Where(Row, Rgb(clBtnShadow));
  EXPECT_TRUE(Where(Row, Rgb(clBtnHighlight)).empty());
  Clear();
  Paint(Item, Row, false);
  const TPixelSet Shadow = Where(Row, Rgb(clBtnShadow));
  const TPixelSet Highlight = Where(Row, Rgb(clBtnHighlight));
  EXPECT_TRUE(Where(Row, Rgb(clMenuText)).empty());
  // The shadow texts lie where a selected item has them; the highlight shows
  // below and right of them, caption and shortcut alike.
  EXPECT_EQ(Shadow, SelectedShadow);
  // begin() and rbegin() are dereferenced below, which an empty set does not allow, hence ASSERT.
  ASSERT_FALSE(Highlight.empty());
  // The highlight text is the shadow text moved by (1, 1), but the shadow covers part of it. The
  // highlight pixels left visible are thus a subset of the moved shadow, not equal to it.
  const TPixelSet ShadowMoved = Moved(Shadow, 1, 1);
  for (const auto& P : Highlight) EXPECT_TRUE(ShadowMoved.count(P)) << P.first << "," << P.second;
  // X above 130 is reached just by the shortcut at the right end, and X below 50 in the next check
  // just by the caption, which starts at 36. Together they show that both texts are embossed.
  EXPECT_GT(Highlight.rbegin()->first, Row.Left + 120) << "the shortcut is embossed too";
  EXPECT_LT(Highlight.begin()->first, Row.Left + 40);
}

TEST_F(ItemPaint, DisabledGlazeTextsAreFlatShadow) {
  TQvCustomItem* Item = NewItem<TQvGlazeItem>("Close");
  Item->SetShortCut(scAlt | vkF(4));
  Item->SetEnabled(false);
  // Selected or not, a disabled Glaze item has the same flat text; there is no highlight copy in
  // either state.
  for (bool Selected : {false, true}) {
    Clear();
    Paint(Item, Row, Selected);
    // One pixel in from each side, so the outline of the selected row stays out of the search.
    const TRect Inside = Rect(Row.Left + 1, Row.Top + 1, Row.Right - 1, Row.Bottom - 1);
    EXPECT_GT(Where(Inside, Rgb(clBtnShadow)).size(), 20u);
    EXPECT_TRUE(Where(Inside, Rgb(clBtnHighlight)).empty());
    EXPECT_TRUE(Where(Inside, Rgb(clMenuText)).empty());
  }
}

TEST_F(ItemPaint, CheckedItemsShowTheCheckMarkInTheirSquare) {
  // The square is as wide as the row is high: (10, 10)-(30, 30), so the
  // mark's anchor is 2 left of and 1 below its centre.
  const int32_t AX = 18, AY = 21;
  struct TCase {
    const char* Name;
    bool Glaze, Selected;
  };
  for (const TCase& C : {TCase{"default", false, false}, TCase{"default selected", false, true},
                         TCase{"glaze", true, false}, TCase{"glaze selected", true, true}}) {
    Clear();
    TQvCustomItem* Item = NewItem(C.Glaze, "Tile");
    Item->SetChecked(true);
    Paint(Item, Row, C.Selected);
    // With the anchor at (18, 21) the black point (-2, -2) lands on (16, 19), and the whole mark
    // fits in X 15..23 and Y 17..23, well inside the square's frame.
    const TPixelSet Black = Moved(BlackMark, AX, AY), White = Moved(WhiteMark, AX, AY);
    for (const auto& [X, Y] : Black) EXPECT_EQ(RgbAt(X, Y), 0x000000u) << C.Name << " " << X << "," << Y;
    for (const auto& [X, Y] : White) EXPECT_EQ(RgbAt(X, Y), 0xFFFFFFu) << C.Name << " " << X << "," << Y;
    // X and Y 12..27 are the inside of the square without its border; the frame is checked on its
    // own further down.
    for (int32_t Y = 12; Y < 28; ++Y)
      for (int32_t X = 12; X < 28; ++X) {
        if (Black.count({X, Y}) || White.count({X, Y})) continue;
        // Glaze lets the row's face show through. The default look fills the square with solid
        // button face when selected and a checkered pattern when not: (12, 12) has the even sum 24
        // and is white, while its neighbour (13, 12) is button face.
        uint32_t Expected;
        if (C.Glaze)
          Expected = Rgb(C.Selected ? GlazeSelectPixel : GlazeFacePixel);
        else if (C.Selected)
          Expected = Rgb(clBtnFace);
        else  // checkered from the bitmap's corner
          Expected = (X + Y) % 2 == 0 ? 0xFFFFFFu : Rgb(clBtnFace);
        ASSERT_EQ(RgbAt(X, Y), Expected) << C.Name << " " << X << "," << Y;
      }
    if (C.Glaze) {
      // No column and no frame.
      EXPECT_EQ(RgbAt(11, Mid), Rgb(C.Selected ? GlazeSelectPixel : GlazeFacePixel)) << C.Name;
      EXPECT_EQ(RgbAt(31, Mid), Rgb(C.Selected ? GlazeSelectPixel : GlazeFacePixel)) << C.Name;
      continue;
    }
    // A sunken square in a 22-pixel button-face column, selected or not.
    EXPECT_EQ(At(10, 10), ColorToPixel(clBtnShadow, 255)) << C.Name;
    // The top edge ends at X = 28: the corner (29, 10) already belongs to the lit right edge, just
    // as (10, 29) belongs to the bottom edge.
    EXPECT_EQ(At(28, 10), ColorToPixel(clBtnShadow, 255)) << C.Name;
    EXPECT_EQ(At(10, 28), ColorToPixel(clBtnShadow, 255)) << C.Name;
    EXPECT_EQ(At(29, 10), ColorToPixel(clBtnHighlight, 255)) << C.Name;
    EXPECT_EQ(At(10, 29), ColorToPixel(clBtnHighlight, 255)) << C.Name;
    EXPECT_EQ(At(29, 29), ColorToPixel(clBtnHighlight, 255)) << C.Name;
    EXPECT_EQ(At(30, Mid), ColorToPixel(clBtnFace, 255)) << C.Name;
    EXPECT_EQ(At(31, Mid), ColorToPixel(clBtnFace, 255)) << C.Name;
    // The column covers X 10..31, so 32 is the first pixel back on the row's own face.
    EXPECT_EQ(At(32, Mid), ColorToPixel(C.Selected ? clHighlight : clMenu, 255)) << C.Name;
  }
}

// An image list of one 16 x 16 image: red on the left half, transparent on
// the right.
TImageList* MakeImages(TComponent* Owner) {
  // Belongs to the owner passed in; callers do not free it unless a test wants the list to go
  // away.
  auto* Images = New<TImageList>(Owner);
  // The bitmap is made compatible with the screen and not with the memory DC, because a new memory
  // DC holds a monochrome bitmap and would yield one without colour.
  TWindowDC Screen(nullptr);
  TBitmapHandle Picture(CreateCompatibleBitmap(Screen.Get(), 16, 16));
  {
    // The inner block ends the selection before the picture goes to the image list: a bitmap still
    // selected into a DC cannot be used freely by other GDI calls. Select is destroyed before DC,
    // so the old bitmap is back in place when the DC is deleted.
    TMemoryDC DC(CreateCompatibleDC(Screen.Get()));
    TSelectObject Select(DC.Get(), Picture.Get());
    TBrushHandle Red(CreateSolidBrush(RGB(255, 0, 0))), Magenta(CreateSolidBrush(RGB(255, 0, 255)));
    RECT Left{0, 0, 8, 16}, Right{8, 0, 16, 16};
    FillRect(DC.Get(), &Left, Red.Get());
    FillRect(DC.Get(), &Right, Magenta.Get());
  }
  // The pixels in the mask colour become transparent, so the same magenta must be used for the
  // brush and here.
  Images->AddMasked(Picture.Get(), RGBColor(255, 0, 255));
  return Images;
}

TEST_F(ItemPaint, ImagesAreCentredInTheSquareInsteadOfTheCheckMark) {
  TImageList* Images = MakeImages(Owner.get());
  ASSERT_EQ(Images->Count(), 1);
  // Set on Root alone; the items made below have no list of their own and take their parent's.
  Root->SetImages(Images);
  // A 16-pixel image in a 20-pixel square leaves 2 pixels on each side and so starts at (12, 12).
  // Its red half is 8 wide and ends before X = 20.
  const TRect Image = Rect(12, 12, 20, 28);  // the red half, centred in (10, 10)-(30, 30)
  const TRect Square = Rect(10, 10, 30, 30);
  struct TCase {
    const char* Name;
    bool Glaze, Checked, Selected;
    uint32_t TopLeft, BottomRight;  // of the square
  };
  // The corners tell the frames apart: shadow then highlight is sunken, highlight then shadow is
  // raised, and button face twice is the bare column.
  const TCase Cases[] = {
      {"checked", false, true, false, Rgb(clBtnShadow), Rgb(clBtnHighlight)},
      {"selected: raised", false, false, true, Rgb(clBtnHighlight), Rgb(clBtnShadow)},
      {"not selected: no frame", false, false, false, Rgb(clBtnFace), Rgb(clBtnFace)},
      {"glaze: no frame, the row's rounded corner", true, true, false, Rgb(GlazeBackPixel), Rgb(GlazeFacePixel)},
  };
  for (const TCase& C : Cases) {
    Clear();
    TQvCustomItem* Item = NewItem(C.Glaze, "Open");
    Item->SetImageIndex(0);
    Item->SetChecked(C.Checked);
    Paint(Item, Row, C.Selected);
    // Red found in the whole square must equal red found in the expected place, so an image drawn
    // one pixel off fails here.
    EXPECT_EQ(Where(Square, 0xFF0000), Where(Image, 0xFF0000)) << C.Name;
    // Two empty sets would pass the comparison above; the count makes sure that the image was
    // drawn in full.
    EXPECT_EQ(Where(Image, 0xFF0000).size(), 8u * 16u) << C.Name;
    EXPECT_TRUE(Where(Square, 0x000000).empty()) << C.Name << ": no check mark";
    EXPECT_EQ(RgbAt(Square.Left, Square.Top), C.TopLeft) << C.Name;
    EXPECT_EQ(RgbAt(Square.Right - 1, Square.Bottom - 1), C.BottomRight) << C.Name;
  }
}

TEST_F(ItemPaint, ADisabledImageIsGreyed) {
  Root->SetImages(MakeImages(Owner.get()));
  TQvCustomItem* Item = NewItem("Open");
  Item->SetImageIndex(0);
  Item->SetEnabled(false);
  Paint(Item, Row, false);
  EXPECT_TRUE(Where(Row, 0xFF0000).empty());
  const TRect Image = Rect(12, 12, 20, 28);
  // The opaque half of the image turns to shadow in the same place where the enabled image is red.
  // This item is neither checked nor selected, so no frame adds shadow pixels to the square.
  EXPECT_EQ(Where(Rect(10, 10, 30, 30), Rgb(clBtnShadow)), Where(Image, Rgb(clBtnShadow)));
  EXPECT_EQ(Where(Image, Rgb(clBtnShadow)).size(), 8u * 16u);
  // The highlight copy shows one pixel right and below.
  TPixelSet Highlight;
  // The highlight copy fills X 13..20 and Y 13..28, and the shadow copy over it X 12..19 and Y
  // 12..27. What stays visible is column 20 and row 28, an L of 16 + 8 - 1 = 23 pixels; the set
  // takes the shared corner (20, 28) once.
  for (int32_t Y = 13; Y <= 28; ++Y) Highlight.insert({20, Y});
  for (int32_t X = 13; X <= 20; ++X) Highlight.insert({X, 28});
  EXPECT_EQ(Where(Rect(10, 10, 30, 30), Rgb(clBtnHighlight)), Highlight);
}

TEST_F(ItemPaint, AnImageIndexPastTheListsEndShowsNoImage) {
  TImageList* Images = MakeImages(Owner.get());
  Root->SetImages(Images);
  TQvCustomItem* Item = NewItem("Open");
  // The list has one image, so 0 is its last valid index.
  Item->SetImageIndex(3);
  Item->SetChecked(true);
  Paint(Item, Row, false);
  EXPECT_TRUE(Where(Row, 0xFF0000).empty());
  EXPECT_TRUE(Where(Row, 0x000000).empty()) << "an image stands in for the mark, even one that is missing";
  EXPECT_EQ(At(10, 10), ColorToPixel(clBtnShadow, 255)) << "the square is there";
  // Once the list is gone the item has no image at all.
  TObject::Free(Images);
  EXPECT_EQ(Item->GetImageList(), nullptr);
  // The check mark would bring the column back by itself, so it is taken away to see the row with
  // neither reason for a column.
  Item->SetChecked(false);
  Clear();
  Paint(Item, Row, false);
  // X = 11 lies in the column that an image or a check would fill with other colours than the
  // menu's.
  EXPECT_EQ(At(11, Mid), ColorToPixel(clMenu, 255)) << "no column without image or check";
}

TEST_F(ItemPaint, AnItemReadWithAnIndexPastItsFilledListLoadsAndShowsNoImage) {
  TImageList* Images = MakeImages(Owner.get());
  // The text read below refers to the list by this name, so it must be set before the first read.
  Images->SetName("Images1");
  ASSERT_EQ(Images->Count(), 1);
  struct TCase {
    int32_t ImageIndex;
    size_t RedPixels;
  };
  // The last valid index, the first one past the end and one further on.
  for (const TCase& C : {TCase{0, 8u * 16u}, TCase{1, 0}, TCase{3, 0}}) {
    Clear();
    // Made without NewItem because the caption and the other properties are to come from the text.
    auto* Item = New<TQvCustomItem>(Owner.get());
    Root->Add(Item);
    // ImageIndex stands before Images, so the index is read before the list it refers to is
    // assigned. Checked is set so that a mark would show up if the missing image were taken for no
    // image.
    const std::string Text =
        "object mnuOpen: TQvCustomItem\n"
        "  Checked = True\n"
        "  Caption = 'Open'\n"
        "  ImageIndex = " +
        std::to_string(C.ImageIndex) +
        "\n"
        "  Images = Images1\n"
        "end\n";
    ASSERT_NO_THROW(ReadComponentText(Item, Text)) << C.ImageIndex;
    // The index is kept as it was read and not cut down to the size of the list.
    EXPECT_EQ(Item->GetImageIndex(), C.ImageIndex);
    // ASSERT, since the pixel counts below mean nothing unless the name led to this very list.
    ASSERT_EQ(Item->GetImages(), Images);
    Paint(Item, Row, false);
    EXPECT_EQ(Where(Row, 0xFF0000).size(), C.RedPixels) << C.ImageIndex;
    EXPECT_TRUE(Where(Row, 0x000000).empty()) << C.ImageIndex << ": no check mark in the image's place";
    EXPECT_FALSE(Where(Row, Rgb(clMenuText)).empty()) << C.ImageIndex << ": the caption is painted";
    // The next case reads an object of the same name under the same owner, so this one goes first.
    TObject::Free(Item);
  }
}

TEST_F(ItemPaint, ShortcutsEndSixteenPixelsFromTheRight) {
  for (bool Glaze : {false, true}) {
    Clear();
    TQvCustomItem* Item = NewItem(Glaze, "Save");
    Item->SetShortCut(scCtrl | 'S');
    Paint(Item, Row, false);
    const uint32_t Face = Glaze ? Rgb(GlazeFacePixel) : Rgb(clMenu);
    const TRect Inside = Rect(Row.Left + 1, Row.Top + 1, Row.Right - 1, Row.Bottom - 1);
    // Measured after Paint, because painting leaves the item's font in the bitmap; before it the
    // width could be that of another font.
    const int32_t Text = Bitmap.TextWidth("Ctrl+S");
    ASSERT_GT(Text, 10);
    // 210 - 16 = 194, the first column that must be free of the shortcut.
    const int32_t End = Row.Right - 16;
    // The text's own width plus one spare pixel on the left, for glyphs that reach slightly over
    // their cell.
    const TPixelSet Shortcut = WhereNot(Rect(End - Text - 1, Inside.Top, End, Inside.Bottom), Face);
    EXPECT_GT(Where(Rect(End - Text - 1, Inside.Top, End, Inside.Bottom), Rgb(clMenuText)).size(), 10u);
    // From X = 194 to the end of the row there is nothing but face.
    EXPECT_TRUE(WhereNot(Rect(End, Inside.Top, Inside.Right, Inside.Bottom), Face).empty()) << Glaze;
    ASSERT_FALSE(Shortcut.empty());
    // Each starts at the far end from its result, so the first pixel in the loop replaces both.
    int32_t Rightmost = 0, Leftmost = Width;
    for (auto [X, Y] : Shortcut) Rightmost = std::max(Rightmost, X), Leftmost = std::min(Leftmost, X);
    // Glyphs keep a little room on their right.
    EXPECT_GE(Rightmost, End - 5) << Glaze;
    // The leftmost pixel must lie near 194 less the text width; a shortcut that was cut off or set
    // in a narrower font would start further right.
    EXPECT_LE(Leftmost, End - Text + 3) << Glaze;
    // Nothing between the caption and the shortcut.
    EXPECT_TRUE(WhereNot(Rect(Row.Left + 70, Inside.Top, End - Text - 1, Inside.Bottom), Face).empty()) << Glaze;
  }
}

TEST_F(ItemPaint, SubmenuArrowsTakeTheTextColourOnTheItemsFace) {
  // The arrow the platform draws in (192, 10)-(208, 30), black on white.
  TPixelSet Arrow;
  {
    TQvBitmap Scratch;
    Scratch.SetSize(Width, Height);
    Scratch.Fill(Sentinel);
    // With the row's right edge at 210 this is (192, 10)-(208, 30), the 16 pixels that end 2
    // before the edge.
    RECT A{Row.Right - 18, Row.Top, Row.Right - 2, Row.Bottom};
    DrawFrameControl(Scratch.DC(), &A, DFC_MENU, DFCS_MENUARROW);
    // The row's first and last lines are left out here and in the area A below alike, because the
    // selected Glaze row has its outline there. The sentinel is not black, so the scan can cover
    // the full width and still collect the arrow alone.
    for (int32_t Y = Row.Top + 1; Y < Row.Bottom - 1; ++Y)
      for (int32_t X = 0; X < Width; ++X)
        if (Rgb(Scratch.Bits()[Y * Width + X]) == 0) Arrow.insert({X, Y});
  }
  // An empty arrow would make the comparisons below pass for a row that shows none.
  ASSERT_GT(Arrow.size(), 4u);
  struct TCase {
    const char* Name;
    bool Glaze, Selected, Enabled;
    uint32_t Face, Ink;
  };
  const TCase Cases[] = {
      {"default", false, false, true, Rgb(clMenu), Rgb(clMenuText)},
      {"default selected", false, true, true, Rgb(clHighlight), Rgb(clHighlightText)},
      {"default disabled", false, false, false, Rgb(clMenu), Rgb(clBtnShadow)},
      {"glaze", true, false, true, Rgb(GlazeFacePixel), Rgb(clMenuText)},
      {"glaze selected", true, true, true, Rgb(GlazeSelectPixel), Rgb(clMenuText)},
  };
  for (const TCase& C : Cases) {
    Clear();
    TQvCustomItem* Item = NewItem(C.Glaze, "Window");
    // The item is given one child, which makes it a submenu and brings the arrow.
    Item->Add(New<TQvCustomItem>(Owner.get()));
    Item->SetEnabled(C.Enabled);
    Paint(Item, Row, C.Selected);
    const TRect A = Rect(Row.Right - 18, Row.Top + 1, Row.Right - 2, Row.Bottom - 1);
    // The two checks belong together: the first wants the arrow's exact pixels in the ink colour,
    // the second wants face everywhere else, so neither the platform's white background nor a
    // highlight copy may show.
    EXPECT_EQ(Where(A, C.Ink), Arrow) << C.Name;
    EXPECT_EQ(WhereNot(A, C.Face), Arrow) << C.Name;
  }
}

TEST_F(ItemPaint, MenuBarEntriesAreFramedWhenSelected) {
  struct TCase {
    const char* Name;
    bool Selected, Hot;
    uint32_t TopLeft, BottomRight;
  };
  const TCase Cases[] = {
      {"plain", false, true, Rgb(clMenu), Rgb(clMenu)},
      {"hovered: raised", true, true, Rgb(clBtnHighlight), Rgb(clBtnShadow)},
      {"open: sunken", true, false, Rgb(clBtnShadow), Rgb(clBtnHighlight)},
  };
  // One item serves all three cases; the state comes from the arguments of each painting and not
  // from the item.
  TQvCustomItem* Item = NewItem("&File");
  for (const TCase& C : Cases) {
    Clear();
    PaintInBar(Item, BarEntry, C.Selected, C.Hot);
    EXPECT_EQ(RgbAt(BarEntry.Left, BarEntry.Top), C.TopLeft) << C.Name;
    EXPECT_EQ(RgbAt(BarEntry.Right - 1, BarEntry.Bottom - 1), C.BottomRight) << C.Name;
    // One pixel in from the corner the menu colour is back: the frame is one pixel thick, and
    // selection does not fill the entry.
    EXPECT_EQ(At(BarEntry.Left + 1, BarEntry.Top + 1), ColorToPixel(clMenu, 255)) << C.Name;
    EXPECT_TRUE(UntouchedOutside(BarEntry)) << C.Name;
    // The caption in the menu text colour, centred.
    const TPixelSet Text = Where(BarEntry, Rgb(clMenuText));
    ASSERT_GT(Text.size(), 10u) << C.Name;
    // The sets sort by X, so these are the leftmost and rightmost text columns. Their middle may
    // be 3 pixels off X = 40, since glyphs do not fill their cells evenly.
    const int32_t Left = Text.begin()->first, Right = Text.rbegin()->first;
    EXPECT_NEAR((Left + Right) / 2, (BarEntry.Left + BarEntry.Right) / 2, 3) << C.Name;
  }
}

TEST_F(ItemPaint, GlazeMenuBarEntriesAreYellowWhileHoveredAndBlueWhileOpen) {
  struct TCase {
    const char* Name;
    bool Selected, Hot;
    TQvPixel Face;
  };
  // Without Selected the Hot flag makes no difference. The two selected faces are written out as
  // numbers, so a change of the painter's constants shows up here.
  const TCase Cases[] = {
      {"plain", false, true, GlazeFacePixel},
      {"plain while tracking", false, false, GlazeFacePixel},
      {"hovered", true, true, 0xFFF8C751},
      {"open", true, false, 0xFF64A0FF},
  };
  TQvCustomItem* Item = NewItem<TQvGlazeItem>("&File");
  for (const TCase& C : Cases) {
    Clear();
    PaintInBar(Item, BarEntry, C.Selected, C.Hot);
    EXPECT_EQ(At(BarEntry.Left + 3, BarEntry.Top + 3), C.Face) << C.Name;
    // Points (30, 5) and (10, 15) lie on the top and left edges, away from the corners. They show
    // the frame colour while selected and the plain face otherwise.
    EXPECT_EQ(RgbAt(BarEntry.Left + 20, BarEntry.Top), C.Selected ? Rgb(GlazeFramePixel) : Rgb(C.Face)) << C.Name;
    EXPECT_EQ(RgbAt(BarEntry.Left, BarEntry.Top + 10), C.Selected ? Rgb(GlazeFramePixel) : Rgb(C.Face)) << C.Name;
    EXPECT_GT(Where(BarEntry, Rgb(clMenuText)).size(), 10u) << C.Name;
    EXPECT_TRUE(UntouchedOutside(BarEntry)) << C.Name;
  }
}

TEST_F(ItemPaint, SystemButtonsAreThePlatformsCaptionButtonsInsideTheirSquare) {
  const TRect R = Rect(100, 2, 122, 24);
  // Shrinking R gives (102, 4)-(120, 22); then the right edge moves to 121 and the bottom to 21,
  // which makes the button 19 wide and 17 high.
  const RECT Button{102, 4, 121, 21};  // shrunk by 2, then one right and one up
  struct TKind {
    TQvItemKind Kind;
    UINT Glyph;
  };
  struct TState {
    bool Selected, Hot;
    UINT Flags;
  };
  // Two looks, three buttons and four states make 24 paintings, each compared over the whole
  // bitmap.
  for (bool Glaze : {false, true})
    for (TKind K : {TKind{TQvItemKind::ikClose, DFCS_CAPTIONCLOSE}, TKind{TQvItemKind::ikRestore, DFCS_CAPTIONRESTORE},
                    TKind{TQvItemKind::ikMinimize, DFCS_CAPTIONMIN}})
      for (TState S : {TState{false, true, 0}, TState{false, false, 0}, TState{true, true, DFCS_FLAT},
                       TState{true, false, DFCS_PUSHED}}) {
        TQvCustomItem* Item = NewItem(Glaze, "");
        Item->SetKind(K.Kind);
        Clear();
        PaintInBar(Item, R, S.Selected, S.Hot);
        // The expected picture is built in a second bitmap with the same sentinel, so the
        // comparison also covers the area outside the square.
        TQvBitmap Expected;
        Expected.SetSize(Width, Height);
        Expected.Fill(Sentinel);
        Expected.FillRect(R, Glaze ? GlazeFacePixel : ColorToPixel(clMenu, 255));
        // DrawFrameControl takes a pointer to a rectangle it may change, so it gets a copy and
        // Button stays constant.
        RECT Box = Button;
        DrawFrameControl(Expected.DC(), &Box, DFC_CAPTION, 0x0010 | S.Flags | K.Glyph);
        // Has to follow the platform's drawing, whose border it replaces in the Glaze look.
        if (Glaze) Expected.FrameRect(Rect(102, 4, 121, 21), GlazeFramePixel);
        for (int32_t Y = 0; Y < Height; ++Y)
          for (int32_t X = 0; X < Width; ++X)
            ASSERT_EQ(RgbAt(X, Y), Rgb(Expected.Bits()[Y * Width + X]))
                << "glaze " << Glaze << ", kind " << static_cast<int>(K.Kind) << ", selected " << S.Selected << ", hot "
                << S.Hot << " at " << X << "," << Y;
      }
}

TEST_F(ItemPaint, TheSystemIconWithoutAFormPaintsOnlyItsBackground) {
  const TRect R = Rect(4, 2, 26, 24);
  struct TCase {
    const char* Name;
    bool Glaze, Selected, Hot;
    TQvPixel Face;
  };
  const TCase Cases[] = {
      {"default", false, false, true, ColorToPixel(clMenu, 255)},
      {"glaze", true, false, true, GlazeFacePixel},
      {"glaze hovered", true, true, true, GlazeHotPixel},
  };
  for (const TCase& C : Cases) {
    TQvCustomItem* Item = NewItem(C.Glaze, "");
    Item->SetKind(TQvItemKind::ikSysIcon);
    Clear();
    PaintInBar(Item, R, C.Selected, C.Hot);
    // The whole square is compared, corners included: here the Glaze look has neither rounding nor
    // outline, even while hovered.
    for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
      for (int32_t X = R.Left; X < R.Right; ++X) ASSERT_EQ(At(X, Y), C.Face) << C.Name << " " << X << "," << Y;
    EXPECT_TRUE(UntouchedOutside(R)) << C.Name;
  }
  // Selected in the default look, it is framed like a bar entry.
  TQvCustomItem* Item = NewItem("");
  Item->SetKind(TQvItemKind::ikSysIcon);
  Clear();
  PaintInBar(Item, R, true, false);
  // Selected without Hot is the open state, so the frame is sunken: shadow at the top left,
  // highlight at the bottom right.
  EXPECT_EQ(At(R.Left, R.Top), ColorToPixel(clBtnShadow, 255));
  EXPECT_EQ(At(R.Right - 1, R.Bottom - 1), ColorToPixel(clBtnHighlight, 255));
  EXPECT_EQ(At(R.Left + 1, R.Top + 1), ColorToPixel(clMenu, 255));
}

TEST_F(ItemPaint, TheSystemIconIsTheIconOfTheFormThatTheSkinnedFormHooks) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  // A shared system icon, which is not to be destroyed and so is not put into an owning handle.
  HICON Warning = LoadIconA(nullptr, IDI_WARNING);
  Form->SetIcon(Warning);
  auto* Skin = New<TQvCustomForm>(Form.get());
  Skin->SetMinimizeApplication(false);
  Skin->SetActive(true);
  // The item finds its icon by way of the skin's owner form, so the link must stand before
  // anything is painted.
  ASSERT_EQ(Skin->GetOwnerForm(), Form.get());
  const TRect R = Rect(4, 2, 26, 24);
  const int32_t CX = GetSystemMetrics(SM_CXSMICON), CY = GetSystemMetrics(SM_CYSMICON);
  struct TCase {
    const char* Name;
    bool Glaze;
    TPoint At;
    TQvPixel Face;
  };
  // R is 22 pixels wide and high. A 16-pixel square leaves (22 - 16) / 2 = 3 on each side and
  // starts at (7, 5); the default look starts one pixel in, at (5, 3).
  const TCase Cases[] = {
      {"default: inside the one-pixel frame", false, Point(R.Left + 1, R.Top + 1), ColorToPixel(clMenu, 255)},
      {"glaze: a 16-pixel square centred", true, Point(R.Left + 3, R.Top + 3), GlazeFacePixel},
  };
  for (const TCase& C : Cases) {
    TQvCustomItem* Item = NewItem(C.Glaze, "");
    Item->SetKind(TQvItemKind::ikSysIcon);
    Item->SetSysForm(Skin);
    Clear();
    PaintInBar(Item, R, false, true);
    TQvBitmap Expected;
    Expected.SetSize(Width, Height);
    Expected.Fill(Sentinel);
    Expected.FillRect(R, C.Face);
    // LR_COPYFROMRESOURCE loads the small size from the icon's resource where there is one,
    // instead of scaling the current image down, which would give other pixels. The copy belongs
    // to the test, and TIconHandle releases it.
    TIconHandle Copy(static_cast<HICON>(CopyImage(Warning, IMAGE_ICON, CX, CY, LR_COPYFROMRESOURCE)));
    ASSERT_TRUE(Copy);
    // With zero for width and height and no DI_DEFAULTSIZE, the icon is drawn at its own size,
    // which is the CX by CY of the copy.
    DrawIconEx(Expected.DC(), C.At.X, C.At.Y, Copy.Get(), 0, 0, 0, nullptr, DI_NORMAL);
    // IconPixels counts where the expected picture differs from the face; it shows that the icon
    // is visible at all, as two blank squares would also match.
    int Differences = 0, IconPixels = 0;
    for (int32_t Y = 0; Y < Height; ++Y)
      for (int32_t X = 0; X < Width; ++X) {
        const uint32_t Want = Rgb(Expected.Bits()[Y * Width + X]);
        if (RgbAt(X, Y) != Want) ++Differences;
        if (R.Contains(Point(X, Y)) && Want != Rgb(C.Face)) ++IconPixels;
      }
    EXPECT_EQ(Differences, 0) << C.Name;
    EXPECT_GT(IconPixels, 20) << C.Name;
    // The item stays under Owner until the fixture goes, while Form and the skin it owns end with
    // this test. The link is cut so that the item does not outlive the skin it points to.
    Item->SetSysForm(nullptr);
  }
}

TEST_F(ItemPaint, AGlazeItemInTheStandardStylePaintsExactlyLikeADefaultItem) {
  // Shared by all the items here, but just the case with image index 0 shows an image; the others
  // have -1, which stands for none.
  Root->SetImages(MakeImages(Owner.get()));
  struct TCase {
    const char* Name;
    std::string Caption;
    bool Bar, Selected, Hot, Checked, Enabled, Submenu;
    TShortCut ShortCut;
    int32_t ImageIndex;
    TQvItemKind Kind;
  };
  // Covers each branch of the painting once or more: popup rows, separator, check, image,
  // shortcut, arrow, bar states and the two special kinds.
  const TCase Cases[] = {
      {"popup", "New Child", false, false, true, false, true, false, 0, -1, TQvItemKind::ikNormal},
      {"popup selected", "New Child", false, true, false, false, true, false, 0, -1, TQvItemKind::ikNormal},
      {"separator", "-", false, false, true, false, true, false, 0, -1, TQvItemKind::ikNormal},
      {"checked", "Tile", false, false, true, true, true, false, 0, -1, TQvItemKind::ikNormal},
      {"image, disabled", "Open", false, false, true, false, false, false, 0, 0, TQvItemKind::ikNormal},
      {"shortcut, disabled, selected", "Close", false, true, false, false, false, false, scAlt | vkF(4), -1,
       TQvItemKind::ikNormal},
      {"submenu", "Window", false, true, false, false, true, true, 0, -1, TQvItemKind::ikNormal},
      {"bar", "&File", true, false, true, false, true, false, 0, -1, TQvItemKind::ikNormal},
      {"bar hovered", "&File", true, true, true, false, true, false, 0, -1, TQvItemKind::ikNormal},
      {"bar open", "&File", true, true, false, false, true, false, 0, -1, TQvItemKind::ikNormal},
      {"close button", "", true, true, true, false, true, false, 0, -1, TQvItemKind::ikClose},
      {"icon", "", true, true, false, false, true, false, 0, -1, TQvItemKind::ikSysIcon},
  };
  for (const TCase& C : Cases) {
    // Indexed by the bool Glaze: 0 holds the default item's pixels and 1 those of the Glaze item
    // in the standard style.
    std::vector<TQvPixel> Painted[2];
    for (bool Glaze : {false, true}) {
      TQvCustomItem* Item =
          Glaze ? NewItem<TQvGlazeItem>(C.Caption, TQvGlazeStyle::gslStandard) : NewItem<TQvCustomItem>(C.Caption);
      Item->SetChecked(C.Checked);
      Item->SetEnabled(C.Enabled);
      Item->SetShortCut(C.ShortCut);
      Item->SetImageIndex(C.ImageIndex);
      Item->SetKind(C.Kind);
      // A child of the plain class is enough in both looks, since it is there just to bring the
      // arrow.
      if (C.Submenu) {
        auto* Child = New<TQvCustomItem>(Owner.get());
        Item->Add(Child);
      }
      Clear();
      if (C.Bar)
        PaintInBar(Item, BarEntry, C.Selected, C.Hot);
      else
        Paint(Item, Row, C.Selected, C.Hot);
      Painted[Glaze] = Pixels();
    }
    // The vectors are compared inside EXPECT_TRUE, so a failure prints the name of the case and
    // not two lists of pixels.
    EXPECT_TRUE(Painted[0] == Painted[1]) << C.Name;
  }
  // And a Glaze item in its own style does not.
  TQvCustomItem* Glaze = NewItem<TQvGlazeItem>("New Child");
  // Shows that the comparison above can fail: the same item painted in its own style and then in
  // the standard one gives different pixels.
  Clear();
  Paint(Glaze, Row, false);
  const std::vector<TQvPixel> Own = Pixels();
  SetGlazeItemStyle(Glaze, TQvGlazeStyle::gslStandard);
  Clear();
  Paint(Glaze, Row, false);
  EXPECT_FALSE(Own == Pixels());
}

// A popup row's caption in Czech (Latin-2), Russian and Greek is the text
// that the platform's DrawTextW draws in the same font, colour and place,
// pixel for pixel; through the ANSI code page it would be question marks.
TEST_F(ItemPaint, CaptionsInOtherScriptsAreThePlatformsWideText) {
  struct TCase {
    const char* Name;
    const char* Caption;
    const wchar_t* Wide;
  };
  // Caption has the text in UTF-8 and Wide the same text in wide characters. A hex escape in a
  // literal runs on as long as hex digits follow, so a letter from a to f right after one would
  // become part of it.
  const TCase Cases[] = {
      {"Latin-2", "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD", L"\u017Dlu\u0165ou\u010Dk\u00FD"},
      {"Cyrillic", "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB", L"\u0424\u0430\u0439\u043B"},
      {"Greek", "\xCE\x91\xCF\x81\xCF\x87\xCE\xB5\xCE\xAF\xCE\xBF", L"\u0391\u03C1\u03C7\u03B5\u03AF\u03BF"},
  };
  // The platform's text on the row as the item paints it without a caption.
  auto PlatformText = [&](const wchar_t* Text) {
    Clear();
    // Paints the row's background and leaves the item's font in the bitmap, which is why the font
    // is taken from there just after this.
    Paint(NewItem(false, ""), Row, false);
    HDC DC = Bitmap.DC();
    const HGDIOBJ Old = SelectObject(DC, Bitmap.Font()->GetHandle());
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(clMenuText)));
    // The caption starts 26 pixels in, at X = 36, and is centred vertically over the full height
    // of the row.
    RECT T{Row.Left + 26, Row.Top, Row.Right, Row.Bottom};
    DrawTextW(DC, Text, -1, &T, DT_SINGLELINE | DT_VCENTER);
    // The bitmap's DC is used again by later paintings, so it gets its former font back.
    SelectObject(DC, Old);
    // GDI may hold drawing calls back in a batch; they must be finished before the pixels are read
    // directly from memory.
    GdiFlush();
    // Without alpha, as the platform's text drawing and the item's may leave different values in
    // that byte.
    std::vector<uint32_t> Rgbs;
    for (TQvPixel P : Pixels()) Rgbs.push_back(Rgb(P));
    return Rgbs;
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::vector<uint32_t> Expected = PlatformText(C.Wide);
    // The same number of question marks, which is what a loss of the characters would look like.
    const std::vector<uint32_t> Unknown = PlatformText(std::wstring(wcslen(C.Wide), L'?').c_str());
    Clear();
    Paint(NewItem(false, C.Caption), Row, false);
    std::vector<uint32_t> Drawn;
    for (TQvPixel P : Pixels()) Drawn.push_back(Rgb(P));
    EXPECT_GT(Where(Row, Rgb(clMenuText)).size(), 10u);
    EXPECT_EQ(Drawn, Expected);
    // Keeps the equality above meaningful: were the expected text itself drawn as question marks,
    // this would fail.
    EXPECT_NE(Drawn, Unknown);
  }
}

TEST_F(ItemPaint, EachLookSetsItsFont) {
  // Both looks paint into the same bitmap one after the other, so the second must replace the font
  // that the first left there.
  NewItem("Tile")->DrawItem(&Bitmap, PopupView.get(), Row, false, true);
  EXPECT_EQ(Bitmap.Font()->GetName(), "Tahome");
  EXPECT_EQ(Bitmap.Font()->GetSize(), 8);
  NewItem<TQvGlazeItem>("Tile")->DrawItem(&Bitmap, PopupView.get(), Row, false, true);
  // Dereferenced in the next lines, so the test stops here if the Glaze painting left it null.
  ASSERT_NE(MenuFont, nullptr);
  EXPECT_EQ(Bitmap.Font()->GetName(), MenuFont->GetName());
  EXPECT_EQ(Bitmap.Font()->GetHeight(), MenuFont->GetHeight());
}

}  // namespace
