// The Glaze skinned form on real windows: active and laid out from the
// moment it is placed on a form, its fixed-size frame as the system sees it
// (client rectangle, hit tests), its outline, bevel and button rings on the
// screen, a pressed button's sunken ring under real input, a switch back to
// the default look, and what a form description holds of it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Reader.h"
#include "classlib/Writer.h"
#include "forms/QvForms.h"
#include "render/QvFrameBitmap.h"
#include "render/QvGlazeForms.h"
#include "tests/forms/ScreenTestSupport.h"
#include "tests/forms/SkinnedWindow.h"

namespace {

using namespace screen_test;
using namespace skinned_window;
using screen_test::MoveTo;
using screen_test::Xdotool;
using enum TQvBorderIcon;
using enum TQvBorderStyle;
using enum TQvGlazeStyle;
using enum TQvWindowState;

// Counts the size changes the component sees.
class TCountingGlaze : public TQvGlazeForm {
 public:
  using TQvGlazeForm::TQvGlazeForm;
  int SizeChanges = 0;

 protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_WINDOWPOSCHANGING && !(reinterpret_cast<WINDOWPOS*>(Message.LParam)->flags & SWP_NOSIZE))
      ++SizeChanges;
    TQvGlazeForm::Dispatch(Message);
  }
};

const TQvPixel Blue = GlazeFramePixel;
TQvPixel Face() { return RGBToPixel(GetSysColor(COLOR_BTNFACE)); }

// What a window-relative pixel should show, and why.
struct TPixelCase {
  const char* What;
  int32_t X, Y;
  TQvPixel Expected;
};

// The outline and the raised (or sunken) ring of a caption button at R.
std::vector<TPixelCase> ButtonRing(const TRect& R, bool Pressed) {
  const TQvPixel Light = LightenPixel(clBtnFacePixel, 35), Dark = DarkenPixel(clBtnFacePixel, 35);
  const TQvPixel TopLeft = Pressed ? Dark : Light, BottomRight = Pressed ? Light : Dark;
  const int32_t MidX = (R.Left + R.Right) / 2, MidY = (R.Top + R.Bottom) / 2;
  return {{"outline, top left", R.Left, R.Top, Blue},       {"outline, top", MidX, R.Top, Blue},
          {"outline, top right", R.Right - 1, R.Top, Blue}, {"outline, left", R.Left, MidY, Blue},
          {"outline, right", R.Right - 1, MidY, Blue},      {"outline, bottom left", R.Left, R.Bottom - 1, Blue},
          {"outline, bottom", MidX, R.Bottom - 1, Blue},    {"ring, top", MidX, R.Top + 1, TopLeft},
          {"ring, left", R.Left + 1, MidY, TopLeft},        {"ring, bottom", MidX, R.Bottom - 2, BottomRight},
          {"ring, right", R.Right - 2, MidY, BottomRight}};
}

class GlazeForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterQvGlazeFormClasses(); }
  void TearDown() override {
    if (PointerHeld) Xdotool("mouseup 1");
    TObject::Free(Form);
    Application->ProcessMessages();
  }

  // A Glaze form configured before it is loaded, as a form description would.
  TCountingGlaze* MakeForm(const char* Title, TRect Bounds, TQvBorderStyle Style = qbsStandard) {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetCaption(Title);
    Form->SetBoundsRect(Bounds);
    auto* Skin = AttachSkin<TCountingGlaze>(Form, [&](TCountingGlaze* S) { S->SetBorderStyle(Style); });
    Form->Show();
    SetForegroundWindow(Form->Handle());
    Application->ProcessMessages();
    return Skin;
  }
  TQvPixel WindowPixel(int32_t X, int32_t Y) {
    const TRect B = WindowBounds(Form->Handle());
    return RGBToPixel(ScreenPixel(B.Left + X, B.Top + Y));
  }
  // Pumps until every case shows on the screen, then reports each that does not.
  void ExpectOnScreen(const std::vector<TPixelCase>& Cases) {
    PumpUntil([&] {
      for (const TPixelCase& C : Cases)
        if (WindowPixel(C.X, C.Y) != C.Expected) return false;
      return true;
    });
    for (const TPixelCase& C : Cases)
      EXPECT_EQ(WindowPixel(C.X, C.Y), C.Expected) << C.What << " at " << C.X << ", " << C.Y;
  }
  bool PointerTo(int32_t X, int32_t Y) {
    const TRect B = WindowBounds(Form->Handle());
    return MoveTo(B.Left + X, B.Top + Y);
  }

  TForm* Form = nullptr;
  bool PointerHeld = false;
};

TEST_F(GlazeForm, ConstructionDressesTheFormAtOnceWithTheGlazeDefaults) {
  struct TCase {
    const char* Name;
    TFormStyle Style;
    TQvBorderIcons Icons;
  };
  // The frame of the MDI child is its own; only the frame form is shown.
  TForm* Frame = TCustomForm::CreateNew<TForm>(Application);
  Frame->SetFormStyle(fsMDIForm);
  Frame->SetBoundsRect(Rect(300, 100, 900, 600));
  Frame->Show();
  const TCase Cases[] = {
      {"top-level form", fsNormal, {qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup, qbiTray}},
      {"MDI child", fsMDIChild, {qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TForm* Owner = TCustomForm::CreateNew<TForm>(Case.Style == fsMDIChild ? static_cast<TComponent*>(Frame)
                                                                          : static_cast<TComponent*>(Application));
    Owner->SetFormStyle(Case.Style);
    Owner->SetBoundsRect(Rect(20, 30, 420, 330));
    Owner->Show();
    Application->ProcessMessages();
    ASSERT_TRUE(Owner->HandleAllocated());
    // Placed on a form whose window exists, the frame is taken over before
    // anything else happens: nothing loads it.
    auto* Skin = New<TQvGlazeForm>(Owner);
    EXPECT_TRUE(Skin->GetActive());
    EXPECT_EQ(Skin->GetOwnerForm(), Owner);
    EXPECT_EQ(ClientInWindow(Owner->Handle()), Rect(4, 22, 396, 296));
    EXPECT_EQ(Skin->GetStyle(), gslExperimental);
    EXPECT_EQ(Skin->GetSysMenuStyle(), gslExperimental);
    EXPECT_FALSE(Skin->GetBlend());
    EXPECT_EQ(Skin->GetBlendValue(), 150);
    EXPECT_TRUE(Skin->GetCanResize());
    EXPECT_TRUE(Skin->GetCanMove());
    EXPECT_TRUE(Skin->GetMagnetic());
    // An MDI child's snapping reach is no shorter than a top-level form's.
    EXPECT_EQ(Skin->GetMagneticValue(), 20);
    EXPECT_EQ(Skin->GetBorderIcons(), Case.Icons);
    EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
    TObject::Free(Owner);
    Application->ProcessMessages();
  }
  TObject::Free(Frame);
}

TEST_F(GlazeForm, StandardFrameGeometryAsTheSystemSeesIt) {
  TCountingGlaze* Skin = MakeForm("Glaze Geometry", Bounds(120, 140, 400, 300));
  const HWND Wnd = Form->Handle();
  EXPECT_EQ(Skin->GetClientArea(), Rect(4, 22, 396, 296));
  EXPECT_EQ(ClientInWindow(Wnd), Rect(4, 22, 396, 296));
  EXPECT_EQ(Skin->GetCaptionBand(), Rect(4, 4, 396, 21));
  struct TCase {
    TQvBorderIcon Button;
    TRect R;
    LRESULT Hit;
  };
  const TCase Cases[] = {
      {qbiSystemMenu, Rect(4, 4, 21, 21), HTMINBUTTON},  {qbiClose, Rect(377, 5, 395, 20), HTCLOSE},
      {qbiMaximize, Rect(357, 5, 375, 20), HTMAXBUTTON}, {qbiMinimize, Rect(339, 5, 357, 20), HTMINBUTTON},
      {qbiRollup, Rect(319, 5, 337, 20), HTMINBUTTON},   {qbiTray, Rect(301, 5, 319, 20), HTMINBUTTON},
  };
  const TRect Window = WindowBounds(Wnd);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(TEnumNames<TQvBorderIcon>::Names()[static_cast<int>(Case.Button)]);
    EXPECT_EQ(Skin->GetButtonRect(Case.Button), Case.R);
    // Both corners of the rectangle hit the button; the default look's
    // buttons would start a pixel further right and down.
    for (TPoint P : {Point(Case.R.Left, Case.R.Top), Point(Case.R.Right - 1, Case.R.Bottom - 1)})
      EXPECT_EQ(SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(Window.Left + P.X, Window.Top + P.Y)), Case.Hit);
  }
  EXPECT_EQ(Skin->GetButtonRect(qbiHelp), TRect{});
}

TEST_F(GlazeForm, OutlineBevelAndButtonRingsOnTheScreen) {
  TCountingGlaze* Skin = MakeForm("Glaze Pixels", Bounds(120, 140, 400, 300));
  ASSERT_TRUE(WaitUntilMapped("Glaze Pixels"));
  const TQvPixel F = Face();
  std::vector<TPixelCase> Cases = {
      // The outline all round.
      {"outline, top left", 0, 0, Blue},
      {"outline, top", 200, 0, Blue},
      {"outline, top right", 399, 0, Blue},
      {"outline, left", 0, 150, Blue},
      {"outline, right", 399, 150, Blue},
      {"outline, bottom left", 0, 299, Blue},
      {"outline, bottom", 200, 299, Blue},
      {"outline, bottom right", 399, 299, Blue},
      // Two raised rings: the outer lightened and darkened by 34, the inner by 17.
      {"outer bevel, top", 200, 1, LightenPixel(F, 34)},
      {"outer bevel, left", 1, 150, LightenPixel(F, 34)},
      {"outer bevel, bottom", 200, 298, DarkenPixel(F, 34)},
      {"outer bevel, right", 398, 150, DarkenPixel(F, 34)},
      {"inner bevel, top", 200, 2, LightenPixel(F, 17)},
      {"inner bevel, left", 2, 150, LightenPixel(F, 17)},
      {"inner bevel, bottom", 200, 297, DarkenPixel(F, 17)},
      {"inner bevel, right", 397, 150, DarkenPixel(F, 17)},
      // One face row or column, and the face row under the caption.
      {"face above the caption", 200, 3, F},
      {"face, left", 3, 150, F},
      {"face, right", 396, 150, F},
      {"face, bottom", 200, 296, F},
      {"face under the caption", 200, 21, F},
  };
  struct TButton {
    const char* Name;
    TQvBorderIcon Button;
    TRect R;
  };
  const TButton Buttons[] = {{"close", qbiClose, Rect(377, 5, 395, 20)},
                             {"maximize", qbiMaximize, Rect(357, 5, 375, 20)},
                             {"minimize", qbiMinimize, Rect(339, 5, 357, 20)},
                             {"roll-up", qbiRollup, Rect(319, 5, 337, 20)},
                             {"tray", qbiTray, Rect(301, 5, 319, 20)}};
  for (const TButton& B : Buttons) {
    ASSERT_EQ(Skin->GetButtonRect(B.Button), B.R) << B.Name;
    for (TPixelCase C : ButtonRing(B.R, false)) Cases.push_back(C);
  }
  ExpectOnScreen(Cases);
  // The caption band runs from row 4 to row 20, and the icon in it is not
  // outlined: its square's right column shows the caption.
  EXPECT_NE(WindowPixel(250, 4), F);
  EXPECT_NE(WindowPixel(250, 20), F);
  EXPECT_NE(WindowPixel(20, 12), Blue);
  EXPECT_EQ(WindowPixel(20, 12), WindowPixel(22, 12));
}

TEST_F(GlazeForm, ToolWindowHasTheSmallCaptionAndOnlyTheCloseButton) {
  TCountingGlaze* Skin = MakeForm("Glaze Tool", Bounds(120, 140, 200, 100), qbsToolWindow);
  ASSERT_TRUE(WaitUntilMapped("Glaze Tool"));
  EXPECT_EQ(ClientInWindow(Form->Handle()), Rect(3, 18, 197, 97));
  EXPECT_EQ(Skin->GetButtonRect(qbiClose), Rect(182, 4, 196, 16));
  for (TQvBorderIcon B : {qbiMaximize, qbiMinimize, qbiRollup, qbiTray, qbiHelp})
    EXPECT_EQ(Skin->GetButtonRect(B), TRect{}) << static_cast<int>(B);
  const TQvPixel F = Face();
  std::vector<TPixelCase> Cases = {{"outline, top left", 0, 0, Blue},
                                   {"outline, bottom right", 199, 99, Blue},
                                   {"outer bevel, left", 1, 50, LightenPixel(F, 34)},
                                   {"inner bevel, bottom", 100, 97, DarkenPixel(F, 17)},
                                   {"face under the caption", 100, 17, F}};
  for (TPixelCase C : ButtonRing(Rect(182, 4, 196, 16), false)) Cases.push_back(C);
  ExpectOnScreen(Cases);
  // Left of close there is only the caption, no outline of a button.
  EXPECT_NE(WindowPixel(163, 4), Blue);
  EXPECT_NE(WindowPixel(180, 10), Blue);
}

struct TTitleCase {
  const char* Name;
  TQvBorderStyle Style;
  int32_t Width;
  int32_t Reserve;  // what the title leaves free up to the frame's right edge
};

// A title too long for its window is shortened so that it stops where the
// look's reserve for the buttons begins: from there to the right edge the
// caption is the same as with no title at all.
TEST_F(GlazeForm, ALongTitleStopsShortOfTheCaptionButtons) {
  const TTitleCase Cases[] = {
      {"standard", qbsStandard, 300, 126},
      {"tool window", qbsToolWindow, 200, 36},
  };
  const std::string Long(80, 'M');
  for (const TTitleCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TCountingGlaze* Skin = MakeForm("", Bounds(120, 140, Case.Width, 120), Case.Style);
    ASSERT_TRUE(PumpUntil([&] { return Skin->FormActive(); }));
    const TRect Band = Skin->GetCaptionBand();
    const TRect B = WindowBounds(Form->Handle());
    // The title's first letters, and the caption from the reserve on.
    auto TitleStart = [&] {
      return ScreenPixels(Rect(B.Left + Band.Left, B.Top + Band.Top, B.Left + Band.Left + 60, B.Top + Band.Bottom));
    };
    auto Reserved = [&] {
      return ScreenPixels(
          Rect(B.Left + Case.Width - Case.Reserve, B.Top + Band.Top, B.Left + Band.Right, B.Top + Band.Bottom));
    };
    std::vector<COLORREF> Untitled, Start;
    ASSERT_TRUE(PumpUntil([&] {
      Untitled = Reserved();
      Start = TitleStart();
      return Untitled == Reserved() && Start == TitleStart();
    }));
    Form->SetCaption(Long);
    ASSERT_TRUE(PumpUntil([&] { return TitleStart() != Start; }));
    EXPECT_TRUE(PumpUntil([&] { return Reserved() == Untitled; }));
    EXPECT_EQ(Reserved(), Untitled);
    TObject::Free(Form);
    Form = nullptr;
    Application->ProcessMessages();
  }
}

TEST_F(GlazeForm, APressedButtonShowsASunkenRingInsideItsOutline) {
  TCountingGlaze* Skin = MakeForm("Glaze Pressed", Bounds(200, 200, 400, 300));
  ASSERT_TRUE(WaitUntilMapped("Glaze Pressed"));
  for (TQvBorderIcon Button : {qbiClose, qbiRollup}) {
    const TRect R = Skin->GetButtonRect(Button);
    SCOPED_TRACE(static_cast<int>(Button));
    ExpectOnScreen(ButtonRing(R, false));
    ASSERT_TRUE(PointerTo((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    ASSERT_TRUE(Xdotool("mousedown 1"));
    PointerHeld = true;
    ExpectOnScreen(ButtonRing(R, true));
    // Held but off the button: raised again; back on it: sunken.
    ASSERT_TRUE(PointerTo(200, 150));
    ExpectOnScreen(ButtonRing(R, false));
    ASSERT_TRUE(PointerTo((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    ExpectOnScreen(ButtonRing(R, true));
    // Let go off the button: nothing happens, the ring is raised.
    ASSERT_TRUE(PointerTo(200, 150));
    ASSERT_TRUE(Xdotool("mouseup 1"));
    PointerHeld = false;
    ExpectOnScreen(ButtonRing(R, false));
    EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  }
}

TEST_F(GlazeForm, SwitchingToTheDefaultLookShowsAtTheNextMeasureAndPaint) {
  TCountingGlaze* Skin = MakeForm("Glaze Switch", Bounds(120, 140, 400, 300));
  ASSERT_TRUE(WaitUntilMapped("Glaze Switch"));
  ExpectOnScreen({{"outline", 0, 0, Blue}});
  const int Before = Skin->SizeChanges;
  Skin->SetStyle(gslStandard);
  Application->ProcessMessages();
  // The setter neither measures nor paints the frame.
  EXPECT_EQ(Skin->SizeChanges, Before);
  EXPECT_EQ(ClientInWindow(Form->Handle()), Rect(4, 22, 396, 296));
  EXPECT_EQ(WindowPixel(0, 0), Blue);
  // The layout itself follows at once: the default look's.
  const TQvFrameMetrics M{
      GetSystemMetrics(SM_CXFRAME),     GetSystemMetrics(SM_CYFRAME),  GetSystemMetrics(SM_CYCAPTION),
      GetSystemMetrics(SM_CYSMCAPTION), GetSystemMetrics(SM_CXSIZE),   GetSystemMetrics(SM_CYSIZE),
      GetSystemMetrics(SM_CXSMSIZE),    GetSystemMetrics(SM_CYSMSIZE), GetSystemMetrics(SM_CXMINIMIZED)};
  TQvFrameLayoutState State;
  State.BorderIcons = Skin->GetBorderIcons();
  State.FrameWidth = 400;
  State.FrameHeight = 300;
  const TRect Default = GetClientArea(State, M);
  ASSERT_NE(Default, Rect(4, 22, 396, 296));
  EXPECT_EQ(Skin->GetClientArea(), Default);
  EXPECT_EQ(Skin->GetButtonRect(qbiClose), GetButtonRect(qbiClose, State, M));
  // A measure and a paint bring the default frame: the system's raised edge.
  Skin->RefreshFrame();
  Skin->RedrawFrame();
  EXPECT_EQ(ClientInWindow(Form->Handle()), Default);
  ExpectOnScreen({{"raised edge", 0, 0, RGBToPixel(GetSysColor(COLOR_3DLIGHT))}});
  // And back.
  Skin->SetStyle(gslExperimental);
  Skin->RefreshFrame();
  Skin->RedrawFrame();
  EXPECT_EQ(ClientInWindow(Form->Handle()), Rect(4, 22, 396, 296));
  ExpectOnScreen({{"outline", 0, 0, Blue}});
}

TEST_F(GlazeForm, VersionIsFixedAndNeverWrittenWhileTheLooksRoundTrip) {
  Form = TCustomForm::CreateNew<TForm>(Application);
  ReadComponentText(Form,
                    "object GlazeDescribed: TForm\n"
                    "  Caption = 'Glaze Described'\n"
                    "  object QvGlazeForm1: TQvGlazeForm\n"
                    "    Active = True\n"
                    "    Style = gslStandard\n"
                    "    SysMenuStyle = gslStandard\n"
                    "    WindowState = qwsNormal\n"
                    "  end\n"
                    "end\n");
  ASSERT_EQ(Form->ComponentCount(), 1);
  auto* Skin = dynamic_cast<TQvGlazeForm*>(Form->Components(0));
  ASSERT_NE(Skin, nullptr);
  EXPECT_EQ(Skin->GetOwnerForm(), Form);
  EXPECT_EQ(Skin->GetStyle(), gslStandard);
  EXPECT_EQ(Skin->GetSysMenuStyle(), gslStandard);
  EXPECT_EQ(Skin->GetVersion(), "2.1");
  Skin->SetVersion("3.0");
  EXPECT_EQ(Skin->GetVersion(), "2.1");
  Skin->SetStyle(gslExperimental);
  const std::string Written = WriteComponentText(Form);
  EXPECT_EQ(Written.find("Version"), std::string::npos) << Written;
  for (const char* Line : {"object QvGlazeForm1: TQvGlazeForm", "Style = gslExperimental", "SysMenuStyle = gslStandard",
                           "WindowState = qwsNormal"})
    EXPECT_NE(Written.find(Line), std::string::npos) << Line << "\n" << Written;
  // A description naming the version is still read; the text it gives is
  // ignored.
  TObject::Free(Form);
  Form = TCustomForm::CreateNew<TForm>(Application);
  ReadComponentText(Form,
                    "object GlazeDescribed: TForm\n"
                    "  object QvGlazeForm1: TQvGlazeForm\n"
                    "    Version = '1.0'\n"
                    "  end\n"
                    "end\n");
  ASSERT_EQ(Form->ComponentCount(), 1);
  EXPECT_EQ(dynamic_cast<TQvGlazeForm*>(Form->Components(0))->GetVersion(), "2.1");
}

}  // namespace
