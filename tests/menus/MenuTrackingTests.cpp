// Menus used with the real keyboard and mouse (xdotool) on a form with a
// skinned frame: a stand-alone popup menu with a submenu, and a test bar (an
// item view in menu-bar mode on a plain windowed control) with three
// drop-downs. Each case plays its input step by step and looks, after each
// step, at which item every open level has selected; the clicks of the
// chosen items are delivered afterwards by the program's loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Controls.h"
#include "classlib/Forms.h"
#include "items/QvItemView.h"
#include "items/QvMenuForm.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using namespace menu_test;
using TState = std::vector<std::string>;

// One step of a case: xdotool's arguments (joined by Steps), then what every
// level shows: the bar's selected entry first when there is a bar, then each
// open popup's selected item. Closed means the menu has ended with this step.
struct TStep {
  std::string Input;
  TState Expected;
  bool Closes = false;
};

struct TCase {
  const char* Name;
  std::vector<TStep> Steps;
  std::vector<std::string> Clicks;  // the clicks the program's loop delivers afterwards
};

TStep Key(const std::string& Keys, TState Expected) { return TStep{Steps({"key " + Keys}), std::move(Expected)}; }
TStep KeyCloses(const std::string& Keys) { return TStep{Steps({"key " + Keys}), {}, true}; }
TStep Look(TState Expected) { return TStep{"", std::move(Expected)}; }

class MenuTracking : public ::testing::Test {
 protected:
  static constexpr TPoint MenuAt{500, 150};

  void SetUp() override {
    Backdrop = std::make_unique<TBackdrop>(RGB(0, 160, 0), RECT{0, 0, 1280, 1024});
    Owner = std::make_unique<TOwnerForm>(Bounds(60, 60, 360, 240));
    BarControl = New<TWinControl>(Owner->Form());
    BarControl->SetParent(Owner->Form());
    BarControl->SetBoundsRect(Bounds(0, 0, 300, 20));
    BarView = New<TQvItemView>(Owner->Form(), true, true);
    BarView->SetItem(BarRoot);
    BarView->SetHost(BarControl);
    BarView->SetControl(BarControl);
    Recorder = std::make_unique<TRecordingWindow>(RECT{700, 500, 1000, 700});
    ASSERT_TRUE(Owner->TakeKeyboard());
    // Rests away from every menu: a popup opening under the mouse would
    // select the item there.
    ASSERT_TRUE(MoveTo(5, 1015));

    Items.Add(Root, "-");
    One = Items.Add(Root, "&One");
    Two = Items.Add(Root, "&Two");
    Disabled = Items.Add(Root, "Disabled");
    Disabled->SetEnabled(false);
    Sub = Items.Add(Root, "&Sub");
    Items.Add(Sub, "&Alpha");
    Beta = Items.Add(Sub, "&Beta");
    TQvCustomItem* Deep = Items.Add(Sub, "Deep");
    Items.Add(Deep, "X");
    Three = Items.Add(Root, "T&hree");

    File = Items.Add(BarRoot, "&File");
    for (const char* Caption : {"New", "Open"}) Items.Add(File, Caption);
    TQvCustomItem* Recent = Items.Add(File, "&Recent");
    Items.Add(Recent, "A");
    Items.Add(Recent, "B");
    Items.Add(File, "Exit");
    Items.Add(Items.Add(BarRoot, "&Edit"), "Cut");
    Window = Items.Add(BarRoot, "&Window");
    Tile = Items.Add(Window, "Tile");
    Items.Add(Window, "Cascade");
  }
  void TearDown() override {
    TObject::Free(Root);
    TObject::Free(BarRoot);
    Recorder.reset();
    Owner.reset();
    Backdrop.reset();
    Application->ProcessMessages();
  }

  // The bar's selection (with a bar), then each open popup's.
  TState State(bool WithBar) {
    TState S;
    if (WithBar) S.push_back(BarView->GetSelected() ? BarView->GetSelected()->GetCaption() : "");
    for (const std::string& Caption : SelectedCaptions()) S.push_back(Caption);
    return S;
  }

  // Plays the case's steps on the stand-alone menu or on the bar and checks
  // the levels after each, the owner's active caption throughout and the
  // clicks afterwards.
  void Play(const TCase& C, bool WithBar) {
    SCOPED_TRACE(C.Name);
    Clicks.clear();
    TMenuScript Script;
    for (const TStep& Step : C.Steps) {
      if (Step.Closes) {
        Script.Add(Step.Input);
        continue;
      }
      Script.Add(Step.Input, [this, &Step, WithBar] {
        EXPECT_EQ(State(WithBar), Step.Expected) << Step.Input;
        EXPECT_TRUE(Owner->Skin()->FormActive());
        EXPECT_EQ(GetActiveWindow(), Owner->Form()->Handle());
      });
    }
    ASSERT_TRUE(Script.Run([&] {
      if (WithBar)
        BarView->Track();
      else
        Root->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
    })) << "steps run: "
        << Script.StepsRun();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_TRUE(Clicks.empty()) << "a click ran inside the menu";
    Application->ProcessMessages();
    EXPECT_EQ(Clicks, C.Clicks);
  }

  std::function<void()> OpenMenu() {
    return [this] { Root->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{}); };
  }
  // A check of the levels and the owner's activation.
  std::function<void()> Expect(TState Expected, bool WithBar = false) {
    return [this, Expected, WithBar] {
      EXPECT_EQ(State(WithBar), Expected);
      EXPECT_TRUE(Owner->Skin()->FormActive());
      EXPECT_EQ(GetActiveWindow(), Owner->Form()->Handle());
    };
  }
  // The mouse onto Item of the popup at Level, then Then (xdotool's
  // arguments), once the popup is open.
  std::function<std::string()> MoveOnto(TQvCustomItem* Item, int Level = 0, const std::string& Then = "") {
    return [Item, Level, Then] {
      std::vector<TQvPopupWindow*> Popups = OpenPopups();
      if (Level >= static_cast<int>(Popups.size())) return std::string("false");
      const TPoint P = CentreOf(ItemScreenRect(Popups[Level], Item));
      return Steps({At(P.X, P.Y) + (Then.empty() ? "" : " " + Then)});
    };
  }
  std::function<std::string()> MoveOntoBar(TQvCustomItem* Item, const std::string& Then = "") {
    return [this, Item, Then] {
      const TRect R = BarView->GetItemRect(Item);
      const TPoint P = BarControl->ClientToScreen(CentreOf(R));
      return Steps({At(P.X, P.Y) + (Then.empty() ? "" : " " + Then)});
    };
  }

  std::unique_ptr<TBackdrop> Backdrop;
  std::unique_ptr<TOwnerForm> Owner;
  std::unique_ptr<TRecordingWindow> Recorder;
  TWinControl* BarControl = nullptr;  // owned by the owner form
  TQvItemView* BarView = nullptr;     // owned by the owner form
  TOwned<TComponent> Holder{New<TComponent>(nullptr)};
  std::vector<std::string> Clicks;
  TItemFactory Items{Holder.get(), &Clicks};
  TQvCustomItem* Root = Items.Add(nullptr, "Root");
  TQvCustomItem* BarRoot = Items.Add(nullptr, "Bar");
  TQvCustomItem *One = nullptr, *Two = nullptr, *Disabled = nullptr, *Sub = nullptr, *Beta = nullptr, *Three = nullptr;
  TQvCustomItem *File = nullptr, *Window = nullptr, *Tile = nullptr;
};

TEST_F(MenuTracking, TheKeyboardInAStandAloneMenu) {
  const TCase Cases[] = {
      {"the first item that can be selected is, the separator skipped", {Look({"&One"}), KeyCloses("Escape")}, {}},
      {"arrows move, skip the separator and wrap round",
       {Key("Down", {"&Two"}), Key("Up", {"&One"}), Key("Up", {"T&hree"}), Key("Down", {"&One"}), KeyCloses("Escape")},
       {}},
      {"Enter on a disabled item keeps the menu open; on an enabled one it chooses",
       {Key("Down Down", {"Disabled"}), Key("Return", {"Disabled"}), Key("Up", {"&Two"}), KeyCloses("Return")},
       {"&Two"}},
      {"a letter chooses the item whose caption marks it", {KeyCloses("t")}, {"&Two"}},
      {"a letter on an item with children opens it, one in the submenu chooses",
       {Key("s", {"&Sub", "&Alpha"}), KeyCloses("b")},
       {"&Beta"}},
      {"Tab and Space do nothing", {Key("Tab", {"&One"}), Key("space", {"&One"}), KeyCloses("Escape")}, {}},
      {"Alt closes the menu", {Key("s", {"&Sub", "&Alpha"}), KeyCloses("Alt_L")}, {}},
      {"F10 closes the menu", {Key("Down", {"&Two"}), KeyCloses("F10")}, {}},
      {"Escape closes one level; arrows then move without opening submenus until Right",
       {Key("s", {"&Sub", "&Alpha"}), Key("Escape", {"&Sub"}), Key("Down", {"T&hree"}), Key("Up", {"&Sub"}),
        Key("Right", {"&Sub", "&Alpha"}), Key("Escape", {"&Sub"}), KeyCloses("Escape")},
       {}},
      {"Enter on an item with children opens it and posts nothing",
       {Key("Up Up", {"&Sub"}), Key("Return", {"&Sub", "&Alpha"}), Key("Down", {"&Sub", "&Beta"}), KeyCloses("Return")},
       {"&Beta"}},
      {"Left closes a submenu, and does nothing in the first popup",
       {Key("s", {"&Sub", "&Alpha"}), Key("Left", {"&Sub"}), Key("Left", {"&Sub"}), KeyCloses("Escape")},
       {}},
      {"Right on an item without children moves the first popup on",
       {Key("s", {"&Sub", "&Alpha"}), Key("Right", {"T&hree"}), KeyCloses("Escape")},
       {}},
      {"three levels close one by one",
       {Key("s", {"&Sub", "&Alpha"}), Key("Down Down", {"&Sub", "Deep"}), Key("Right", {"&Sub", "Deep", "X"}),
        Key("Escape", {"&Sub", "Deep"}), Key("Escape", {"&Sub"}), KeyCloses("Escape")},
       {}},
  };
  for (const TCase& C : Cases) Play(C, false);
}

TEST_F(MenuTracking, TheKeyboardAcrossTheLevelsOfABar) {
  const TCase Cases[] = {
      {"Down opens the entry's popup, Right and Left move to the neighbouring entries' popups",
       {Key("Down", {"&File", "New"}), Key("Right", {"&Edit", "Cut"}), Key("Left", {"&File", "New"}),
        Key("Left", {"&Window", "Tile"}), Key("Escape", {"&Window"}), KeyCloses("Escape")},
       {}},
      {"Right in a deeper popup on an item without children closes every popup and opens the next entry's",
       {Key("Down", {"&File", "New"}), Key("Down Down", {"&File", "&Recent"}), Key("Right", {"&File", "&Recent", "A"}),
        Key("Right", {"&Edit", "Cut"}), Key("Escape", {"&Edit"}), KeyCloses("Escape")},
       {}},
      {"Left in a deeper popup closes only that popup",
       {Key("Down", {"&File", "New"}), Key("Down Down Right", {"&File", "&Recent", "A"}),
        Key("Left", {"&File", "&Recent"}), Key("Escape", {"&File"}), KeyCloses("Escape")},
       {}},
      {"arrows on the bar move without opening until Down",
       {Look({"&File"}), Key("Right", {"&Edit"}), Key("Right Right", {"&File"}), Key("Down", {"&File", "New"}),
        KeyCloses("Alt_L")},
       {}},
      {"a letter in a drop-down opens the submenu it marks",
       {Key("Down", {"&File", "New"}), Key("r", {"&File", "&Recent", "A"}), KeyCloses("Down Return")},
       {"B"}},
  };
  for (const TCase& C : Cases) Play(C, true);
}

TEST_F(MenuTracking, TheMouseInAStandAloneMenu) {
  // Where the popup's rows will be: its client area starts 3 pixels in.
  const TPoint OnThree = Point(MenuAt.X + 50, MenuAt.Y + 3 + 15 + 4 * 20 + 10);
  ASSERT_TRUE(MoveTo(OnThree.X, OnThree.Y));
  {
    SCOPED_TRACE("the item under a resting mouse is selected");
    TMenuScript Script;
    Script.Add("", Expect({"T&hree"}));
    Script.Add(Steps({"key Escape"}));
    ASSERT_TRUE(Script.Run(OpenMenu()));
  }
  ASSERT_TRUE(MoveTo(5, 1015));

  Clicks.clear();
  TMenuScript Script;
  // Hovering opens a submenu at once; in the submenu the opener stays
  // selected; back on another item of the first popup the submenu closes.
  Script.AddLater(MoveOnto(Sub), Expect({"&Sub", "&Alpha"}));
  Script.AddLater(MoveOnto(Beta, 1), Expect({"&Sub", "&Beta"}));
  Script.AddLater(MoveOnto(Two), Expect({"&Two"}));
  // A press on a disabled item leaves the menu open; keys do nothing while
  // the button is down, and work again once it is up.
  Script.AddLater(MoveOnto(Disabled, 0, "mousedown 1"), Expect({"Disabled"}));
  Script.Add(Steps({"key Down"}), Expect({"Disabled"}));
  Script.Add(Steps({"mouseup 1"}), Expect({"Disabled"}));
  // Still dropped since the hover: the next item's submenu opens with it.
  Script.Add(Steps({"key Down"}), Expect({"&Sub", "&Alpha"}));
  // A click chooses.
  Script.AddLater(MoveOnto(Beta, 1, "click 1"));
  ASSERT_TRUE(Script.Run(OpenMenu())) << "steps run: " << Script.StepsRun();
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_TRUE(Clicks.empty());
  Application->ProcessMessages();
  EXPECT_EQ(Clicks, std::vector<std::string>{"&Beta"});
}

// A release away from every level ends the menu and chooses nothing. It
// comes after a press on the menu dragged off it, to the window under the
// mouse; the runtime here does not always keep a button held through such a
// drag, so the release is the one it would deliver, posted.
TEST_F(MenuTracking, AReleaseOutsideEveryLevelEndsTheMenu) {
  for (bool WithSubmenu : {false, true}) {
    SCOPED_TRACE(WithSubmenu ? "a submenu open" : "one level");
    TMenuScript Script;
    Script.Add(Steps({WithSubmenu ? "key s" : "key Down"}), [&] {
      EXPECT_EQ(State(false), (WithSubmenu ? TState{"&Sub", "&Alpha"} : TState{"&Two"}));
      // In the recording window, which the menu covers nowhere.
      PostMessageA(Recorder->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(150, 100));
    });
    ASSERT_TRUE(Script.Run(OpenMenu())) << "steps run: " << Script.StepsRun();
    EXPECT_TRUE(OpenPopups().empty());
    Application->ProcessMessages();
    EXPECT_TRUE(Clicks.empty());
  }
}

// With no child that can be selected (all of them hidden), nothing is
// selected, and Enter chooses nothing.
TEST_F(MenuTracking, AMenuOfHiddenItemsSelectsAndChoosesNothing) {
  TQvCustomItem* Hidden = Items.Add(nullptr, "Hidden");
  for (const char* Caption : {"A", "B"}) Items.Add(Hidden, Caption)->SetVisible(false);
  TMenuScript Script;
  Script.Add("", Expect({""}));
  Script.Add(Steps({"key Return"}), Expect({""}));
  Script.Add(Steps({"key Down", "key Return"}), Expect({""}));
  Script.Add(Steps({"key Up", "key Return"}), Expect({""}));
  Script.Add(Steps({"key Escape"}));
  const bool Closed = Script.Run([&] { Hidden->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{}); });
  Application->ProcessMessages();
  TObject::Free(Hidden);
  ASSERT_TRUE(Closed) << "steps run: " << Script.StepsRun();
  EXPECT_TRUE(Clicks.empty());
}

// A menu that ended while the bar was waiting to open a popup (the mouse
// went from a popup onto an entry without children) leaves nothing of that
// behind: the next menu moves along the bar without opening popups.
TEST_F(MenuTracking, EveryMenuStartsWithoutADropDown) {
  TQvCustomItem* Help = Items.Add(BarRoot, "&Help");
  TMenuScript Script;
  Script.Add(Steps({"key Down"}), Expect({"&File", "New"}, true));
  Script.AddLater(MoveOntoBar(Help), Expect({"&Help"}, true));
  Script.Add(Steps({"key Escape"}));
  ASSERT_TRUE(Script.Run([&] { BarView->Track(); })) << "steps run: " << Script.StepsRun();
  ASSERT_TRUE(MoveTo(5, 1015));
  TMenuScript Again;
  Again.Add("", Expect({"&File"}, true));
  Again.Add(Steps({"key Right"}), Expect({"&Edit"}, true));
  Again.Add(Steps({"key Escape"}));
  ASSERT_TRUE(Again.Run([&] { BarView->Track(); })) << "steps run: " << Again.StepsRun();
}

// From a submenu straight onto another entry of the bar: the submenu and the
// popup it came from both close, and the entry's popup opens.
TEST_F(MenuTracking, FromASubmenuOntoTheBarEveryPopupCloses) {
  TMenuScript Script;
  Script.Add(Steps({"key Down", "key Down", "key Down", "key Right"}), Expect({"&File", "&Recent", "A"}, true));
  Script.AddLater(MoveOntoBar(Window), Expect({"&Window", "Tile"}, true));
  Script.Add(Steps({"key Escape", "key Escape"}));
  ASSERT_TRUE(Script.Run([&] { BarView->Track(); })) << "steps run: " << Script.StepsRun();
}

// A press that chooses an item waits for the button's release, which the
// popup it was on would otherwise take with it; but not for ever: a release
// that does not come (another program holding the pointer, a button held
// down) must not stop the program, and what needs painting meanwhile is
// painted (the item the press chose is drawn unselected once the menu has
// ended).
TEST_F(MenuTracking, AChoiceByAPressWaitsForTheReleaseOnlyAWhile) {
  const TPoint OnTwo = Point(MenuAt.X + 50, MenuAt.Y + 3 + 15 + 20 + 10);
  const COLORREF Selected = PixelToRGB(SelectedPixel), Normal = PixelToRGB(NormalPixel);
  std::atomic<bool> Watching{true};
  std::atomic<bool> SawSelected{false}, SawUnselectedAfter{false};
  std::thread Watcher([&] {
    while (Watching) {
      const COLORREF Now = ScreenPixel(OnTwo.X, OnTwo.Y);
      if (Now == Selected) SawSelected = true;
      if (Now == Normal && SawSelected) SawUnselectedAfter = true;
      Sleep(5);
    }
  });
  bool HeldAtClose = false;
  TMenuScript Script;
  Script.Add(Steps({At(OnTwo.X, OnTwo.Y)}), Expect({"&Two"}));
  Script.Add("xdotool mousedown 1; sleep 4; xdotool mouseup 1");
  const bool Closed = Script.Run([&] {
    Root->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
    HeldAtClose = GetAsyncKeyState(VK_LBUTTON) < 0;
  });
  Watching = false;
  Watcher.join();
  ASSERT_TRUE(Closed) << "steps run: " << Script.StepsRun();
  EXPECT_TRUE(HeldAtClose) << "the menu waited for the release";
  EXPECT_TRUE(SawUnselectedAfter) << "nothing was painted while the release was awaited";
  Application->ProcessMessages();
  EXPECT_EQ(Clicks, std::vector<std::string>{"&Two"});
}

// Keys are ignored while the primary button is held, which is the right one
// when the buttons are swapped. The runtime here swaps only what the system
// reports, not the buttons' messages: the left button still sends its own
// messages, which makes a press on an item that cannot be chosen harmless.
TEST_F(MenuTracking, TheButtonHeldIsThePrimaryOneWhenTheButtonsAreSwapped) {
  struct TSwapped {
    BOOL Before = SwapMouseButton(TRUE);
    ~TSwapped() { SwapMouseButton(Before); }
  } Swapped;
  ASSERT_TRUE(GetSystemMetrics(SM_SWAPBUTTON));
  TMenuScript Script;
  Script.AddLater(MoveOnto(Disabled, 0, "mousedown 1"), Expect({"Disabled"}));
  // The left button is the secondary one now: keys work while it is held.
  Script.Add(Steps({"key Up"}), Expect({"&Two"}));
  Script.Add(Steps({"key Down"}), Expect({"Disabled"}));
  Script.Add(Steps({"mouseup 1", "mousedown 3"}), Expect({"Disabled"}));
  // The right one is the primary one: keys wait for it.
  Script.Add(Steps({"key Up"}), Expect({"Disabled"}));
  Script.Add(Steps({"mouseup 3"}), Expect({"Disabled"}));
  Script.Add(Steps({"key Up"}), Expect({"&Two"}));
  Script.Add(Steps({"key Escape"}));
  ASSERT_TRUE(Script.Run(OpenMenu())) << "steps run: " << Script.StepsRun();
  Application->ProcessMessages();
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(MenuTracking, APressOutsideTheMenu) {
  const TPoint InRecorder = Point(850, 650), OnRecorderCaption = Point(850, 510);
  {
    SCOPED_TRACE("a click outside closes the menu and reaches the window under the mouse");
    TMenuScript Script;
    Script.Add("", Expect({"&One"}));
    Script.Add(Steps({At(InRecorder.X, InRecorder.Y) + " click 1"}));
    ASSERT_TRUE(Script.Run(OpenMenu()));
    Application->ProcessMessages();
    ASSERT_EQ(Recorder->Presses.size(), 1u);
    EXPECT_EQ(Recorder->Presses[0].Msg, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(Recorder->Presses[0].PopupsOpen, 0u);
  }
  ASSERT_TRUE(Owner->TakeKeyboard());
  Recorder->Presses.clear();
  {
    SCOPED_TRACE("other buttons and the wheel are swallowed; a press on a frame closes and acts on that window");
    TMenuScript Script;
    // Only the levels are looked at: the runtime itself activates a window
    // of the program that gets a press when the press is taken out.
    Script.Add(Steps({At(InRecorder.X, InRecorder.Y) + " click 3", "click 2", "click 4", "click 5"}),
               [this] { EXPECT_EQ(State(false), TState{"&One"}); });
    Script.Add(Steps({"key s"}), [this] { EXPECT_EQ(State(false), (TState{"&Sub", "&Alpha"})); });
    Script.Add(Steps({At(OnRecorderCaption.X, OnRecorderCaption.Y) + " click 1"}));
    ASSERT_TRUE(Script.Run(OpenMenu()));
    Application->ProcessMessages();
    ASSERT_EQ(Recorder->Presses.size(), 1u);
    EXPECT_EQ(Recorder->Presses[0].Msg, UINT(WM_NCLBUTTONDOWN));
    EXPECT_EQ(Recorder->Presses[0].PopupsOpen, 0u);
    // The press on its caption activated it.
    EXPECT_EQ(GetActiveWindow(), Recorder->Handle());
  }
}

TEST_F(MenuTracking, TheMouseOnABar) {
  TMenuScript Script;
  Script.Add("", Expect({"&File"}, true));
  // A click on an entry opens its popup on the release.
  Script.AddLater(MoveOntoBar(File, "click 1"), Expect({"&File", "New"}, true));
  Script.AddLater(MoveOnto(File->Items(1)), Expect({"&File", "Open"}, true));
  // Onto another entry: the open popup closes and that entry's opens.
  Script.AddLater(MoveOntoBar(Window), Expect({"&Window", "Tile"}, true));
  // A click on the entry whose popup is open changes nothing.
  Script.AddLater(MoveOntoBar(Window, "click 1"), Expect({"&Window", "Tile"}, true));
  Script.AddLater(MoveOnto(Tile, 0, "click 1"));
  ASSERT_TRUE(Script.Run([&] { BarView->Track(); })) << "steps run: " << Script.StepsRun();
  EXPECT_FALSE(BarView->GetTracking());
  EXPECT_EQ(BarView->GetSelected(), nullptr);
  Application->ProcessMessages();
  EXPECT_EQ(Clicks, std::vector<std::string>{"Tile"});
}

TEST_F(MenuTracking, TheChosenItemRunsOnceEveryPopupWindowIsGone) {
  std::vector<size_t> AliveAtClick;
  Beta->SetOnClick([&](TObject*) { AliveAtClick.push_back(PopupWindows().size()); });
  TMenuScript Script;
  Script.Add(Steps({"key s"}), Expect({"&Sub", "&Alpha"}));
  Script.Add(Steps({"key b"}));
  ASSERT_TRUE(Script.Run(OpenMenu()));
  EXPECT_TRUE(AliveAtClick.empty()) << "the click ran inside the menu";
  Application->ProcessMessages();
  EXPECT_EQ(AliveAtClick, std::vector<size_t>{0});
}

// The platform's menus close when another program becomes the active one and
// when the mode of the window that owns them is cancelled (as the system
// does when a dialog appears); so do ours, a submenu or the bar alone open.
TEST_F(MenuTracking, AnotherProgramActivatedOrACancelledModeEndsTheMenu) {
  TOtherThreadWindow Other(RECT{700, 100, 1000, 300});
  struct TCase {
    const char* Name;
    std::function<void()> Do;
  };
  const TCase Cases[] = {
      {"another program's window becomes the active one", [&] { SetForegroundWindow(Other.Handle()); }},
      {"the mode of the form that owns the menu is cancelled",
       [&] { SendMessageA(Owner->Form()->Handle(), WM_CANCELMODE, 0, 0); }},
      {"the mode of the menu's innermost window (a popup, or the bar) is cancelled",
       [&] {
         const std::vector<TQvPopupWindow*> Popups = OpenPopups();
         SendMessageA(Popups.empty() ? BarControl->Handle() : Popups.back()->Handle(), WM_CANCELMODE, 0, 0);
       }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    for (bool WithBar : {false, true}) {
      SCOPED_TRACE(WithBar ? "the bar without a popup" : "a submenu open");
      ASSERT_TRUE(Owner->TakeKeyboard());
      ASSERT_TRUE(MoveTo(5, 1015));
      TMenuScript Script;
      if (WithBar)
        Script.Add("", [&] {
          EXPECT_EQ(State(true), TState{"&File"});
          C.Do();
        });
      else
        Script.Add(Steps({"key s"}), [&] {
          EXPECT_EQ(State(false), (TState{"&Sub", "&Alpha"}));
          C.Do();
        });
      ASSERT_TRUE(Script.Run([&] {
        if (WithBar)
          BarView->Track();
        else
          Root->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
      })) << "steps run: "
          << Script.StepsRun();
      EXPECT_TRUE(OpenPopups().empty());
      EXPECT_FALSE(BarView->GetTracking());
    }
  }
  Application->ProcessMessages();
  EXPECT_TRUE(Clicks.empty());
}

// A quit message posted while a submenu is open ends every level of the menu
// and stays queued, so the program's loop still ends.
TEST_F(MenuTracking, AQuitClosesTheMenuAndStillEndsTheProgram) {
  bool MenuClosed = false, QuitQueued = false;
  HWND Opener = AllocateHWnd([&](TMessage& M) {
    if (M.Msg != WM_USER) {
      M.Result = DefWindowProcA(nullptr, M.Msg, M.WParam, M.LParam);
      return;
    }
    TMenuScript Script;
    Script.Add(Steps({"key s"}), [&] {
      EXPECT_EQ(State(false), (TState{"&Sub", "&Alpha"}));
      Application->Terminate();
    });
    EXPECT_TRUE(Script.Run(OpenMenu()));
    MenuClosed = OpenPopups().empty();
    MSG Quit;
    QuitQueued = PeekMessageA(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
    // Without it the program's loop below would never end.
    if (!QuitQueued) Application->Terminate();
  });
  PostMessageA(Opener, WM_USER, 0, 0);
  Application->Run();
  DeallocateHWnd(Opener);
  EXPECT_TRUE(MenuClosed);
  EXPECT_TRUE(QuitQueued);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(Clicks.empty());
}

// An open menu that gets no input sleeps until a message comes: a loop that
// looked for messages over and over would keep a core busy.
TEST_F(MenuTracking, AnIdleMenuSleeps) {
  // The measure itself sees a busy thread, however busy the machine is.
  const double BusyStart = ProcessCpuSeconds();
  const ULONGLONG GiveUp = GetTickCount64() + 5000;
  while (ProcessCpuSeconds() - BusyStart < 0.15 && GetTickCount64() < GiveUp) {}
  ASSERT_GE(ProcessCpuSeconds() - BusyStart, 0.15);

  double CpuStart = 0;
  ULONGLONG WallStart = 0;
  TMenuScript Script;
  Script.Add(Steps({"key s"}), [&] {
    CpuStart = ProcessCpuSeconds();
    WallStart = GetTickCount64();
  });
  // Nothing but the script's own timer for a second and a half.
  Script.Add("sleep 1.5", [&] {
    const double Cpu = ProcessCpuSeconds() - CpuStart;
    const double Wall = static_cast<double>(GetTickCount64() - WallStart) / 1000;
    EXPECT_GE(Wall, 1.4);
    EXPECT_LT(Cpu / Wall, 0.2) << Cpu << " s of processor time in " << Wall << " s";
    EXPECT_EQ(State(false), (TState{"&Sub", "&Alpha"}));
  });
  Script.Add(Steps({"key Escape", "key Escape"}));
  ASSERT_TRUE(Script.Run(OpenMenu()));
}

}  // namespace
