// What the demo's tests by real input share: a fresh main form for each test
// (the application's main form, so that the MDI keys reach it), its menu bar
// and frames, clicks on caption buttons and menu entries with the real mouse,
// and the children as the user sees them.
#pragma once
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/DemoClasses.h"
#include "app/mdichild.h"
#include "app/mdimain.h"
#include "classlib/Application.h"
#include "classlib/ObjectInstance.h"
#include "controls/QvMenus.h"
#include "render/QvGlazeForms.h"
#include "tests/forms/ScreenTestSupport.h"
#include "tests/forms/SkinnedWindow.h"
#include "tests/menus/MenuTestSupport.h"

namespace demo_test {

using namespace screen_test;
using skinned_window::WindowBounds;

inline TQvCustomForm* SkinOf(TCustomForm* Form) {
  return Form ? dynamic_cast<TQvCustomForm*>(Form->FindComponent("QvGlazeForm1")) : nullptr;
}

inline TQvCustomMenuBar* MenuBarOf(TCustomForm* Form) {
  return dynamic_cast<TQvCustomMenuBar*>(Form->FindComponent("QvGlazeMenuBar1"));
}

inline TPoint CentreOf(const TRect& R) { return Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

inline void PumpFor(DWORD Milliseconds) {
  const DWORD Start = GetTickCount();
  while (GetTickCount() - Start < Milliseconds) {
    Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

inline bool ClickAt(TPoint P) {
  // What the last click caused settles on the screen first.
  PumpFor(200);
  return RunOnHost(Steps({At(P.X, P.Y), "click 1"}));
}

// The screen point in the middle of a caption button (or of the icon) of a
// form's frame.
inline TPoint ButtonCentre(TCustomForm* Form, TQvBorderIcon Button) {
  const TRect B = WindowBounds(Form->Handle());
  const TPoint C = CentreOf(SkinOf(Form)->GetButtonRect(Button));
  return Point(B.Left + C.X, B.Top + C.Y);
}

inline bool ClickButton(TCustomForm* Form, TQvBorderIcon Button) { return ClickAt(ButtonCentre(Form, Button)); }

// A point on the caption band of a form's frame, Offset pixels right of the
// band's start, where a press starts moving the window.
inline TPoint CaptionPoint(TCustomForm* Form, int Offset = 60) {
  const TRect B = WindowBounds(Form->Handle());
  const TRect Band = SkinOf(Form)->GetCaptionBand();
  return Point(B.Left + Band.Left + Offset, B.Top + (Band.Top + Band.Bottom) / 2);
}

// Drags with the real mouse from one screen point to another in a few steps.
inline bool Drag(TPoint From, TPoint To) {
  const TPoint Mid = Point((From.X + To.X) / 2, (From.Y + To.Y) / 2);
  return RunOnHost(
      Steps({At(From.X, From.Y), "mousedown 1", At(Mid.X, Mid.Y), At(To.X, To.Y), At(To.X, To.Y), "mouseup 1"}));
}

inline TQvCustomItem* ChildItem(TQvCustomItem* Parent, const std::string& Caption) {
  if (!Parent) return nullptr;
  for (int I = 0; I < Parent->Count(); ++I)
    if (Parent->Items(I)->GetCaption() == Caption) return Parent->Items(I);
  return nullptr;
}

// Clicks at OpenAt with the real mouse, which opens a menu, and once an open
// popup shows an entry captioned Entry, chooses it; the entry's click,
// delivered from the application's loop, has run when this returns. The
// popup's own loop runs inside the first click, so a timer that it
// dispatches finds the entry and starts the input that chooses it.
inline bool ChooseFromPopup(TPoint OpenAt, const std::string& Entry) {
  std::unique_ptr<THostCommand> Second;
  HWND Timer = AllocateHWnd([&](TMessage& M) {
    if (M.Msg != WM_TIMER) {
      M.Result = DefWindowProcA(nullptr, M.Msg, M.WParam, M.LParam);
      return;
    }
    if (Second) return;
    for (TQvPopupWindow* Window : menu_test::OpenPopups()) {
      TQvCustomItem* Item = ChildItem(Window->View()->GetItem(), Entry);
      if (!Item || !Item->GetVisible()) continue;
      const TPoint P = CentreOf(menu_test::ItemScreenRect(Window, Item));
      Second = std::make_unique<THostCommand>("xdotool mousemove " + std::to_string(P.X) + " " + std::to_string(P.Y) +
                                              "; sleep 0.3; xdotool click 1");
      return;
    }
  });
  SetTimer(Timer, 1, 20, nullptr);
  const bool Opened = ClickAt(OpenAt);
  const bool Chosen = PumpUntil([&] { return Second && Second->Finished() && menu_test::OpenPopups().empty(); });
  KillTimer(Timer, 1);
  DeallocateHWnd(Timer);
  // The chosen entry's click comes through the application's loop.
  for (int I = 0; I < 10; ++I) {
    Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return Opened && Chosen && Second->Succeeded();
}

// File / New Child and the like: Title on the bar, then Entry in its popup.
inline bool ChooseFromMenu(TQvCustomMenuBar* Bar, const std::string& Title, const std::string& Entry) {
  TQvCustomItem* TitleItem = ChildItem(Bar->GetItems(), Title);
  if (!TitleItem || !ChildItem(TitleItem, Entry)) return false;
  return ChooseFromPopup(Bar->ClientToScreen(CentreOf(Bar->View()->GetItemRect(TitleItem))), Entry);
}

// The item of the bar that stands for a maximized child's button or icon.
inline TQvCustomItem* SysItemOf(TQvCustomMenuBar* Bar, TQvItemKind Kind) {
  for (int I = 0; I < Bar->GetItems()->Count(); ++I)
    if (Bar->GetItems()->Items(I)->GetKind() == Kind) return Bar->GetItems()->Items(I);
  return nullptr;
}

inline TPoint SysItemCentre(TQvCustomMenuBar* Bar, TQvItemKind Kind) {
  return Bar->ClientToScreen(CentreOf(Bar->View()->GetItemRect(SysItemOf(Bar, Kind))));
}

inline std::vector<std::string> ChildCaptions(TCustomForm* Main) {
  std::vector<std::string> Captions;
  for (int I = 0; I < Main->MDIChildCount(); ++I) Captions.push_back(Main->MDIChildren(I)->Caption());
  std::sort(Captions.begin(), Captions.end());
  return Captions;
}

inline TCustomForm* ChildCaptioned(TCustomForm* Main, const std::string& Caption) {
  for (int I = 0; I < Main->MDIChildCount(); ++I)
    if (Main->MDIChildren(I)->Caption() == Caption) return Main->MDIChildren(I);
  return nullptr;
}

// A main form read from its description for each test, as the program makes
// it, shown and given the keyboard; freed with its children afterwards.
class DemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool Registered = false;
    if (!Registered) RegisterDemoClasses();
    Registered = true;
  }
  void SetUp() override {
    // Another suite's main form goes first: this one must be the
    // application's main form.
    if (frmMDIMain) TObject::Free(frmMDIMain);
    frmMDIMain = nullptr;
    Application->CreateForm(frmMDIMain);
    Main = frmMDIMain;
    Main->Show();
    ASSERT_TRUE(skinned_window::WaitUntilMapped("MDI Form"));
    Bar = MenuBarOf(Main);
    ASSERT_NE(Bar, nullptr);
    MainSkin = SkinOf(Main);
    ASSERT_NE(MainSkin, nullptr);
    // The keyboard to the frame: a click on its empty client window.
    const TRect B = WindowBounds(Main->Handle());
    ASSERT_TRUE(ClickAt(Point(B.Right - 30, B.Bottom - 30)));
  }
  void TearDown() override {
    TObject::Free(frmMDIMain);
    frmMDIMain = nullptr;
    Application->ProcessMessages();
  }

  bool NewChild() { return ChooseFromMenu(Bar, "File", "New Child"); }

  TfrmMDIMain* Main = nullptr;
  TQvCustomMenuBar* Bar = nullptr;
  TQvCustomForm* MainSkin = nullptr;
};

}  // namespace demo_test
