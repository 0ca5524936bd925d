// The menu bar of a skinned MDI frame with skinned children on the screen:
// the system items follow the maximized child, and a maximized child closed
// by its form (as the demo's Window / Close does) takes its merged caption
// and its buttons along.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "graphics/QvBitmap.h"
#include "controls/QvGlazeMenus.h"
#include "forms/QvForms.h"
#include "items/QvGlazeItems.h"
#include "render/QvGlazeForms.h"
#include "classlib/ShortCuts.h"
#include "tests/forms/SkinnedWindow.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using namespace screen_test;
using namespace menu_test;
using namespace skinned_window;
using enum TQvWindowState;

// SetUp waits for the frame on the screen by this caption, and the merged captions the tests
// expect are built from it, so one constant serves both.
const char* const FrameTitle = "Bar Frame";

// The frame is the owner handed to the bar, the entries and the children, so the fixture keeps
// plain pointers and frees the frame alone. Tests create children through NewChild, change them
// through their skins or forms, then pump messages before reading the bar.
class MenuBarMDI : public ::testing::Test {
 protected:
  void SetUp() override {
    Frame = TCustomForm::CreateNew<TForm>(Application);
    Frame->SetFormStyle(fsMDIForm);
    Frame->SetCaption(FrameTitle);
    Frame->SetBoundsRect(Rect(100, 80, 700, 560));
    Bar = New<TQvGlazeMenuBar>(Frame);
    Bar->SetParent(Frame);
    for (const char* Caption : {"&File", "&Window"}) {
      auto* Item = New<TQvGlazeItem>(Frame);
      Item->SetCaption(Caption);
      Bar->GetItems()->Add(Item);
    }
    static_cast<TComponent*>(Bar)->Loaded();
    FrameSkin = AttachSkin<TQvGlazeForm>(Frame, [&](TQvGlazeForm* S) { S->SetMenuBar(Bar); });
    Frame->Show();
    // The children live in the frame's MDI client window, so without it no test here can mean
    // anything and SetUp stops.
    ASSERT_NE(Frame->ClientHandle(), nullptr);
    ASSERT_TRUE(WaitUntilMapped(FrameTitle));
  }
  void TearDown() override {
    TObject::Free(Frame);
    Application->ProcessMessages();
  }

  // A child that frees itself when closed, as the demo's children do.
  TQvGlazeForm* NewChild() {
    // Children never shrinks, so numbers are not reused within a test: after two children have
    // been closed, the next is "Child 3" at 60, 60.
    const int Number = static_cast<int>(Children.size()) + 1;
    TForm* Child = TCustomForm::CreateNew<TForm>(Frame);
    Child->SetFormStyle(fsMDIChild);
    Child->SetCaption("Child " + std::to_string(Number));
    Child->SetBoundsRect(Bounds(20 * Number, 20 * Number, 300, 200));
    // With caFree, Close ends in the child's destruction, which is what the tests wait for through
    // Exists.
    Child->SetOnClose([](TObject*, TCloseAction& Action) { Action = caFree; });
    auto* Skin = AttachSkin<TQvGlazeForm>(Child);
    Child->Show();
    Application->ProcessMessages();
    Children.push_back(Child);
    return Skin;
  }
  // Compares addresses without following the pointer, so it may be asked about a child that has
  // already been freed.
  bool Exists(TForm* Child) {
    for (int I = 0; I < Frame->MDIChildCount(); ++I)
      if (Frame->MDIChildren(I) == Child) return true;
    return false;
  }
  // Handling one message can post another, so a single pass might leave follow-up work of a close
  // or a maximize undone.
  void Settle() {
    for (int I = 0; I < 10; ++I) Application->ProcessMessages();
  }
  // True only when all four items are visible. False already results from one hidden item, so it
  // does not prove that the others are hidden.
  bool SysItemsVisible() {
    bool Visible = true;
    for (TQvCustomItem* Item : {Bar->SysIconItem(), Bar->MinimizeItem(), Bar->RestoreItem(), Bar->CloseItem()})
      Visible = Visible && Item->GetVisible();
    return Visible;
  }

  TForm* Frame = nullptr;
  TQvGlazeMenuBar* Bar = nullptr;
  TQvGlazeForm* FrameSkin = nullptr;
  // Pointers stay here after their child is freed. The last element is the newest child, and only
  // a living one may be dereferenced.
  std::vector<TForm*> Children;
};

TEST_F(MenuBarMDI, TheSystemItemsAreShownWhileAChildIsMaximized) {
  TQvGlazeForm* A = NewChild();
  EXPECT_FALSE(Bar->SysIconItem()->GetVisible());
  A->Maximize();
  EXPECT_TRUE(SysItemsVisible());
  EXPECT_EQ(Bar->SysForm(), A);
  A->Restore();
  EXPECT_FALSE(Bar->CloseItem()->GetVisible());
  EXPECT_EQ(Bar->SysForm(), nullptr);
}

TEST_F(MenuBarMDI, AMaximizedChildClosedByItsFormLeavesNoMergedCaptionAndNoButtons) {
  TQvGlazeForm* A = NewChild();
  A->Maximize();
  ASSERT_EQ(Frame->Caption(), std::string(FrameTitle) + " - [Child 1]");
  ASSERT_EQ(Bar->SysForm(), A);
  TForm* Child = Children[0];
  Child->Close();
  // From here on Child serves only as an address to look for, since the object goes away while
  // messages are pumped.
  ASSERT_TRUE(PumpUntil([&] { return !Exists(Child); }));
  Settle();
  EXPECT_EQ(Frame->Caption(), FrameTitle);
  EXPECT_EQ(Bar->SysForm(), nullptr);
  EXPECT_FALSE(Bar->SysIconItem()->GetVisible());
  EXPECT_FALSE(Bar->CloseItem()->GetVisible());
  // The items carry their own reference to the maximized child, apart from the bar's, and each
  // checked here must be cleared too or it would outlast the child.
  for (TQvCustomItem* Item : {Bar->GetItems(), Bar->SysIconItem(), Bar->CloseItem()})
    EXPECT_EQ(Item->GetSysForm(), nullptr);
}

TEST_F(MenuBarMDI, ClosingTheMaximizedChildByItsFormHandsTheMaximizedStateToTheNextOne) {
  // The child left behind is normal, or was maximized before the closed one
  // (which then opened maximized).
  for (bool OtherMaximized : {false, true}) {
    // The fixture lives through both passes, so the second works with "Child 3" and "Child 4".
    // That is why the expected caption is taken from Other and not written out.
    SCOPED_TRACE(OtherMaximized ? "the other one maximized too" : "the other one normal");
    TQvGlazeForm* A = NewChild();
    TForm* Other = Children.back();
    if (OtherMaximized) A->Maximize();
    TQvGlazeForm* B = NewChild();
    Settle();
    if (!OtherMaximized) B->Maximize();
    // In the second pass nothing maximized B explicitly: it must have opened that way because A
    // was maximized.
    ASSERT_EQ(B->GetWindowState(), qwsMaximized);
    ASSERT_EQ(Frame->ActiveMDIChild(), Children.back());
    ASSERT_EQ(Bar->SysForm(), B);
    TForm* Closing = Children.back();
    Closing->Close();
    ASSERT_TRUE(PumpUntil([&] { return !Exists(Closing); }));
    Settle();
    ASSERT_EQ(Frame->ActiveMDIChild(), Other);
    // As a standard MDI frame does: the child that becomes active is
    // maximized in its place, with its caption merged and its buttons on
    // the bar.
    EXPECT_EQ(A->GetWindowState(), qwsMaximized);
    EXPECT_EQ(Frame->Caption(), std::string(FrameTitle) + " - [" + Other->Caption() + "]");
    EXPECT_EQ(Bar->SysForm(), A);
    EXPECT_TRUE(SysItemsVisible());
    // The next pass needs a frame without children, or a leftover one could become active in place
    // of the expected child.
    Other->Close();
    ASSERT_TRUE(PumpUntil([&] { return !Exists(Other); }));
    Settle();
  }
}

// The keyboard is the active child's while the frame's bar is the menu.
TEST_F(MenuBarMDI, TheFramesBarTakesTheKeysOfTheActiveChild) {
  std::vector<std::string> Log;
  auto* New_ = New<TQvGlazeItem>(Frame);
  New_->SetCaption("&New");
  New_->SetShortCut(TextToShortCut("Ctrl+N"));
  New_->SetOnClick([&](TObject*) { Log.push_back("new"); });
  // Index 1 is "&File", although it was the first entry added: the Alt+F step below expects the
  // same index to be selected.
  Bar->GetItems()->Items(1)->Add(New_);
  NewChild();
  TForm* Child = Children[0];
  const TPoint Inside = Child->ClientToScreen(Point(150, 100));
  // The click puts the focus in the child, so the shortcut that follows arrives at the child's
  // window and not at the frame's.
  ASSERT_TRUE(Xdotool(At(Inside.X, Inside.Y) + " click 1"));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Child->Handle(); }));
  ASSERT_TRUE(Xdotool("key ctrl+n"));
  EXPECT_TRUE(PumpUntil([&] { return !Log.empty(); }));
  EXPECT_EQ(Log, std::vector<std::string>{"new"});

  // Alt with a letter opens the frame's entry.
  TMenuScript Script;
  bool Done = false;
  Script.Add(Steps({"key alt+f"}), [&] {
    EXPECT_TRUE(Bar->View()->GetTracking());
    EXPECT_EQ(Bar->View()->GetSelected(), Bar->GetItems()->Items(1));
    EXPECT_EQ(OpenPopups().size(), 1u);
  });
  // The first Escape closes the popup and the second leaves the bar. Done alone is not enough to
  // end the pumping, which also waits for tracking to stop.
  Script.Add(Steps({"key Escape", "key Escape"}), [&] {
    EXPECT_TRUE(OpenPopups().empty());
    Done = true;
  });
  EXPECT_TRUE(Script.Run([&] { PumpUntil([&] { return Done && !Bar->View()->GetTracking(); }); }));
}

// Item is a pointer to the bar's getter, called on the fixture's bar when the case runs. After is
// not read when Closes is set, so the value in the "close" row has no effect.
struct TButtonCase {
  const char* Name;
  TQvCustomItem* (TQvCustomMenuBar::*Item)() const;
  TQvWindowState After;  // of the child, unless it is closed
  bool Closes;
  bool OpensSysMenu;
};

// The maximized child's icon and buttons on the frame's bar, clicked.
// A 32 x 32 icon of one colour.
TIconHandle SolidIcon(COLORREF Colour) {
  TQvBitmap Pixels;
  Pixels.SetSize(32, 32);
  Pixels.Fill(MakePixel(GetRValue(Colour), GetGValue(Colour), GetBValue(Colour), 255));
  TBitmapHandle Mask(CreateBitmap(32, 32, 1, 1, nullptr));
  TBitmapHandle Colours(CreateCompatibleBitmap(Pixels.DC(), 32, 32));
  {
    TMemoryDC DC(CreateCompatibleDC(Pixels.DC()));
    const HGDIOBJ Old = SelectObject(DC.Get(), Colours.Get());
    BitBlt(DC.Get(), 0, 0, 32, 32, Pixels.DC(), 0, 0, SRCCOPY);
    // The colour bitmap has to leave the DC before the icon is built from it and before its handle
    // is released.
    SelectObject(DC.Get(), Old);
  }
  // TRUE asks for an icon rather than a cursor, so the two hotspot zeros are ignored.
  // CreateIconIndirect copies both bitmaps, which lets their handles go at the end of this
  // function.
  ICONINFO Info{TRUE, 0, 0, Mask.Get(), Colours.Get()};
  return TIconHandle(CreateIconIndirect(&Info));
}

// The bar draws the maximized child's icon from a copy made once, which
// must follow the child's icon when that changes.
TEST_F(MenuBarMDI, TheBarShowsTheMaximizedChildsIconAndItsNewIconOnceChanged) {
  TIconHandle Red = SolidIcon(RGB(255, 0, 0)), Blue = SolidIcon(RGB(0, 0, 255));
  TQvGlazeForm* Skin = NewChild();
  TForm* Child = Children.back();
  Child->SetIcon(Red.Get());
  Skin->Maximize();
  Settle();
  ASSERT_TRUE(SysItemsVisible());
  const TPoint P = Bar->ClientToScreen(CentreOf(Bar->View()->GetItemRect(Bar->SysIconItem())));
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(P.X, P.Y) == RGB(255, 0, 0); }));
  // The same handle after the repaint requests means the copy is kept, not made anew for each
  // call.
  const HICON Copy = Skin->CaptionIcon();
  for (int I = 0; I < 3; ++I) Bar->Invalidate();
  EXPECT_EQ(Skin->CaptionIcon(), Copy);

  Child->SetIcon(Blue.Get());
  Bar->Invalidate();
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(P.X, P.Y) == RGB(0, 0, 255); }));
  // The child lives until TearDown, but Blue is destroyed when this test returns, so the child
  // must let go of the icon first.
  Child->SetIcon(nullptr);
}

TEST_F(MenuBarMDI, TheMaximizedChildsItemsOnTheBarWorkByRealClicks) {
  const TButtonCase Cases[] = {
      {"minimize", &TQvCustomMenuBar::MinimizeItem, qwsMinimized, false, false},
      {"restore", &TQvCustomMenuBar::RestoreItem, qwsNormal, false, false},
      {"close", &TQvCustomMenuBar::CloseItem, qwsMaximized, true, false},
      {"icon", &TQvCustomMenuBar::SysIconItem, qwsMaximized, false, true},
  };
  for (const TButtonCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TQvGlazeForm* Skin = NewChild();
    TForm* Child = Children.back();
    Skin->Maximize();
    Settle();
    ASSERT_TRUE(SysItemsVisible());
    // Measured only after maximizing and settling, because the system items are hidden before that
    // and the bar's layout changes when they appear.
    const TPoint P = Bar->ClientToScreen(CentreOf(Bar->View()->GetItemRect((Bar->*Case.Item)())));
    TMenuScript Script;
    bool Done = false;
    Script.Add(Steps({At(P.X, P.Y), "click 1"}));
    if (Case.OpensSysMenu) {
      // The child's own system menu, below the frame's bar.
      Script.Add("", [&] {
        std::vector<TQvPopupWindow*> Popups = OpenPopups();
        ASSERT_EQ(Popups.size(), 1u);
        EXPECT_EQ(Popups.front()->View()->GetItem(), Skin->SysMenu());
        EXPECT_EQ(Skin->SysMenu()->Items(0)->GetCaption(), "&Restore");
      });
      Script.Add(Steps({"key Escape"}), [&] { EXPECT_TRUE(OpenPopups().empty()); });
    }
    Script.Add("", [&] { Done = true; });
    ASSERT_TRUE(
        Script.Run([&] { PumpUntil([&] { return Done && !Bar->View()->GetTracking() && OpenPopups().empty(); }); }));
    if (Case.Closes) {
      EXPECT_TRUE(PumpUntil([&] { return !Exists(Child); }));
      Settle();
      EXPECT_EQ(Bar->SysForm(), nullptr);
      // The child is gone, so the state check and the Close below must not touch it or its skin.
      continue;
    }
    EXPECT_TRUE(PumpUntil([&] { return Skin->GetWindowState() == Case.After; }));
    // Only the "icon" case gets here with the child still maximized. Minimizing or restoring it
    // must take the items off the bar.
    EXPECT_EQ(SysItemsVisible(), Case.After == qwsMaximized);
    // Each case starts with its own new child, so this one is removed before the next is
    // maximized.
    Child->Close();
    ASSERT_TRUE(PumpUntil([&] { return !Exists(Child); }));
    Settle();
  }
}

}  // namespace
