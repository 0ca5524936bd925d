// The menu bar driven by the real mouse and keyboard: a click on an entry
// opens its popup on release, moving along the bar switches popups (only the
// first one animated), Alt with a letter and F10 enter the bar from the
// keyboard, shortcuts fire wherever the mouse is, and the entry under the
// mouse is shown hot until the mouse leaves the bar.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/ShortCuts.h"
#include "controls/QvGlazeMenus.h"
#include "controls/QvMenus.h"
#include "graphics/QvPixel.h"
#include "items/QvMenuForm.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using namespace menu_test;

class MenuBarInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MoveTo(5, 1015));
    Owner = std::make_unique<TOwnerForm>(Bounds(200, 150, 500, 300));
    TForm* Form = Owner->Form();
    Bar = New<TQvCustomMenuBar>(Form);
    Bar->SetParent(Form);
    TItemFactory Items(Form, &Log);
    File = Items.Add(Bar->GetItems(), "&File");
    NewItem = Items.Add(File, "&New");
    NewItem->SetShortCut(TextToShortCut("Ctrl+N"));
    Items.Add(File, "-");
    Items.Add(File, "&Close");
    Edit = Items.Add(Bar->GetItems(), "&Edit");
    Items.Add(Edit, "&Copy");
    Items.Add(Edit, "&Paste");
    Window = Items.Add(Bar->GetItems(), "&Window");
    Items.Add(Window, "&Tile");
    Bar->SetShowAnimation(TQvAnimation::qaFade);
    Bar->SetShowAnimationTime(60);
    static_cast<TComponent*>(Bar)->Loaded();
    Owner->Skin()->SetMenuBar(Bar);
    Application->ProcessMessages();
  }
  void TearDown() override {
    Owner.reset();
    Application->ProcessMessages();
  }

  // The centre of an entry on the screen.
  TPoint EntryAt(TQvCustomItem* Item) { return Bar->ClientToScreen(CentreOf(Bar->View()->GetItemRect(Item))); }
  std::string MoveToEntry(TQvCustomItem* Item) {
    const TPoint P = EntryAt(Item);
    return At(P.X, P.Y);
  }
  // The item whose children the only open popup shows, or null.
  TQvCustomItem* OpenMenu() {
    std::vector<TQvPopupWindow*> Popups = OpenPopups();
    return Popups.size() == 1 ? Popups.front()->View()->GetItem() : nullptr;
  }
  // Runs Script while the application's loop runs, until its last check has
  // run and the menu it opened has closed.
  bool Play(TMenuScript& Script) {
    bool Done = false;
    Script.Add("", [&] { Done = true; });
    return Script.Run([&] { PumpUntil([&] { return Done && !Bar->View()->GetTracking(); }); }) && Done;
  }

  std::vector<std::string> Log;
  std::unique_ptr<TOwnerForm> Owner;
  TQvCustomMenuBar* Bar = nullptr;
  TQvCustomItem* File = nullptr;
  TQvCustomItem* NewItem = nullptr;
  TQvCustomItem* Edit = nullptr;
  TQvCustomItem* Window = nullptr;
};

TEST_F(MenuBarInput, TheBarIsAsHighAsItsEntriesAcrossTheTopOfTheForm) {
  EXPECT_EQ(Bar->Height(), ItemHeight);
  EXPECT_EQ(Bar->Width(), Owner->Form()->ClientWidth());
  EXPECT_EQ(Bar->View()->GetItemRect(Edit), Rect(BarItemWidth, 0, 2 * BarItemWidth, ItemHeight));
}

TEST_F(MenuBarInput, AClickOpensTheEntrysPopupOnReleaseAndMovingAlongTheBarSwitchesWithoutAnimation) {
  TMenuScript Script;
  Script.Add(Steps({MoveToEntry(File), "mousedown 1"}), [&] {
    EXPECT_TRUE(Bar->View()->GetTracking());
    EXPECT_EQ(Bar->View()->GetSelected(), File);
    EXPECT_TRUE(OpenPopups().empty());
  });
  Script.Add(Steps({"mouseup 1"}), [&] {
    EXPECT_EQ(OpenMenu(), File);
    // The first popup after entering the bar plays the bar's animation.
    if (!OpenPopups().empty()) EXPECT_EQ(OpenPopups().front()->PopupForm()->GetShowAnimation(), TQvAnimation::qaFade);
  });
  Script.Add(Steps({MoveToEntry(Edit)}), [&] {
    EXPECT_EQ(Bar->View()->GetSelected(), Edit);
    EXPECT_EQ(OpenMenu(), Edit);
    if (!OpenPopups().empty()) EXPECT_EQ(OpenPopups().front()->PopupForm()->GetShowAnimation(), TQvAnimation::qaNone);
  });
  Script.Add(Steps({MoveToEntry(Window)}), [&] {
    EXPECT_EQ(OpenMenu(), Window);
    if (!OpenPopups().empty()) EXPECT_EQ(OpenPopups().front()->PopupForm()->GetShowAnimation(), TQvAnimation::qaNone);
  });
  // A press outside every level closes the menu.
  const TPoint Outside = Owner->Form()->ClientToScreen(Point(250, 200));
  Script.Add(Steps({At(Outside.X, Outside.Y), "click 1"}), [&] { EXPECT_TRUE(OpenPopups().empty()); });
  ASSERT_TRUE(Play(Script));
  EXPECT_FALSE(Bar->View()->GetTracking());
  EXPECT_TRUE(Log.empty());

  // Entering the bar again animates its first popup again.
  TMenuScript Again;
  Again.Add(Steps({MoveToEntry(Edit), "click 1"}), [&] {
    EXPECT_EQ(OpenMenu(), Edit);
    if (!OpenPopups().empty()) EXPECT_EQ(OpenPopups().front()->PopupForm()->GetShowAnimation(), TQvAnimation::qaFade);
  });
  Again.Add(Steps({"key Escape", "key Escape"}), [&] { EXPECT_TRUE(OpenPopups().empty()); });
  ASSERT_TRUE(Play(Again));
}

TEST_F(MenuBarInput, ChoosingAnItemOfAnOpenedPopupRunsItAfterTheMenuHasClosed) {
  // The drop-down opens below the entry: its 3-pixel border, "&New", the
  // separator, then "&Close".
  const TRect R = Bar->View()->GetItemRect(File);
  const TPoint Close = Bar->ClientToScreen(
      Point(R.Left + 3 + ItemWidth / 2, R.Bottom + 3 + ItemHeight + SeparatorHeight + ItemHeight / 2));
  // Run once every level is gone.
  File->Items(2)->SetOnClick([&](TObject*) { Log.push_back(OpenPopups().empty() ? "closed" : "open"); });
  TMenuScript Script;
  Script.Add(Steps({MoveToEntry(File), "click 1"}), [&] { EXPECT_EQ(OpenMenu(), File); });
  Script.Add(Steps({At(Close.X, Close.Y)}), [&] {
    ASSERT_EQ(OpenPopups().size(), 1u);
    EXPECT_EQ(OpenPopups().front()->View()->GetSelected(), File->Items(2));
  });
  Script.Add(Steps({"click 1"}));
  ASSERT_TRUE(Play(Script));
  ASSERT_TRUE(PumpUntil([&] { return !Log.empty(); }));
  EXPECT_EQ(Log, std::vector<std::string>{"closed"});
}

// The runtime hands a press to the window that the display stacks under the
// mouse, which can lie above a popup there while the program's own order has
// the popup on top; the press then reaches a window beneath the popup, as a
// frame press when a caption lies there. Raised by the display alone, that
// window stands in for the mismatch: the program still has the popup on top.
TEST_F(MenuBarInput, APressOnAnEntryThatReachesTheWindowBeneathChoosesTheEntry) {
  const TRect R = Bar->View()->GetItemRect(File);
  const TPoint Close = Bar->ClientToScreen(
      Point(R.Left + 3 + ItemWidth / 2, R.Bottom + 3 + ItemHeight + SeparatorHeight + ItemHeight / 2));
  const TPoint NewAt = Bar->ClientToScreen(Point(R.Left + 3 + ItemWidth / 2, R.Bottom + 3 + ItemHeight / 2));
  // Its caption lies under "&Close", its client area under "&New".
  const RECT Under{Close.X - 120, Close.Y - 12, Close.X + 200, Close.Y + 100};
  struct TCase {
    const char* Name;
    bool Child;          // inside the form that owns the menu, as an MDI child is
    const char* Raised;  // the window the display raises over the popup
    const char* Press;   // where the press is, on the screen
  };
  const TCase Cases[] = {
      {"another window's caption", false, "Recording", "close"},
      {"a child's caption inside the owner", true, "Menu Owner", "close"},
      {"the owner's client area", false, "Menu Owner", "new"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Log.clear();
    TRecordingWindow Other(Under, Case.Child ? Owner->Form()->Handle() : nullptr);
    const TPoint P = std::string(Case.Press) == "close" ? Close : NewAt;
    TMenuScript Script;
    Script.Add(Steps({MoveToEntry(File), "click 1"}), [&] { EXPECT_EQ(OpenMenu(), File); });
    Script.Add(std::string("xdotool search --name '^") + Case.Raised + "$' windowraise; sleep 0.2; " +
               Steps({At(P.X, P.Y), "click 1"}));
    ASSERT_TRUE(Play(Script));
    EXPECT_TRUE(PumpUntil([&] { return !Log.empty(); }));
    EXPECT_EQ(Log, std::vector<std::string>{P == Close ? "&Close" : "&New"});
    EXPECT_TRUE(Other.Presses.empty());
  }
}

struct TKeyCase {
  const char* Name;
  const char* Keys;
  const char* Selected;             // the bar's entry
  const char* Opened;               // the entry whose popup is open, "" for none
  bool ControlHasKeyboard = false;  // a control of the form has it, not the form
};

TEST_F(MenuBarInput, TheKeyboardEntersTheBarThroughTheForm) {
  const TKeyCase Cases[] = {
      {"Alt with a letter opens that entry", "key alt+e", "&Edit", "&Edit"},
      {"Alt with the letter of the last entry", "key alt+w", "&Window", "&Window"},
      {"F10 selects the first entry without opening it", "key F10", "&File", ""},
      {"Alt alone does the same", "key alt", "&File", ""},
      {"Alt with a letter while a control has the keyboard", "key alt+e", "&Edit", "&Edit", true},
      {"Alt alone while a control has the keyboard", "key alt", "&File", "", true},
  };
  auto* Control = New<TWinControl>(Owner->Form());
  Control->SetBounds(40, 60, 200, 100);
  Control->SetParent(Owner->Form());
  for (const TKeyCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A click on the form would leave the keyboard with the control; the
    // cases of the control come last, while the form has the pointer.
    if (Case.ControlHasKeyboard) {
      Control->SetFocus();
      ASSERT_TRUE(PumpUntil([&] { return Control->Focused(); }));
    } else {
      ASSERT_TRUE(Owner->TakeKeyboard());
    }
    TMenuScript Script;
    Script.Add(Steps({Case.Keys}), [&] {
      EXPECT_TRUE(Bar->View()->GetTracking());
      TQvCustomItem* Selected = Bar->View()->GetSelected();
      EXPECT_EQ(Selected ? Selected->GetCaption() : "", Case.Selected);
      TQvCustomItem* Opened = OpenMenu();
      EXPECT_EQ(Opened ? Opened->GetCaption() : "", Case.Opened);
    });
    // Escape closes a popup, then the bar; F10 ends the menu at once.
    Script.Add(Steps({"key F10"}), [&] { EXPECT_TRUE(OpenPopups().empty()); });
    ASSERT_TRUE(Play(Script));
    EXPECT_FALSE(Bar->View()->GetTracking());
  }
}

struct TMenuKeyCase {
  const char* Name;
  WORD Key;  // the character the menu key command carries
  bool EntersBar;
  bool OpensSystemMenu;
};

// The system's menu key command, as Alt with a character sends it: a letter
// enters the bar with that letter; a hyphen is for an MDI child's own menu
// and a space for the form's system menu, never the bar.
TEST_F(MenuBarInput, OnlyALetterOfTheMenuKeyCommandEntersTheBar) {
  const TMenuKeyCase Cases[] = {
      {"a letter", 'e', true, false},
      {"a hyphen", '-', false, false},
      {"a space", ' ', false, true},
  };
  for (const TMenuKeyCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(Owner->TakeKeyboard());
    TMenuScript Script;
    bool Done = false;
    Script.Add("", [&] {
      EXPECT_EQ(Bar->View()->GetTracking(), Case.EntersBar);
      std::vector<TQvPopupWindow*> Popups = OpenPopups();
      if (Case.EntersBar) {
        EXPECT_EQ(OpenMenu(), Edit);
      } else if (Case.OpensSystemMenu) {
        ASSERT_EQ(Popups.size(), 1u);
        EXPECT_EQ(Popups.front()->View()->GetItem(), Owner->Skin()->SysMenu());
      } else {
        EXPECT_TRUE(Popups.empty());
      }
    });
    Script.Add(Steps({"key Escape", "key Escape"}), [&] { Done = true; });
    EXPECT_TRUE(Script.Run([&] {
      SendMessageA(Owner->Form()->Handle(), WM_SYSCOMMAND, SC_KEYMENU, Case.Key);
      PumpUntil([&] { return Done && !Bar->View()->GetTracking() && OpenPopups().empty(); });
    }));
    EXPECT_FALSE(Bar->View()->GetTracking());
    EXPECT_TRUE(OpenPopups().empty());
  }
}

// Alt with z caron, as the runtime delivers it to a wide window: the
// character arrives whole in WM_SYSCHAR, becomes the menu key command and
// opens the entry marked "&\u017D", whatever the user's code page.
TEST_F(MenuBarInput, AltWithALetterOfAnyScriptOpensTheEntryItMarks) {
  TItemFactory Items(Owner->Form(), &Log);
  TQvCustomItem* Yellow = Items.Add(Bar->GetItems(), "&\xC5\xBDlut\xC3\xA9");
  Items.Add(Yellow, "&Citron");
  Application->ProcessMessages();
  ASSERT_TRUE(IsWindowUnicode(Owner->Form()->Handle()));
  for (const WCHAR Key : {WCHAR{0x17E}, WCHAR{0x17D}}) {
    SCOPED_TRACE(static_cast<int>(Key));
    ASSERT_TRUE(Owner->TakeKeyboard());
    TMenuScript Script;
    bool Done = false;
    Script.Add("", [&] {
      EXPECT_TRUE(Bar->View()->GetTracking());
      EXPECT_EQ(OpenMenu(), Yellow);
    });
    Script.Add(Steps({"key Escape", "key Escape"}), [&] { Done = true; });
    EXPECT_TRUE(Script.Run([&] {
      SendMessageW(Owner->Form()->Handle(), WM_SYSCHAR, Key, LPARAM{1} << 29);
      PumpUntil([&] { return Done && !Bar->View()->GetTracking() && OpenPopups().empty(); });
    }));
    EXPECT_FALSE(Bar->View()->GetTracking());
  }
}

TEST_F(MenuBarInput, AnAcceleratorLetterInTheOpenedPopupChoosesItsItem) {
  ASSERT_TRUE(Owner->TakeKeyboard());
  TMenuScript Script;
  Script.Add(Steps({"key alt+f"}), [&] { EXPECT_EQ(OpenMenu(), File); });
  Script.Add(Steps({"key c"}));
  ASSERT_TRUE(Play(Script));
  ASSERT_TRUE(PumpUntil([&] { return !Log.empty(); }));
  EXPECT_EQ(Log, std::vector<std::string>{"&Close"});
}

TEST_F(MenuBarInput, ShortcutsFireWhereverTheMouseIs) {
  ASSERT_TRUE(Owner->TakeKeyboard());
  const TPoint Places[] = {EntryAt(Edit), Owner->Form()->ClientToScreen(Point(250, 200)), Point(5, 1015)};
  for (const TPoint& P : Places) {
    Log.clear();
    ASSERT_TRUE(Xdotool(At(P.X, P.Y) + " key ctrl+n"));
    ASSERT_TRUE(PumpUntil([&] { return !Log.empty(); }));
    EXPECT_EQ(Log, std::vector<std::string>{"&New"});
    EXPECT_FALSE(Bar->View()->GetTracking());
  }
  // A key that is no shortcut clicks nothing.
  Log.clear();
  ASSERT_TRUE(Xdotool("key ctrl+m"));
  EXPECT_TRUE(Log.empty());
}

TEST_F(MenuBarInput, TheEntryUnderTheMouseIsHotUntilTheMouseLeavesTheBarWhichFiresNoLeaveEvent) {
  int Enters = 0, Leaves = 0;
  Bar->SetOnMouseEnter([&](TObject*) { ++Enters; });
  Bar->SetOnMouseLeave([&](TObject*) { ++Leaves; });
  ASSERT_TRUE(Xdotool(MoveToEntry(Edit)));
  ASSERT_TRUE(PumpUntil([&] { return Bar->View()->GetSelected() == Edit; }));
  EXPECT_FALSE(Bar->View()->GetTracking());
  // The hot entry is painted selected.
  const TRect R = Bar->View()->GetItemRect(Edit);
  EXPECT_TRUE(PumpUntil([&] {
    return ScreenPixel(Bar->ClientToScreen(Point(R.Left + 2, R.Top + 2)).X,
                       Bar->ClientToScreen(Point(R.Left + 2, R.Top + 2)).Y) == PixelToRGB(SelectedPixel);
  }));
  ASSERT_TRUE(Xdotool(MoveToEntry(Window)));
  ASSERT_TRUE(PumpUntil([&] { return Bar->View()->GetSelected() == Window; }));
  const TPoint Below = Owner->Form()->ClientToScreen(Point(250, 200));
  ASSERT_TRUE(MoveTo(Below.X, Below.Y));
  ASSERT_TRUE(PumpUntil([&] { return Bar->View()->GetSelected() == nullptr; }));
  EXPECT_FALSE(Bar->MouseInControl());
  EXPECT_EQ(Enters, 1);
  EXPECT_EQ(Leaves, 0);
}

// The Glaze bar on the screen: its face colour, and an entry under the
// mouse in the hot colour.
TEST(GlazeMenuBarInput, ShowsItsFaceAndTheHotEntryInTheGlazeColours) {
  ASSERT_TRUE(MoveTo(5, 1015));
  TOwnerForm Owner(Bounds(200, 150, 500, 300));
  auto* Bar = New<TQvGlazeMenuBar>(Owner.Form());
  Bar->SetParent(Owner.Form());
  TItemFactory Items(Owner.Form(), nullptr);
  TQvCustomItem* File = Items.Add<TQvGlazeItem>(Bar->GetItems(), "&File");
  Items.Add<TQvGlazeItem>(File, "&New");
  static_cast<TComponent*>(Bar)->Loaded();
  Application->ProcessMessages();
  const TRect R = Bar->View()->GetItemRect(File);
  // Right of the entries: the bar's own face.
  const TPoint Face = Bar->ClientToScreen(Point(Bar->Width() - 5, Bar->Height() / 2));
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(Face.X, Face.Y) == RGB(237, 237, 238); }));
  // Inside the entry's rounded outline, left of its text.
  const TPoint Inside = Bar->ClientToScreen(Point(R.Left + 3, (R.Top + R.Bottom) / 2));
  EXPECT_EQ(ScreenPixel(Inside.X, Inside.Y), RGB(237, 237, 238));
  ASSERT_TRUE(MoveTo(Bar->ClientToScreen(CentreOf(R)).X, Bar->ClientToScreen(CentreOf(R)).Y));
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(Inside.X, Inside.Y) == PixelToRGB(GlazeHotPixel); }));
  ASSERT_TRUE(MoveTo(5, 1015));
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(Inside.X, Inside.Y) == RGB(237, 237, 238); }));
}

}  // namespace
