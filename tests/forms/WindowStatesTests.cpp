// The skinned form's own window states on real windows: every cell of the
// transition table with the bounds each state leaves on the window, the
// bounds a restore returns to over several steps, the notification-area icon
// and its tip, hiding and showing the window or the whole application, and
// closing through the form's OnClose.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/ObjectInstance.h"
#include "forms/QvForms.h"

namespace {
using enum TQvWindowState;

// Reads the state the component keeps to itself.
class TStateSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  TRect RestoreBounds() const { return States().RestoreBounds(); }
  TQvWindowState PrevState() const { return States().PrevState(); }
  bool AppEventsHooked() const { return States().AppEventsHooked(); }
  std::vector<WPARAM> SysCommands;

 protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_SYSCOMMAND) SysCommands.push_back(Message.WParam);
    TQvCustomForm::Dispatch(Message);
  }
};

void Pump() {
  for (int I = 0; I < 3; ++I) {
    Application->ProcessMessages();
    Sleep(5);
  }
}

TRect WindowBounds(HWND Wnd) {
  RECT R{};
  GetWindowRect(Wnd, &R);
  return Rect(R.left, R.top, R.right, R.bottom);
}

std::string Describe(const TRect& R) {
  return "(" + std::to_string(R.Left) + ", " + std::to_string(R.Top) + ", " + std::to_string(R.Right) + ", " +
         std::to_string(R.Bottom) + ")";
}

// Whether the shell still knows the component's icon: modifying an icon
// that is not there fails.
bool TrayIconShown(const TQvCustomForm* Skin) {
  NOTIFYICONDATAA Data = Skin->TrayData();
  return Shell_NotifyIconA(NIM_MODIFY, &Data) != 0;
}

const TRect Normal = Rect(100, 100, 500, 400);

class WindowStates : public ::testing::Test {
 public:
  void TearDown() override {
    if (Application) Application->Restore();
    TObject::Free(Form);
    Pump();
  }

  TStateSkin* MakeForm(bool MinimizeApplication, const std::string& Caption = "States") {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetCaption(Caption);
    return ResetSkin(MinimizeApplication);
  }

  // A fresh component on the same form, which is visible at its normal
  // bounds again (freeing a window costs the runtime seconds, a component
  // does not).
  TStateSkin* ResetSkin(bool MinimizeApplication) {
    if (Skin) TObject::Free(Skin);
    Form->SetOnClose(nullptr);
    Form->SetBoundsRect(Normal);
    Skin = New<TStateSkin>(Form);
    Skin->SetMinimizeApplication(MinimizeApplication);
    Skin->SetActive(true);
    Skin->Loaded();
    Form->Show();
    SetForegroundWindow(Form->Handle());
    Pump();
    return Skin;
  }

  HWND Wnd() { return Form->Handle(); }
  TRect Bounds() { return WindowBounds(Wnd()); }

  // The work area is the whole screen here; the side borders (4) fall
  // outside it when maximized.
  TRect Maximized() {
    RECT Work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    return Rect(Work.left - 4, Work.top - 4, Work.right + 4, Work.bottom + 4);
  }
  // Caption band plus the bottom border: 4 + 19 + 4.
  static constexpr int32_t BarHeight = 27;
  TRect MinimizedBar() {
    RECT Work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    return Rect(0, Work.bottom - BarHeight, GetSystemMetrics(SM_CXMINIMIZED), Work.bottom);
  }

  TForm* Form = nullptr;
  TStateSkin* Skin = nullptr;
};

using TOperation = void (TQvCustomForm::*)();
struct TNamedOperation {
  const char* Name;
  TOperation Run;
};
const TNamedOperation Maximize{"Maximize", &TQvCustomForm::Maximize};
const TNamedOperation Minimize{"Minimize", &TQvCustomForm::Minimize};
const TNamedOperation Rollup{"Rollup", &TQvCustomForm::Rollup};
const TNamedOperation ToTray{"MinimizeToTray", &TQvCustomForm::MinimizeToTray};
const TNamedOperation Restore{"Restore", &TQvCustomForm::Restore};

TEST_F(WindowStates, EveryCellOfTheTransitionTable) {
  struct TCell {
    TNamedOperation Enter;  // from normal into the starting state; null for normal itself
    TNamedOperation Operation;
    TQvWindowState State;
    std::function<TRect(WindowStates*)> Bounds;
  };
  const auto Fixed = [](TRect R) { return [R](WindowStates*) { return R; }; };
  const auto Max = [](WindowStates* T) { return T->Maximized(); };
  const auto Bar = [](WindowStates* T) { return T->MinimizedBar(); };
  const TNamedOperation Stay{"nothing", nullptr};
  const TRect RolledUp = Rect(100, 100, 500, 100 + BarHeight);
  const std::vector<TCell> Cells = {
      // From normal. Restore re-applies the saved bounds, all zero before any
      // state change: the size clamp raises them to 150 × 40.
      {Stay, Maximize, qwsMaximized, Max},
      {Stay, Minimize, qwsMinimized, Bar},
      {Stay, Rollup, qwsRollup, Fixed(RolledUp)},
      {Stay, ToTray, qwsTray, Fixed(Normal)},
      {Stay, Restore, qwsNormal, Fixed(Rect(0, 0, 150, 40))},
      // From maximized.
      {Maximize, Maximize, qwsNormal, Fixed(Normal)},
      {Maximize, Minimize, qwsMinimized, Bar},
      {Maximize, Rollup, qwsRollup,
       [](WindowStates* T) {
         TRect R = T->Maximized();
         R.Bottom = R.Top + BarHeight;
         return R;
       }},
      {Maximize, ToTray, qwsTray, Max},
      {Maximize, Restore, qwsNormal, Fixed(Normal)},
      // From minimized. Rolling the bar up keeps it where it is.
      {Minimize, Maximize, qwsMaximized, Max},
      {Minimize, Minimize, qwsNormal, Fixed(Normal)},
      {Minimize, Rollup, qwsRollup, Bar},
      {Minimize, ToTray, qwsTray, Bar},
      {Minimize, Restore, qwsNormal, Fixed(Normal)},
      // From rolled up.
      {Rollup, Maximize, qwsMaximized, Max},
      {Rollup, Minimize, qwsMinimized, Bar},
      {Rollup, Rollup, qwsNormal, Fixed(Normal)},
      {Rollup, ToTray, qwsTray, Fixed(RolledUp)},
      {Rollup, Restore, qwsNormal, Fixed(Normal)},
      // From the tray: every operation brings the window back first.
      {ToTray, Maximize, qwsMaximized, Max},
      {ToTray, Minimize, qwsMinimized, Bar},
      {ToTray, Rollup, qwsRollup, Fixed(RolledUp)},
      {ToTray, ToTray, qwsNormal, Fixed(Normal)},
      {ToTray, Restore, qwsNormal, Fixed(Normal)},
  };
  for (const TCell& Cell : Cells) {
    SCOPED_TRACE(testing::Message() << "from " << Cell.Enter.Name << ", " << Cell.Operation.Name);
    if (Form)
      ResetSkin(false);
    else
      MakeForm(false);
    if (Cell.Enter.Run) (Skin->*Cell.Enter.Run)();
    Pump();
    (Skin->*Cell.Operation.Run)();
    Pump();
    EXPECT_EQ(Skin->GetWindowState(), Cell.State);
    const TRect Expected = Cell.Bounds(this);
    EXPECT_EQ(Bounds(), Expected) << Describe(Bounds()) << " instead of " << Describe(Expected);
    EXPECT_EQ(IsWindowVisible(Wnd()) != 0, Cell.State != qwsTray);
    EXPECT_EQ(TrayIconShown(Skin), Cell.State == qwsTray);
  }
}

TEST_F(WindowStates, RestoreBoundsAreTakenOnlyWhenLeavingNormal) {
  MakeForm(false);
  Skin->Maximize();
  EXPECT_EQ(Skin->RestoreBounds(), Normal);
  EXPECT_EQ(Skin->PrevState(), qwsNormal);
  Skin->Minimize();
  // Still the normal bounds, not the maximized ones.
  EXPECT_EQ(Skin->RestoreBounds(), Normal);
  EXPECT_EQ(Skin->PrevState(), qwsMaximized);
  Skin->Rollup();
  EXPECT_EQ(Skin->RestoreBounds(), Normal);
}

TEST_F(WindowStates, MaximizeMinimizeRestoreRestoreReturnsThroughMaximized) {
  MakeForm(false);
  Skin->Maximize();
  Skin->Minimize();
  EXPECT_EQ(Bounds(), MinimizedBar());
  Skin->Restore();
  EXPECT_EQ(Skin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Bounds(), Maximized());
  EXPECT_EQ(Skin->PrevState(), qwsNormal);
  Skin->Restore();
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  EXPECT_EQ(Bounds(), Normal);
}

TEST_F(WindowStates, RollupMaximizeRestoreReturnsToTheRollup) {
  MakeForm(false);
  Skin->Rollup();
  Skin->Maximize();
  EXPECT_EQ(Bounds(), Maximized());
  Skin->Restore();
  EXPECT_EQ(Skin->GetWindowState(), qwsRollup);
  EXPECT_EQ(Bounds(), Rect(100, 100, 500, 100 + BarHeight));
  Skin->Restore();
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  EXPECT_EQ(Bounds(), Normal);
}

TEST_F(WindowStates, ARolledUpWindowDraggedAwayUnrollsWhereItIs) {
  MakeForm(false);
  Skin->Rollup();
  Form->SetBoundsRect(Rect(300, 250, 700, 250 + BarHeight));
  Pump();
  Skin->Restore();
  EXPECT_EQ(Bounds(), Rect(300, 250, 700, 550));
}

TEST_F(WindowStates, ARollupOfAMaximizedWindowRestoresToMaximized) {
  MakeForm(false);
  Skin->Maximize();
  Skin->Rollup();
  Skin->Restore();
  EXPECT_EQ(Skin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Bounds(), Maximized());
  Skin->Restore();
  EXPECT_EQ(Bounds(), Normal);
}

TEST_F(WindowStates, MinimizingTheApplicationHidesTheFormUntilTheApplicationComesBack) {
  MakeForm(true);
  ASSERT_TRUE(Skin->AppEventsHooked());
  Skin->Maximize();
  Skin->Minimize();
  Pump();
  EXPECT_EQ(Skin->GetWindowState(), qwsMinimized);
  EXPECT_FALSE(IsWindowVisible(Wnd()));
  EXPECT_TRUE(IsIconic(Application->Handle()));
  // The window keeps its maximized bounds while the application is away.
  EXPECT_EQ(Bounds(), Maximized());
  // Restoring the application restores the form through the skin.
  Application->Restore();
  Pump();
  EXPECT_TRUE(IsWindowVisible(Wnd()));
  EXPECT_EQ(Skin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Bounds(), Maximized());
  Skin->Restore();
  EXPECT_EQ(Bounds(), Normal);
  // Minimizing the application from outside minimizes the skin as well.
  Application->Minimize();
  EXPECT_EQ(Skin->GetWindowState(), qwsMinimized);
  Application->Restore();
  Pump();
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  EXPECT_EQ(Bounds(), Normal);
}

TEST_F(WindowStates, TheTrayHidesTheFormBehindAnIconThatBringsItBack) {
  MakeForm(false, "A caption for the tip");
  Skin->MinimizeToTray();
  Pump();
  EXPECT_FALSE(IsWindowVisible(Wnd()));
  EXPECT_TRUE(TrayIconShown(Skin));
  EXPECT_STREQ(Skin->TrayData().szTip, "A caption for the tip");
  EXPECT_EQ(Skin->TrayData().uCallbackMessage, static_cast<UINT>(QM_TRAYNOTIFY));
  EXPECT_EQ(Skin->TrayData().hWnd, Skin->TrayWindow());
  // Other mouse events on the icon do nothing.
  SendMessageA(Skin->TrayWindow(), QM_TRAYNOTIFY, Skin->TrayData().uID, WM_LBUTTONDOWN);
  EXPECT_EQ(Skin->GetWindowState(), qwsTray);
  // The shell reports a double click on the icon.
  SendMessageA(Skin->TrayWindow(), QM_TRAYNOTIFY, Skin->TrayData().uID, WM_LBUTTONDBLCLK);
  Pump();
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  EXPECT_TRUE(IsWindowVisible(Wnd()));
  EXPECT_FALSE(TrayIconShown(Skin));
  EXPECT_EQ(Bounds(), Normal);
}

TEST_F(WindowStates, TheApplicationGoesToTheTrayWithItsTitleCutTo63Characters) {
  const std::string OldTitle = Application->Title();
  const std::string Long(100, 'x');
  Application->SetTitle("Title " + Long);
  MakeForm(true);
  Skin->MinimizeToTray();
  Pump();
  EXPECT_EQ(std::string(Skin->TrayData().szTip), ("Title " + Long).substr(0, 63));
  EXPECT_FALSE(IsWindowVisible(Wnd()));
  EXPECT_FALSE(IsWindowVisible(Application->Handle()));
  EXPECT_TRUE(TrayIconShown(Skin));
  SendMessageA(Skin->TrayWindow(), QM_TRAYNOTIFY, Skin->TrayData().uID, WM_LBUTTONDBLCLK);
  Pump();
  EXPECT_TRUE(IsWindowVisible(Wnd()));
  EXPECT_FALSE(IsIconic(Application->Handle()));
  EXPECT_FALSE(TrayIconShown(Skin));
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  Application->SetTitle(OldTitle);
}

TEST_F(WindowStates, AFormCaptionIsCutTo63CharactersInTheTip) {
  MakeForm(false, std::string(70, 'c'));
  Skin->MinimizeToTray();
  EXPECT_EQ(std::string(Skin->TrayData().szTip), std::string(63, 'c'));
}

TEST_F(WindowStates, LeavingTheTrayReturnsToMaximizedWithTheNormalBoundsKept) {
  MakeForm(false);
  Skin->Maximize();
  Skin->MinimizeToTray();
  EXPECT_EQ(Skin->PrevState(), qwsMaximized);
  Skin->Restore();
  Pump();
  EXPECT_EQ(Skin->GetWindowState(), qwsMaximized);
  EXPECT_TRUE(IsWindowVisible(Wnd()));
  EXPECT_EQ(Bounds(), Maximized());
  EXPECT_EQ(Skin->RestoreBounds(), Normal);
  Skin->Restore();
  EXPECT_EQ(Bounds(), Normal);
}

// A window hidden in the notification area keeps the bounds it had in its
// state before (a roll-up bar, a minimized bar); whatever state it leaves
// the area for, the next restore must bring back its normal bounds.
TEST_F(WindowStates, LeavingTheTrayForAnotherStateKeepsTheNormalBounds) {
  MakeForm(false);
  struct TCase {
    std::vector<TNamedOperation> Steps;
  };
  const TCase Cases[] = {
      {{Rollup, ToTray, Maximize, Restore}}, {{Rollup, ToTray, Minimize, Restore}},
      {{Rollup, ToTray, Rollup, Restore}},   {{Minimize, ToTray, Maximize, Restore}},
      {{ToTray, Maximize, Restore}},
  };
  for (const TCase& Case : Cases) {
    std::string Path;
    for (const TNamedOperation& Step : Case.Steps) Path += std::string(Path.empty() ? "" : " > ") + Step.Name;
    SCOPED_TRACE(Path);
    ResetSkin(false);
    for (const TNamedOperation& Step : Case.Steps) (Skin->*Step.Run)();
    Pump();
    EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
    EXPECT_TRUE(IsWindowVisible(Wnd()));
    EXPECT_EQ(Bounds(), Normal);
  }
}

TEST_F(WindowStates, ModalFormsDoNotMinimize) {
  Form = TCustomForm::CreateNew<TForm>(Application);
  Form->SetBoundsRect(Normal);
  Skin = New<TStateSkin>(Form);
  Skin->SetMinimizeApplication(false);
  Skin->SetActive(true);
  Skin->Loaded();
  // Tries the operations from inside the modal loop, then ends it.
  std::vector<TQvWindowState> Seen;
  HWND Helper = nullptr;
  Helper = AllocateHWnd([&](TMessage& Message) {
    if (Message.Msg != WM_USER) {
      Message.Result = DefWindowProcA(Helper, Message.Msg, Message.WParam, Message.LParam);
      return;
    }
    Skin->Minimize();
    Seen.push_back(Skin->GetWindowState());
    Skin->MinimizeToTray();
    Seen.push_back(Skin->GetWindowState());
    Skin->Rollup();
    Seen.push_back(Skin->GetWindowState());
    Form->SetModalResult(mrCancel);
  });
  PostMessageA(Helper, WM_USER, 0, 0);
  Form->ShowModal();
  DeallocateHWnd(Helper);
  // Rolling up is still allowed.
  EXPECT_EQ(Seen, (std::vector<TQvWindowState>{qwsNormal, qwsNormal, qwsRollup}));
}

TEST_F(WindowStates, AnInactiveWindowToldItIsMinimizedMinimizes) {
  MakeForm(false);
  SendMessageA(Wnd(), WM_NCACTIVATE, FALSE, 0);
  SendMessageA(Wnd(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
  EXPECT_EQ(Skin->GetWindowState(), qwsMinimized);
  // An active one is not.
  Skin->Restore();
  SendMessageA(Wnd(), WM_NCACTIVATE, TRUE, 0);
  SendMessageA(Wnd(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0);
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
}

TEST_F(WindowStates, CloseOwnerLetsOnCloseDecide) {
  struct TCase {
    const char* Name;
    std::function<void(TCloseAction&)> Decide;
    bool Visible;
    TQvWindowState State;
    int Calls;
  };
  const std::vector<TCase> Cases = {
      // Nothing chosen: the form's own close runs, with OnClose again.
      {"nothing chosen", [](TCloseAction&) {}, false, qwsNormal, 2},
      {"none", [](TCloseAction& A) { A = caNone; }, true, qwsNormal, 1},
      {"hide", [](TCloseAction& A) { A = caHide; }, false, qwsNormal, 2},
      {"minimize", [](TCloseAction& A) { A = caMinimize; }, true, qwsMinimized, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (Form)
      ResetSkin(false);
    else
      MakeForm(false);
    int Calls = 0;
    Form->SetOnClose([&](TObject*, TCloseAction& Action) {
      ++Calls;
      C.Decide(Action);
    });
    Skin->CloseOwner();
    Pump();
    EXPECT_EQ(Calls, C.Calls);
    EXPECT_EQ(IsWindowVisible(Wnd()) != 0, C.Visible);
    EXPECT_EQ(Skin->GetWindowState(), C.State);
  }
}

TEST_F(WindowStates, ContextHelpIsAskedOfTheSystem) {
  MakeForm(false);
  Skin->ShowContextHelp();
  ASSERT_FALSE(Skin->SysCommands.empty());
  EXPECT_EQ(Skin->SysCommands.back(), static_cast<WPARAM>(SC_CONTEXTHELP));
}

TEST_F(WindowStates, TheTrayWindowAgreesToEndTheSessionAndThenDropsTheIcon) {
  MakeForm(false);
  Skin->MinimizeToTray();
  EXPECT_EQ(SendMessageA(Skin->TrayWindow(), WM_QUERYENDSESSION, 0, 0), 1);
  SendMessageA(Skin->TrayWindow(), WM_ENDSESSION, TRUE, 0);
  EXPECT_FALSE(TrayIconShown(Skin));
}

TEST_F(WindowStates, FreeingTheComponentRemovesItsIcon) {
  MakeForm(false);
  Skin->MinimizeToTray();
  const NOTIFYICONDATAA Data = Skin->TrayData();
  TObject::Free(Skin);
  Skin = nullptr;
  NOTIFYICONDATAA Copy = Data;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &Copy));
}

}  // namespace
