// What the frame does on a real window that the layout functions alone do not
// show: the maximum size holding on a resize drag and on maximize, the top
// border of a tool window, a double click on the system-menu icon, and a
// translucent window over what was on the screen behind it.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Color.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "tests/forms/ScreenTestSupport.h"
#include "tests/forms/SkinnedWindow.h"

namespace {

using namespace screen_test;
using namespace skinned_window;
using screen_test::MoveTo;
using screen_test::Xdotool;
using enum TQvWindowState;

// Keeps the sizes the window was asked to take, before the skin's clamp.
class TSizeAskedSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  std::vector<TSize> AskedSizes;

 protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_WINDOWPOSCHANGING)
      if (const auto* Pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam); !(Pos->flags & SWP_NOSIZE))
        AskedSizes.push_back(TSize{Pos->cx, Pos->cy});
    TQvCustomForm::Dispatch(Message);
  }
};

class FrameBehaviour : public ::testing::Test {
 protected:
  void TearDown() override {
    if (PointerHeld) Xdotool("mouseup 1");
    TObject::Free(Form);
    Application->ProcessMessages();
  }

  void Make(const std::string& Title, const TRect& Place, const std::function<void(TSizeAskedSkin*)>& Configure = {}) {
    if (Form) TObject::Free(Form);
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetCaption(Title);
    Form->SetBoundsRect(Place);
    Form->SetColor(FormColor);
    Skin = AttachSkin<TSizeAskedSkin>(Form, Configure);
    Form->Show();
    SetForegroundWindow(Form->Handle());
    ASSERT_TRUE(WaitUntilMapped(Title));
  }

  HWND Wnd() const { return Form->Handle(); }
  TRect Bounds() const { return WindowBounds(Wnd()); }

  // Presses the left button at a window-relative point and waits until the
  // frame has taken the mouse.
  void PressAt(int32_t X, int32_t Y) {
    const TRect B = Bounds();
    ASSERT_TRUE(MoveTo(B.Left + X, B.Top + Y));
    ASSERT_TRUE(Xdotool("mousedown 1"));
    PointerHeld = true;
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == Wnd(); }));
  }
  void Release() {
    ASSERT_TRUE(Xdotool("mouseup 1"));
    PointerHeld = false;
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() != Wnd(); }));
  }
  // Moves the held pointer to a screen point and waits for the bounds the
  // window should then have; the answer is the bounds it has.
  TRect DragTo(int32_t X, int32_t Y, const TRect& Expected) {
    EXPECT_TRUE(MoveTo(X, Y));
    PumpUntil([&] { return Bounds() == Expected; });
    return Bounds();
  }

  TForm* Form = nullptr;
  TSizeAskedSkin* Skin = nullptr;
  TColor FormColor = clBtnFace;
  bool PointerHeld = false;
};

TEST_F(FrameBehaviour, TheMaximumSizeHoldsOnAResizeDragAndOnMaximize) {
  Make("Maximum Size", Rect(200, 200, 450, 400), [](TSizeAskedSkin* S) {
    S->GetConstraints()->SetMaxWidth(300);
    S->GetConstraints()->SetMaxHeight(250);
  });
  // The bottom-right corner dragged 200 pixels right and down: the window
  // stops at 300 × 250.
  PressAt(248, 198);
  EXPECT_EQ(DragTo(648, 598, Rect(200, 200, 500, 450)), Rect(200, 200, 500, 450));
  Release();

  // Maximize still asks for the work area with the borders outside it, and
  // the clamp keeps the window at its largest size, at the work area's corner.
  RECT Work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
  Skin->AskedSizes.clear();
  Skin->Maximize();
  ASSERT_FALSE(Skin->AskedSizes.empty());
  EXPECT_EQ(Skin->AskedSizes.front().cx, Work.right - Work.left + 8);
  EXPECT_EQ(Skin->AskedSizes.front().cy, Work.bottom - Work.top + 8);
  EXPECT_EQ(Skin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Bounds(), Rect(Work.left - 4, Work.top - 4, Work.left - 4 + 300, Work.top - 4 + 250));
  Skin->Restore();
  EXPECT_EQ(Bounds(), Rect(200, 200, 500, 450));
}

TEST_F(FrameBehaviour, AToolWindowResizesByItsTopBorder) {
  Make("Tool Window Top", Rect(200, 300, 600, 500),
       [](TSizeAskedSkin* S) { S->SetBorderStyle(TQvBorderStyle::qbsToolWindow); });
  // Its small caption starts below the top border, as the standard one does.
  const int32_t Border = GetSystemMetrics(SM_CYFRAME);
  const int32_t ClientTop = Border + GetSystemMetrics(SM_CYSMCAPTION);
  ASSERT_EQ(Skin->GetClientArea().Top, ClientTop);
  struct TCase {
    int32_t X, Y;
    LRESULT Expected;
  };
  const TCase Cases[] = {
      {200, 0, HTTOP},    {200, Border - 1, HTTOP}, {200, Border, HTCAPTION},  {200, ClientTop - 1, HTCAPTION},
      {10, 1, HTTOPLEFT}, {390, 1, HTTOPRIGHT},     {200, ClientTop, HTCLIENT}};
  const TRect B = Bounds();
  for (const TCase& Case : Cases)
    EXPECT_EQ(SendMessageA(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(B.Left + Case.X, B.Top + Case.Y)), Case.Expected)
        << Case.X << ", " << Case.Y;

  // Dragged up by its top border it grows upwards; the bottom stays.
  PressAt(200, 1);
  EXPECT_EQ(DragTo(400, 251, Rect(200, 250, 600, 500)), Rect(200, 250, 600, 500));
  Release();
}

TEST_F(FrameBehaviour, ADoubleClickOnTheSystemMenuIconClosesTheForm) {
  Make("System Menu Icon", Rect(200, 200, 600, 500));
  int Closes = 0;
  Form->SetOnClose([&](TObject*, TCloseAction&) { ++Closes; });
  const TRect Icon = Skin->GetButtonRect(TQvBorderIcon::qbiSystemMenu);
  ASSERT_EQ(Icon, Rect(4, 4, 22, 22));
  // What the system sends for the second click of a double click there. A
  // real first click would open the system menu, whose loop is no part of
  // this.
  const TRect B = Bounds();
  PostMessageA(Wnd(), WM_NCLBUTTONDBLCLK, HTMINBUTTON, MAKELPARAM(B.Left + 13, B.Top + 13));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(Wnd()); }));
  // OnClose chose nothing, so the form's own close asked it again and hid it.
  EXPECT_EQ(Closes, 2);
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
}

TEST_F(FrameBehaviour, ATranslucentFormShowsTheScreenBehindItsOwnPlace) {
  const COLORREF Behind = RGB(200, 40, 90);
  TBackdrop Under(Behind, RECT{250, 250, 750, 650});
  const TRect Place = Rect(300, 300, 620, 520);
  const uint8_t Alpha = 100;
  FormColor = RGBColor(20, 200, 120);
  auto Over = [&](TColor Color) { return PixelToRGB(BlendPixel(ColorToPixel(Color, Alpha), RGBToPixel(Behind))); };
  const COLORREF Client = Over(FormColor), Face = Over(clBtnFace);
  ASSERT_NE(Client, Behind);
  // A movable window keeps the whole screen, a fixed one its own rectangle.
  for (bool CanMove : {true, false}) {
    SCOPED_TRACE(CanMove ? "movable" : "fixed");
    // What the window will capture: the backdrop alone, not the window
    // before; and elsewhere on the screen, where the window's pixels taken
    // without its position would come from, something else.
    if (Form) {
      TObject::Free(Form);
      Form = nullptr;
    }
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(Place.Left + 10, Place.Top + 30) == Behind; }));
    ASSERT_NE(ScreenPixel(10, 30), Behind);
    Make(CanMove ? "Translucent Movable" : "Translucent Fixed", Place, [&](TSizeAskedSkin* S) {
      S->SetCanMove(CanMove);
      S->SetBlend(true);
      S->SetBlendValue(Alpha);
    });
    const TRect C = Skin->GetClientArea();
    const TRect B = Bounds();
    struct TSample {
      int32_t X, Y;
      COLORREF Expected;
    };
    // Client corners and middle; the face-coloured frame bands inside the
    // raised edge, left and bottom.
    const TSample Samples[] = {{C.Left, C.Top, Client},
                               {150, 100, Client},
                               {C.Right - 1, C.Bottom - 1, Client},
                               {2, 100, Face},
                               {150, B.Bottom - B.Top - 3, Face}};
    auto Shown = [&] {
      for (const TSample& P : Samples)
        if (ScreenPixel(B.Left + P.X, B.Top + P.Y) != P.Expected) return false;
      return true;
    };
    PumpUntil(Shown);
    for (const TSample& P : Samples)
      EXPECT_EQ(ScreenPixel(B.Left + P.X, B.Top + P.Y), P.Expected) << P.X << ", " << P.Y;
  }
}

}  // namespace
