// What a skinned form laid out at a DPI shows to the system and on the
// screen, for the tests of frames at 144 DPI: the rectangles the system
// holds, the hit-test answers at the buttons, the buttons' edges and the
// title in the screen's pixels.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "graphics/QvDpiScale.h"
#include "render/QvFrameBitmap.h"
#include "render/QvGlazeForms.h"
#include "tests/forms/ScreenTestSupport.h"
#include "tests/forms/SkinnedWindow.h"

namespace frame_dpi {

using enum TQvBorderIcon;

inline constexpr TQvBorderIcon AllButtons[] = {qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize,
                                               qbiHelp,  qbiRollup,     qbiTray};

// A new form with a TSkin, shown active and mapped on the display; Form
// holds it for the caller to free.
template <class TSkin>
TSkin* ShowSkinnedForm(TForm*& Form, const char* Title, const TRect& R) {
  Form = TCustomForm::CreateNew<TForm>(Application);
  Form->SetCaption(Title);
  Form->SetBoundsRect(R);
  auto* Skin = skinned_window::AttachSkin<TSkin>(Form);
  Form->Show();
  SetForegroundWindow(Form->Handle());
  Application->ProcessMessages();
  EXPECT_TRUE(skinned_window::WaitUntilMapped(Title));
  EXPECT_TRUE(screen_test::PumpUntil([&] { return Skin->FormActive(); }));
  return Skin;
}

// A test of one skinned form (of either look) at a time, freed after it.
class TOneSkinnedForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterQvGlazeFormClasses(); }
  void TearDown() override {
    TObject::Free(Form);
    Application->ProcessMessages();
  }
  template <class TSkin>
  TSkin* MakeForm(const char* Title, const TRect& R) {
    return ShowSkinnedForm<TSkin>(Form, Title, R);
  }

  TForm* Form = nullptr;
};

// Everything a form's frame lays out, and where the system has it.
struct TFrameSeen {
  int32_t Dpi = 0;
  TRect Window;
  TRect SystemClient;
  TRect Client;
  TRect Band;
  TQvButtonRects Buttons;
  friend bool operator==(const TFrameSeen&, const TFrameSeen&) = default;
};

inline TFrameSeen FrameSeen(TQvCustomForm* Skin) {
  const HWND Wnd = Skin->GetOwnerHandle();
  TFrameSeen S;
  S.Dpi = Skin->Dpi();
  S.Window = skinned_window::WindowBounds(Wnd);
  S.SystemClient = skinned_window::ClientInWindow(Wnd);
  S.Client = Skin->GetClientArea();
  S.Band = Skin->GetCaptionBand();
  for (TQvBorderIcon B : AllButtons) S.Buttons[B] = Skin->GetButtonRect(B);
  return S;
}

inline LRESULT HitCodeOf(TQvBorderIcon Button) {
  switch (Button) {
    case qbiClose: return HTCLOSE;
    case qbiMaximize: return HTMAXBUTTON;
    case qbiHelp: return HTHELP;
    default: return HTMINBUTTON;
  }
}

// The system asks the frame, at each corner of every shown button and in
// the caption between the icon and the buttons.
inline void ExpectHitTestsAtTheButtons(TQvCustomForm* Skin) {
  const HWND Wnd = Skin->GetOwnerHandle();
  const TRect W = skinned_window::WindowBounds(Wnd);
  const auto Hit = [&](int32_t X, int32_t Y) {
    return SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(W.Left + X, W.Top + Y));
  };
  for (TQvBorderIcon B : AllButtons) {
    const TRect R = Skin->GetButtonRect(B);
    if (R.Width() == 0) continue;
    for (TPoint P : {Point(R.Left, R.Top), Point(R.Right - 1, R.Top), Point(R.Left, R.Bottom - 1),
                     Point(R.Right - 1, R.Bottom - 1)})
      EXPECT_EQ(Hit(P.X, P.Y), HitCodeOf(B)) << "button " << static_cast<int>(B) << " at " << P.X << ", " << P.Y;
  }
  const TRect Band = Skin->GetCaptionBand();
  const TRect Icon = Skin->GetButtonRect(qbiSystemMenu);
  EXPECT_EQ(Hit(Icon.Right + 4, (Band.Top + Band.Bottom) / 2), HTCAPTION);
  const TRect C = Skin->GetClientArea();
  EXPECT_EQ(Hit((C.Left + C.Right) / 2, (C.Top + C.Bottom) / 2), HTCLIENT);
}

// A window-relative pixel of Wnd on the screen.
inline COLORREF WindowPixel(HWND Wnd, int32_t X, int32_t Y) {
  const TRect B = skinned_window::WindowBounds(Wnd);
  return screen_test::ScreenPixel(B.Left + X, B.Top + Y);
}

// The default look's caption buttons are the platform's: each ends in its
// dark outer edge on its right and bottom, with the caption right after it.
// Answers whether the screen shows that for every shown button.
inline bool DefaultButtonEdgesShow(TQvCustomForm* Skin) {
  const HWND Wnd = Skin->GetOwnerHandle();
  const COLORREF Dark = GetSysColor(COLOR_3DDKSHADOW);
  for (TQvBorderIcon B : {qbiClose, qbiMinimize, qbiMaximize, qbiRollup, qbiTray, qbiHelp}) {
    const TRect R = Skin->GetButtonRect(B);
    if (R.Width() == 0) continue;
    const int32_t MidX = (R.Left + R.Right) / 2, MidY = (R.Top + R.Bottom) / 2;
    if (WindowPixel(Wnd, R.Right - 1, MidY) != Dark || WindowPixel(Wnd, MidX, R.Bottom - 1) != Dark) return false;
    if (WindowPixel(Wnd, R.Right, MidY) == Dark || WindowPixel(Wnd, MidX, R.Bottom) == Dark) return false;
  }
  return true;
}

// The rows of the window's caption band in which the title's colour shows,
// between the icon and the buttons: first and last, or -1 when none does.
struct TTitleRows {
  int32_t First = -1;
  int32_t Last = -1;
  friend bool operator==(const TTitleRows&, const TTitleRows&) = default;
};

// Rows From … To − 1 of the window, columns Left … Right − 1.
inline TTitleRows RowsOfColour(HWND Wnd, COLORREF Colour, int32_t Left, int32_t Right, int32_t From, int32_t To) {
  const TRect B = skinned_window::WindowBounds(Wnd);
  const std::vector<COLORREF> Pixels =
      skinned_window::ScreenPixels(Rect(B.Left + Left, B.Top + From, B.Left + Right, B.Top + To));
  TTitleRows Rows;
  const int32_t W = Right - Left;
  for (int32_t Y = 0; Y < To - From; ++Y)
    for (int32_t X = 0; X < W; ++X)
      if (Pixels[static_cast<size_t>(Y) * W + X] == Colour) {
        if (Rows.First < 0) Rows.First = From + Y;
        Rows.Last = From + Y;
        break;
      }
  return Rows;
}

// The title of an active form as it shows from the window's top down to its
// client area: its rows must lie inside the band.
inline TTitleRows TitleRows(TQvCustomForm* Skin) {
  const TRect Band = Skin->GetCaptionBand();
  const TRect Icon = Skin->GetButtonRect(qbiSystemMenu);
  int32_t Buttons = Band.Right;
  for (TQvBorderIcon B : {qbiClose, qbiMinimize, qbiMaximize, qbiRollup, qbiTray, qbiHelp})
    if (const TRect R = Skin->GetButtonRect(B); R.Width() != 0 && R.Left < Buttons) Buttons = R.Left;
  return RowsOfColour(Skin->GetOwnerHandle(), GetSysColor(COLOR_CAPTIONTEXT), Icon.Right, Buttons, 0,
                      Skin->GetClientArea().Top);
}

}  // namespace frame_dpi
