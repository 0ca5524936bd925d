// The caption buttons as they reach the screen: pressed only while the left
// button holds them and the pointer is over them (real input), the roll-up
// button's triangle pointing down, or up while the window is rolled up, and
// the tray button's dot. Each button is compared with the platform's own
// button face at the button's rectangle and state, with the black shape laid
// over it where the frame's geometry puts it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "forms/QvForms.h"
#include "tests/forms/ScreenTestSupport.h"
#include "tests/forms/SkinnedWindow.h"

namespace {

using namespace screen_test;
using namespace skinned_window;
using screen_test::MoveTo;
using screen_test::Xdotool;
using enum TQvBorderIcon;
using enum TQvWindowState;

const char* const Title = "Caption Button Pixels";
const TRect Normal = Rect(200, 200, 600, 500);

// Where the buttons of a 400 pixels wide window lie with the default icons:
// close, a gap, maximize and minimize, a gap, roll-up and tray.
const TRect CloseButton = Rect(378, 6, 394, 20);
const TRect RollupButton = Rect(326, 6, 342, 20);
const TRect TrayButton = Rect(310, 6, 326, 20);

// The triangle of the roll-up button: in the button shrunk by 4 across and
// 5 down, one pixel up and left unless pressed, its point down (or up).
struct TTriangle {
  TRect G;
  bool PointsUp;
};
TTriangle RollupTriangle(const TRect& Button, bool Pressed, bool RolledUp) {
  TRect G = Button.Inflated(-4, -5);
  if (!Pressed) G = G.Translated(-1, -1);
  return TTriangle{G, RolledUp};
}
// The tray button's dot: the button shrunk by 5, two pixels lower, and one
// more down and right when pressed.
TRect TrayDot(const TRect& Button, bool Pressed) {
  TRect G = Button.Shrunk(5).Translated(0, 2);
  return Pressed ? G.Translated(1, 1) : G;
}

// The button as it should look, drawn at the origin of a bitmap of its size:
// the platform's caption or push-button face and the black shape on it.
std::vector<COLORREF> ButtonPicture(TQvBorderIcon Button, const TRect& R, bool Pressed, bool RolledUp) {
  TQvBitmap Picture;
  Picture.SetSize(R.Right - R.Left, R.Bottom - R.Top);
  HDC DC = Picture.DC();
  const TRect Local = R.MovedTo(TPoint{});
  RECT Box{Local.Left, Local.Top, Local.Right, Local.Bottom};
  const UINT State = Pressed ? DFCS_PUSHED : 0;
  if (Button == qbiClose) {
    DrawFrameControl(DC, &Box, DFC_CAPTION, DFCS_CAPTIONCLOSE | State);
  } else {
    DrawFrameControl(DC, &Box, DFC_BUTTON, DFCS_BUTTONPUSH | State);
    TPenHandle Pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    TBrushHandle Brush(CreateSolidBrush(RGB(0, 0, 0)));
    TSelectObject SelectPen(DC, Pen.Get());
    TSelectObject SelectBrush(DC, Brush.Get());
    if (Button == qbiRollup) {
      const TTriangle T = RollupTriangle(Local, Pressed, RolledUp);
      const int32_t Base = T.PointsUp ? T.G.Bottom : T.G.Top, Tip = T.PointsUp ? T.G.Top : T.G.Bottom;
      const POINT Corners[] = {{T.G.Left, Base}, {T.G.Right, Base}, {(T.G.Left + T.G.Right) / 2, Tip}};
      Polygon(DC, Corners, 3);
    } else {
      const TRect Dot = TrayDot(Local, Pressed);
      Ellipse(DC, Dot.Left, Dot.Top, Dot.Right, Dot.Bottom);
    }
  }
  GdiFlush();
  std::vector<COLORREF> Pixels;
  for (int32_t Y = 0; Y < Local.Bottom; ++Y)
    for (int32_t X = 0; X < Local.Right; ++X) Pixels.push_back(PixelToRGB(Picture.Bits()[Y * Picture.Width() + X]));
  return Pixels;
}

// Black pixels of a button picture (window-relative rectangle R) inside its
// face, away from the edges, which may hold black too.
struct TBlackShape {
  TRect Bounds;                // the smallest rectangle holding them; empty without any
  std::vector<int> RowCounts;  // per row of R
};
TBlackShape BlackShape(const std::vector<COLORREF>& Pixels, const TRect& R) {
  const int32_t W = R.Right - R.Left, H = R.Bottom - R.Top;
  TBlackShape Shape;
  Shape.RowCounts.assign(H, 0);
  std::optional<TRect> Bounds;
  for (int32_t Y = 2; Y < H - 2; ++Y)
    for (int32_t X = 2; X < W - 2; ++X)
      if (Pixels[Y * W + X] == RGB(0, 0, 0)) {
        ++Shape.RowCounts[Y];
        const TRect Pixel = Rect(R.Left + X, R.Top + Y, R.Left + X + 1, R.Top + Y + 1);
        if (!Bounds)
          Bounds = Pixel;
        else
          Bounds = Rect(std::min(Bounds->Left, Pixel.Left), std::min(Bounds->Top, Pixel.Top),
                        std::max(Bounds->Right, Pixel.Right), std::max(Bounds->Bottom, Pixel.Bottom));
      }
  Shape.Bounds = Bounds.value_or(TRect{});
  return Shape;
}

class CaptionButtonPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetCaption(Title);
    Form->SetBoundsRect(Normal);
    Skin = AttachSkin<TQvCustomForm>(Form);
    Form->Show();
    SetForegroundWindow(Form->Handle());
    ASSERT_TRUE(WaitUntilMapped(Title));
  }
  void TearDown() override {
    if (PointerHeld) Xdotool("mouseup 1");
    TObject::Free(Form);
    Application->ProcessMessages();
  }

  TRect OnScreen(const TRect& R) {
    const TRect B = WindowBounds(Form->Handle());
    return R.Translated(B.Left, B.Top);
  }
  // Pumps until the window-relative rectangle R shows Picture on the screen.
  bool Shows(const TRect& R, const std::vector<COLORREF>& Picture) {
    return PumpUntil([&] { return ScreenPixels(OnScreen(R)) == Picture; });
  }
  std::vector<COLORREF> OnScreenPixels(const TRect& R) { return ScreenPixels(OnScreen(R)); }
  bool PointerTo(int32_t X, int32_t Y) {
    const TRect B = WindowBounds(Form->Handle());
    return MoveTo(B.Left + X, B.Top + Y);
  }

  TForm* Form = nullptr;
  TQvCustomForm* Skin = nullptr;
  bool PointerHeld = false;
};

TEST_F(CaptionButtonPixels, AButtonLooksPressedOnlyWhileHeldWithThePointerOverIt) {
  struct TCase {
    const char* Name;
    TQvBorderIcon Button;
    TRect R;
    // Where the black shape on the face lies, released and pressed.
    std::optional<TRect> ShapeReleased, ShapePressed;
  };
  const auto TriangleBounds = [](bool Pressed) {
    const TRect G = RollupTriangle(RollupButton, Pressed, false).G;
    return Rect(G.Left, G.Top, G.Right + 1, G.Bottom + 1);  // its corners are on the outline
  };
  const TCase Cases[] = {
      {"close", qbiClose, CloseButton, std::nullopt, std::nullopt},
      {"roll-up", qbiRollup, RollupButton, TriangleBounds(false), TriangleBounds(true)},
      {"tray", qbiTray, TrayButton, TrayDot(TrayButton, false), TrayDot(TrayButton, true)},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_EQ(Skin->GetButtonRect(Case.Button), Case.R);
    const std::vector<COLORREF> Released = ButtonPicture(Case.Button, Case.R, false, false);
    const std::vector<COLORREF> Pressed = ButtonPicture(Case.Button, Case.R, true, false);
    ASSERT_NE(Released, Pressed);
    const int32_t X = (Case.R.Left + Case.R.Right) / 2, Y = (Case.R.Top + Case.R.Bottom) / 2;

    EXPECT_TRUE(Shows(Case.R, Released));
    if (Case.ShapeReleased) EXPECT_EQ(BlackShape(OnScreenPixels(Case.R), Case.R).Bounds, *Case.ShapeReleased);
    ASSERT_TRUE(PointerTo(X, Y));
    ASSERT_TRUE(Xdotool("mousedown 1"));
    PointerHeld = true;
    EXPECT_TRUE(Shows(Case.R, Pressed));
    if (Case.ShapePressed) EXPECT_EQ(BlackShape(OnScreenPixels(Case.R), Case.R).Bounds, *Case.ShapePressed);
    // Off the button, still held: released; back on it: pressed again.
    ASSERT_TRUE(PointerTo(200, 150));
    EXPECT_TRUE(Shows(Case.R, Released));
    ASSERT_TRUE(PointerTo(X, Y));
    EXPECT_TRUE(Shows(Case.R, Pressed));
    // Let go off the button: nothing happens.
    ASSERT_TRUE(PointerTo(200, 150));
    ASSERT_TRUE(Xdotool("mouseup 1"));
    PointerHeld = false;
    EXPECT_TRUE(PumpUntil([&] { return GetCapture() != Form->Handle(); }));
    EXPECT_TRUE(Shows(Case.R, Released));
    EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    EXPECT_EQ(WindowBounds(Form->Handle()), Normal);
  }
}

TEST_F(CaptionButtonPixels, TheRollupTrianglePointsDownAndUpWhileRolledUp) {
  const TTriangle Down = RollupTriangle(RollupButton, false, false);
  const int32_t BaseWidth = Down.G.Right - Down.G.Left + 1;
  // Rows of the button: the triangle's top and bottom rows.
  const int32_t Top = Down.G.Top - RollupButton.Top, Bottom = Down.G.Bottom - RollupButton.Top;
  struct TStep {
    const char* Name;
    void (TQvCustomForm::*Enter)();
    bool RolledUp;
    int TopRow, BottomRow;  // black pixels in those rows
  };
  const TStep Steps[] = {{"normal", nullptr, false, BaseWidth, 1},
                         {"rolled up", &TQvCustomForm::Rollup, true, 1, BaseWidth},
                         {"restored", &TQvCustomForm::Restore, false, BaseWidth, 1}};
  for (const TStep& Step : Steps) {
    SCOPED_TRACE(Step.Name);
    if (Step.Enter) (Skin->*Step.Enter)();
    ASSERT_EQ(Skin->GetButtonRect(qbiRollup), RollupButton);
    EXPECT_TRUE(Shows(RollupButton, ButtonPicture(qbiRollup, RollupButton, false, Step.RolledUp)));
    const TBlackShape Shape = BlackShape(OnScreenPixels(RollupButton), RollupButton);
    EXPECT_EQ(Shape.Bounds, Rect(Down.G.Left, Down.G.Top, Down.G.Right + 1, Down.G.Bottom + 1));
    EXPECT_EQ(Shape.RowCounts[Top], Step.TopRow);
    EXPECT_EQ(Shape.RowCounts[Bottom], Step.BottomRow);
  }
}

}  // namespace
