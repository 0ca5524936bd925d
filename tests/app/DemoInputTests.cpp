// The demo used as a user uses it, with the real mouse and keyboard: children
// made from the menu bar and numbered, a maximized child merged into the main
// form (caption and buttons in the bar), activation and resizing with a child
// maximized, the Window menu, magnetic edges, and every caption button and
// the system menu on the main form and on a child.
#include <gtest/gtest.h>

#include "tests/app/DemoTestSupport.h"

namespace {

using namespace demo_test;
using enum TQvBorderIcon;
using enum TQvWindowState;

using Captions = std::vector<std::string>;

TRect ClientWindowRect(TCustomForm* Main) {
  RECT R{};
  GetClientRect(Main->ClientHandle(), &R);
  return Rect(R.left, R.top, R.right, R.bottom);
}

using DemoInput = DemoTest;

TEST_F(DemoInput, ChildrenAreNumberedByTheMenuAndNumbersAreNotReused) {
  for (int I = 0; I < 3; ++I) ASSERT_TRUE(NewChild());
  EXPECT_EQ(ChildCaptions(Main), (Captions{"Child Window 1", "Child Window 2", "Child Window 3"}));
  TCustomForm* Second = ChildCaptioned(Main, "Child Window 2");
  ASSERT_NE(Second, nullptr);
  ASSERT_TRUE(ClickButton(Second, qbiClose));
  ASSERT_TRUE(PumpUntil([&] { return Main->MDIChildCount() == 2; }));
  ASSERT_TRUE(NewChild());
  EXPECT_EQ(ChildCaptions(Main), (Captions{"Child Window 1", "Child Window 3", "Child Window 4"}));
}

TEST_F(DemoInput, AMaximizedChildMergesItsCaptionAndPutsItsButtonsInTheBar) {
  ASSERT_TRUE(NewChild());
  TCustomForm* Child = Main->ActiveMDIChild();
  ASSERT_NE(Child, nullptr);
  const TRect Normal = skinned_window::BoundsInParent(Child->Handle());
  auto ButtonsInBar = [&] {
    for (TQvItemKind Kind :
         {TQvItemKind::ikSysIcon, TQvItemKind::ikMinimize, TQvItemKind::ikRestore, TQvItemKind::ikClose})
      if (!SysItemOf(Bar, Kind)->GetVisible()) return false;
    return true;
  };
  EXPECT_FALSE(ButtonsInBar());

  // Maximize, then restore from the bar.
  ASSERT_TRUE(ClickButton(Child, qbiMaximize));
  EXPECT_EQ(SkinOf(Child)->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Main->Caption(), "MDI Form - [Child Window 1]");
  EXPECT_TRUE(ButtonsInBar());
  const TRect Client = ClientWindowRect(Main);
  EXPECT_EQ(skinned_window::BoundsInParent(Child->Handle()), Rect(0, 0, Client.Right + 1, Client.Bottom + 1));
  ASSERT_TRUE(ClickAt(SysItemCentre(Bar, TQvItemKind::ikRestore)));
  EXPECT_EQ(SkinOf(Child)->GetWindowState(), qwsNormal);
  EXPECT_EQ(Main->Caption(), "MDI Form");
  EXPECT_FALSE(ButtonsInBar());
  EXPECT_EQ(skinned_window::BoundsInParent(Child->Handle()), Normal);

  // Maximize, then minimize from the bar.
  ASSERT_TRUE(ClickButton(Child, qbiMaximize));
  ASSERT_EQ(Main->Caption(), "MDI Form - [Child Window 1]");
  ASSERT_TRUE(ClickAt(SysItemCentre(Bar, TQvItemKind::ikMinimize)));
  EXPECT_EQ(SkinOf(Child)->GetWindowState(), qwsMinimized);
  EXPECT_EQ(Main->Caption(), "MDI Form");
  EXPECT_FALSE(ButtonsInBar());

  // Another child maximized, then closed from the bar.
  ASSERT_TRUE(NewChild());
  TCustomForm* Second = Main->ActiveMDIChild();
  ASSERT_TRUE(ClickButton(Second, qbiMaximize));
  ASSERT_EQ(Main->Caption(), "MDI Form - [Child Window 2]");
  ASSERT_TRUE(ClickAt(SysItemCentre(Bar, TQvItemKind::ikClose)));
  ASSERT_TRUE(PumpUntil([&] { return Main->MDIChildCount() == 1; }));
  EXPECT_EQ(Main->Caption(), "MDI Form");
  EXPECT_FALSE(ButtonsInBar());
}

struct TSysMenuWayOut {
  const char* Entry;
  TQvWindowState State;
};

// Every entry of the maximized child's menu that leaves the maximized state
// gives the main form its caption and its bar back.
TEST_F(DemoInput, TheBarsIconOpensTheMaximizedChildsSystemMenu) {
  const TSysMenuWayOut Cases[] = {{"&Restore", qwsNormal}, {"Ro&llup", qwsRollup}, {"Mi&nimize", qwsMinimized}};
  for (const TSysMenuWayOut& Case : Cases) {
    SCOPED_TRACE(Case.Entry);
    ASSERT_TRUE(NewChild());
    TCustomForm* Child = Main->ActiveMDIChild();
    ASSERT_TRUE(ClickButton(Child, qbiMaximize));
    ASSERT_TRUE(SysItemOf(Bar, TQvItemKind::ikSysIcon)->GetVisible());
    ASSERT_TRUE(ChooseFromPopup(SysItemCentre(Bar, TQvItemKind::ikSysIcon), Case.Entry));
    EXPECT_EQ(SkinOf(Child)->GetWindowState(), Case.State);
    EXPECT_EQ(Main->Caption(), "MDI Form");
    EXPECT_EQ(Bar->SysForm(), nullptr);
    for (TQvItemKind Kind :
         {TQvItemKind::ikSysIcon, TQvItemKind::ikMinimize, TQvItemKind::ikRestore, TQvItemKind::ikClose})
      EXPECT_FALSE(SysItemOf(Bar, Kind)->GetVisible());
    TObject::Free(Child);
    Application->ProcessMessages();
  }
}

TEST_F(DemoInput, ActivatingAnotherChildWhileOneIsMaximizedMaximizesIt) {
  ASSERT_TRUE(NewChild());
  ASSERT_TRUE(NewChild());
  TCustomForm* Second = Main->ActiveMDIChild();
  ASSERT_EQ(Second->Caption(), "Child Window 2");
  ASSERT_TRUE(ClickButton(Second, qbiMaximize));
  ASSERT_EQ(Main->Caption(), "MDI Form - [Child Window 2]");
  // The next child, as the keyboard of any MDI program goes to it.
  ASSERT_TRUE(RunOnHost(Steps({"key ctrl+F6"})));
  TCustomForm* First = ChildCaptioned(Main, "Child Window 1");
  ASSERT_TRUE(PumpUntil([&] { return Main->ActiveMDIChild() == First; }));
  EXPECT_TRUE(PumpUntil([&] { return SkinOf(First)->GetWindowState() == qwsMaximized; }));
  EXPECT_EQ(Main->Caption(), "MDI Form - [Child Window 1]");
  const TRect Client = ClientWindowRect(Main);
  EXPECT_EQ(skinned_window::BoundsInParent(First->Handle()), Rect(0, 0, Client.Right + 1, Client.Bottom + 1));
}

// Whether the bar carries the icon and buttons of Child, and only then.
bool BarServes(TQvCustomMenuBar* Bar, TCustomForm* Child) {
  for (TQvItemKind Kind :
       {TQvItemKind::ikSysIcon, TQvItemKind::ikMinimize, TQvItemKind::ikRestore, TQvItemKind::ikClose})
    if (!SysItemOf(Bar, Kind)->GetVisible()) return false;
  return Bar->SysForm() && Bar->SysForm() == SkinOf(Child);
}

struct TCloseCase {
  const char* Name;
  bool ByKey;  // Ctrl+F4; otherwise Window / Close
};

TEST_F(DemoInput, ClosingTheActiveOfTwoMaximizedChildrenLeavesTheBarServingTheOther) {
  const TCloseCase Cases[] = {{"Window / Close", false}, {"Ctrl+F4", true}};
  for (const TCloseCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(NewChild());
    TCustomForm* First = Main->ActiveMDIChild();
    ASSERT_TRUE(ClickButton(First, qbiMaximize));
    // The next one opens maximized.
    ASSERT_TRUE(NewChild());
    TCustomForm* Second = Main->ActiveMDIChild();
    ASSERT_NE(Second, First);
    ASSERT_TRUE(PumpUntil([&] { return SkinOf(Second)->GetWindowState() == qwsMaximized; }));
    ASSERT_TRUE(BarServes(Bar, Second));
    if (Case.ByKey)
      ASSERT_TRUE(RunOnHost(Steps({"key ctrl+F4"})));
    else
      ASSERT_TRUE(ChooseFromMenu(Bar, "Window", "Close"));
    ASSERT_TRUE(PumpUntil([&] { return Main->MDIChildCount() == 1; }));
    ASSERT_EQ(Main->ActiveMDIChild(), First);
    EXPECT_EQ(SkinOf(First)->GetWindowState(), qwsMaximized);
    EXPECT_EQ(Main->Caption(), "MDI Form - [" + First->Caption() + "]");
    // Without its items the bar would take the click below for its first
    // entry and open a menu.
    ASSERT_TRUE(PumpUntil([&] { return BarServes(Bar, First); }));
    // The bar's restore is the user's way back.
    ASSERT_TRUE(ClickAt(SysItemCentre(Bar, TQvItemKind::ikRestore)));
    EXPECT_EQ(SkinOf(First)->GetWindowState(), qwsNormal);
    EXPECT_EQ(Main->Caption(), "MDI Form");
    EXPECT_FALSE(SysItemOf(Bar, TQvItemKind::ikClose)->GetVisible());
    TObject::Free(First);
    Application->ProcessMessages();
  }
}

TEST_F(DemoInput, AfterSwitchingBetweenTwoMaximizedChildrenTheBarServesTheActiveOne) {
  ASSERT_TRUE(NewChild());
  TCustomForm* First = Main->ActiveMDIChild();
  ASSERT_TRUE(ClickButton(First, qbiMaximize));
  ASSERT_TRUE(NewChild());
  TCustomForm* Second = Main->ActiveMDIChild();
  ASSERT_TRUE(PumpUntil([&] { return SkinOf(Second)->GetWindowState() == qwsMaximized; }));
  ASSERT_EQ(First->Caption(), "Child Window 1");
  for (TCustomForm* Next : {First, Second, First}) {
    SCOPED_TRACE(Next->Caption());
    ASSERT_TRUE(RunOnHost(Steps({"key ctrl+F6"})));
    ASSERT_TRUE(PumpUntil([&] { return Main->ActiveMDIChild() == Next; }));
    EXPECT_EQ(Main->Caption(), "MDI Form - [" + Next->Caption() + "]");
    ASSERT_TRUE(BarServes(Bar, Next));
  }
  // The bar's close closes the child the caption names.
  ASSERT_TRUE(ClickAt(SysItemCentre(Bar, TQvItemKind::ikClose)));
  ASSERT_TRUE(PumpUntil([&] { return Main->MDIChildCount() == 1; }));
  EXPECT_EQ(ChildCaptions(Main), Captions{"Child Window 2"});
  // Closed from its buttons, a maximized child takes the others out of the
  // maximized state with it.
  EXPECT_EQ(SkinOf(Second)->GetWindowState(), qwsNormal);
  EXPECT_EQ(Main->Caption(), "MDI Form");
  EXPECT_EQ(Bar->SysForm(), nullptr);
}

TEST_F(DemoInput, ResizingTheMainFormKeepsTheMaximizedChildFillingTheClientArea) {
  ASSERT_TRUE(NewChild());
  TCustomForm* Child = Main->ActiveMDIChild();
  ASSERT_TRUE(ClickButton(Child, qbiMaximize));
  const TRect Before = WindowBounds(Main->Handle());
  // The bottom right corner of the frame, dragged out.
  ASSERT_TRUE(Drag(Point(Before.Right - 2, Before.Bottom - 2), Point(Before.Right + 58, Before.Bottom + 38)));
  const TRect After = WindowBounds(Main->Handle());
  EXPECT_EQ(After.Right - After.Left, Before.Right - Before.Left + 60);
  EXPECT_EQ(After.Bottom - After.Top, Before.Bottom - Before.Top + 40);
  EXPECT_EQ(skinned_window::BoundsInParent(Child->Handle()), ClientWindowRect(Main));
  EXPECT_EQ(Main->Caption(), "MDI Form - [Child Window 1]");
}

struct TAltKeyCase {
  const char* Name;
  bool WithChild;  // the keyboard is the child's; otherwise the empty client window's
};

// Alt with a letter reaches the main form's bar from whichever window has the
// keyboard, as a menu key of any MDI program does.
TEST_F(DemoInput, AltWithALetterEntersTheBarWhereverTheKeyboardIs) {
  const TAltKeyCase Cases[] = {{"no child, the client window has the keyboard", false},
                               {"a child has the keyboard", true}};
  TQvCustomItem* File = ChildItem(Bar->GetItems(), "File");
  ASSERT_NE(File, nullptr);
  for (const TAltKeyCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    HWND Keyboard = Main->ClientHandle();
    if (Case.WithChild) {
      ASSERT_TRUE(NewChild());
      TCustomForm* Child = Main->ActiveMDIChild();
      ASSERT_NE(Child, nullptr);
      ASSERT_TRUE(ClickAt(Child->ClientToScreen(Point(100, 60))));
      Keyboard = Child->Handle();
    }
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Keyboard; }));
    menu_test::TMenuScript Script;
    bool Done = false;
    Script.Add(Steps({"key alt+f"}), [&] {
      EXPECT_TRUE(Bar->View()->GetTracking());
      EXPECT_EQ(Bar->View()->GetSelected(), File);
    });
    Script.Add(Steps({"key Down"}), [&] {
      std::vector<TQvPopupWindow*> Popups = menu_test::OpenPopups();
      ASSERT_EQ(Popups.size(), 1u);
      EXPECT_EQ(Popups.front()->View()->GetItem(), File);
    });
    Script.Add(Steps({"key Escape", "key Escape"}), [&] {
      EXPECT_TRUE(menu_test::OpenPopups().empty());
      Done = true;
    });
    EXPECT_TRUE(Script.Run([&] { PumpUntil([&] { return Done && !Bar->View()->GetTracking(); }); }));
    EXPECT_FALSE(Bar->View()->GetTracking());
  }
}

// The maximized child's minimize, restore and close at the bar's right end,
// as the screen shows them.
std::vector<COLORREF> ButtonsOnScreen(TQvCustomMenuBar* Bar) {
  const TRect First = Bar->View()->GetItemRect(SysItemOf(Bar, TQvItemKind::ikMinimize));
  const TRect Last = Bar->View()->GetItemRect(SysItemOf(Bar, TQvItemKind::ikClose));
  const TPoint TopLeft = Bar->ClientToScreen(Point(First.Left, First.Top));
  const TPoint BottomRight = Bar->ClientToScreen(Point(Last.Right, Last.Bottom));
  return skinned_window::ScreenPixels(Rect(TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y));
}

TEST_F(DemoInput, TheMaximizedChildsButtonsStayAtTheBarsRightEndWhileTheMainFormIsResized) {
  ASSERT_TRUE(NewChild());
  TCustomForm* Child = Main->ActiveMDIChild();
  ASSERT_TRUE(ClickButton(Child, qbiMaximize));
  ASSERT_EQ(SkinOf(Child)->GetWindowState(), qwsMaximized);
  std::vector<COLORREF> Buttons;
  ASSERT_TRUE(PumpUntil([&] {
    Buttons = ButtonsOnScreen(Bar);
    return Buttons == ButtonsOnScreen(Bar);
  }));
  // The right border dragged left, then out again past where it was.
  for (int Step : {-120, 200}) {
    SCOPED_TRACE(Step);
    const TRect Before = WindowBounds(Main->Handle());
    const int Y = (Before.Top + Before.Bottom) / 2;
    ASSERT_TRUE(Drag(Point(Before.Right - 2, Y), Point(Before.Right - 2 + Step, Y)));
    ASSERT_EQ(WindowBounds(Main->Handle()).Right, Before.Right + Step);
    EXPECT_EQ(Bar->Width(), Main->ClientWidth());
    EXPECT_TRUE(PumpUntil([&] { return ButtonsOnScreen(Bar) == Buttons; }));
  }
}

TEST_F(DemoInput, WindowMenuClosesTilesAndCascades) {
  ASSERT_TRUE(NewChild());
  ASSERT_TRUE(NewChild());
  const TRect Client = ClientWindowRect(Main);
  ASSERT_TRUE(ChooseFromMenu(Bar, "Window", "Tile"));
  // Horizontal tiling: one above the other, each as wide as the client window.
  TCustomForm* First = ChildCaptioned(Main, "Child Window 1");
  TCustomForm* Second = ChildCaptioned(Main, "Child Window 2");
  for (TCustomForm* Child : {First, Second}) {
    const TRect B = skinned_window::BoundsInParent(Child->Handle());
    EXPECT_EQ(B.Left, 0);
    EXPECT_EQ(B.Right, Client.Right);
  }
  EXPECT_NE(First->Top(), Second->Top());
  ASSERT_TRUE(ChooseFromMenu(Bar, "Window", "Cascade"));
  EXPECT_NE(First->Left(), Second->Left());
  EXPECT_NE(First->Top(), Second->Top());
  EXPECT_LT(First->Width(), Client.Right);
  TCustomForm* Active = Main->ActiveMDIChild();
  ASSERT_NE(Active, nullptr);
  const std::string Closed = Active->Caption();
  ASSERT_TRUE(ChooseFromMenu(Bar, "Window", "Close"));
  ASSERT_TRUE(PumpUntil([&] { return Main->MDIChildCount() == 1; }));
  EXPECT_NE(Main->MDIChildren(0)->Caption(), Closed);
  // Nothing to close: nothing happens.
  ASSERT_TRUE(ChooseFromMenu(Bar, "Window", "Close"));
  ASSERT_TRUE(PumpUntil([&] { return Main->MDIChildCount() == 0; }));
  ASSERT_TRUE(ChooseFromMenu(Bar, "Window", "Close"));
  EXPECT_EQ(Main->MDIChildCount(), 0);
  EXPECT_TRUE(IsWindowVisible(Main->Handle()));
}

struct TSnapCase {
  const char* Form;
  int Gap;       // from the left edge of the area the form snaps to
  int Expected;  // the left edge after the drag, from that edge
};

TEST_F(DemoInput, ChildrenSnapToTheClientWindowAndTheMainFormToTheWorkArea) {
  const TSnapCase Cases[] = {
      {"child", 7, 0},
      {"child", 12, 12},
      {"main", 19, 0},
      {"main", 30, 30},
  };
  ASSERT_TRUE(NewChild());
  TCustomForm* Child = Main->ActiveMDIChild();
  RECT Work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
  for (const TSnapCase& Case : Cases) {
    const bool IsChild = std::string(Case.Form) == "child";
    SCOPED_TRACE(std::string(Case.Form) + " dragged to " + std::to_string(Case.Gap));
    TCustomForm* Form = IsChild ? Child : static_cast<TCustomForm*>(Main);
    // Well away from every edge first.
    Form->SetBounds(IsChild ? 60 : 300, IsChild ? 40 : 200, Form->Width(), Form->Height());
    Application->ProcessMessages();
    const TRect Before = IsChild ? skinned_window::BoundsInParent(Form->Handle()) : WindowBounds(Form->Handle());
    const int Edge = IsChild ? 0 : Work.left;
    const TPoint From = CaptionPoint(Form);
    ASSERT_TRUE(Drag(From, Point(From.X + Edge + Case.Gap - Before.Left, From.Y)));
    const TRect After = IsChild ? skinned_window::BoundsInParent(Form->Handle()) : WindowBounds(Form->Handle());
    EXPECT_EQ(After.Left - Edge, Case.Expected);
    EXPECT_EQ(After.Top, Before.Top);
  }
}

struct TButtonCase {
  const char* Form;
  TQvBorderIcon Button;
  TQvWindowState State;  // after the click
};

// Each button once, and the way back by the same button where there is one.
TEST_F(DemoInput, EveryCaptionButtonWorksOnAChildAndOnTheMainForm) {
  const TButtonCase Cases[] = {
      {"child", qbiMaximize, qwsMaximized}, {"child", qbiMinimize, qwsMinimized}, {"child", qbiRollup, qwsRollup},
      {"main", qbiMaximize, qwsMaximized},  {"main", qbiRollup, qwsRollup},       {"main", qbiMinimize, qwsMinimized},
      {"main", qbiTray, qwsTray},
  };
  for (const TButtonCase& Case : Cases) {
    ASSERT_TRUE(NewChild());
    TCustomForm* Child = Main->ActiveMDIChild();
    const bool IsChild = std::string(Case.Form) == "child";
    TCustomForm* Form = IsChild ? Child : static_cast<TCustomForm*>(Main);
    TQvCustomForm* Skin = SkinOf(Form);
    SCOPED_TRACE(std::string(Case.Form) + " button " + std::to_string(static_cast<int>(Case.Button)));
    const TRect Normal = WindowBounds(Form->Handle());
    ASSERT_TRUE(ClickButton(Form, Case.Button));
    EXPECT_EQ(Skin->GetWindowState(), Case.State);
    switch (Case.State) {
      case qwsMinimized:
        if (!IsChild) {
          // Neither a task bar nor an icon to click here.
          Application->Restore();
          Application->ProcessMessages();
          break;
        }
        // A minimized child keeps its buttons; this one brings it back.
        ASSERT_TRUE(ClickButton(Form, Case.Button));
        break;
      case qwsMaximized:
      case qwsRollup:
        // The same place holds the button that brings it back.
        EXPECT_NE(WindowBounds(Form->Handle()), Normal);
        ASSERT_TRUE(ClickButton(Form, Case.Button));
        break;
      case qwsTray:
        EXPECT_FALSE(IsWindowVisible(Form->Handle()));
        // The runtime shows the icons in a captioned window of its own at the
        // top left of the screen; ours is the only icon.
        ASSERT_TRUE(
            RunOnHost("timeout 30 xdotool search --sync --onlyvisible --name 'Wine System Tray' mousemove "
                      "--window %1 12 30 sleep 0.2 click --repeat 2 --delay 80 1; sleep 0.3"));
        break;
      default: break;
    }
    EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    EXPECT_EQ(WindowBounds(Form->Handle()), Normal);
    ASSERT_TRUE(ClickButton(Child, qbiClose));
    ASSERT_TRUE(PumpUntil([&] { return Main->MDIChildCount() == 0; }));
  }
}

struct TSysMenuCase {
  const char* Form;
  const char* Entry;
  TQvWindowState State;  // after the entry, or qwsNormal with the child gone
};

TEST_F(DemoInput, TheSystemMenuWorksOnAChildAndOnTheMainForm) {
  const TSysMenuCase Cases[] = {
      {"child", "Ma&ximize", qwsMaximized},   {"child", "Mi&nimize", qwsMinimized}, {"child", "Ro&llup", qwsRollup},
      {"child", "&Close", qwsNormal},         {"main", "Ma&ximize", qwsMaximized},  {"main", "Ro&llup", qwsRollup},
      {"main", "Minimize to &Tray", qwsTray},
  };
  for (const TSysMenuCase& Case : Cases) {
    ASSERT_TRUE(NewChild());
    TCustomForm* Child = Main->ActiveMDIChild();
    const bool IsChild = std::string(Case.Form) == "child";
    TCustomForm* Form = IsChild ? Child : static_cast<TCustomForm*>(Main);
    TQvCustomForm* Skin = SkinOf(Form);
    SCOPED_TRACE(std::string(Case.Form) + " " + Case.Entry);
    ASSERT_TRUE(ChooseFromPopup(ButtonCentre(Form, qbiSystemMenu), Case.Entry));
    if (std::string(Case.Entry) == "&Close") {
      EXPECT_TRUE(PumpUntil([&] { return Main->MDIChildCount() == 0; }));
      continue;
    }
    EXPECT_EQ(Skin->GetWindowState(), Case.State);
    Skin->Restore();
    Application->ProcessMessages();
    EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
    TObject::Free(Child);
    Application->ProcessMessages();
  }
}

}  // namespace
