// Popup windows on the real screen: what a popup is made of while it is
// open, its size from its content and shadow, where it lands near the screen
// edges, its border in both looks, that it never takes the activation from
// the form that owns the menu, and which popups play the show animation.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "graphics/QvPixel.h"
#include "graphics/QvUtils.h"
#include "items/QvGlazeMenuForm.h"
#include "items/QvMenuForm.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using namespace menu_test;

// Within a couple of units per channel: the shadow's clear corners let the
// backdrop through all but one 255th.
bool Near(COLORREF A, COLORREF B) {
  return std::abs(int(GetRValue(A)) - int(GetRValue(B))) <= 2 && std::abs(int(GetGValue(A)) - int(GetGValue(B))) <= 2 &&
         std::abs(int(GetBValue(A)) - int(GetBValue(B))) <= 2;
}

class PopupWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Backdrop = std::make_unique<TBackdrop>(RGB(0, 160, 0), RECT{0, 0, 1280, 1024});
    // Away from every popup: a popup opening under the mouse selects the
    // item there.
    ASSERT_TRUE(MoveTo(5, 1015));
    Owner = std::make_unique<TOwnerForm>(Bounds(40, 40, 300, 200));
    Root = Items.Add(nullptr, "Root");
  }
  void TearDown() override {
    TObject::Free(Root);
    Owner.reset();
    Backdrop.reset();
    Application->ProcessMessages();
  }

  // Opens Root's children at At and runs Check once the popup is up; the
  // popup is then closed with Escape.
  bool WithPopupAt(TPoint At, const std::function<void(TQvPopupWindow*)>& Check) {
    TMenuScript Script;
    Script.Add("", [&] {
      std::vector<TQvPopupWindow*> Popups = OpenPopups();
      EXPECT_EQ(Popups.size(), 1u);
      if (Popups.empty()) return;
      Check(Popups.front());
      PostMessageA(Popups.front()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    return Script.Run([&] { Root->Popup(nullptr, At.X, At.Y, TRect{}); });
  }

  std::unique_ptr<TBackdrop> Backdrop;
  std::unique_ptr<TOwnerForm> Owner;
  TOwned<TComponent> Holder{New<TComponent>(nullptr)};
  TItemFactory Items{Holder.get(), nullptr};
  TQvCustomItem* Root = nullptr;
};

TEST_F(PopupWindow, IsANonActivatedTopMostToolWindowWithItsFormAndView) {
  for (const char* Caption : {"One", "Two", "Three"}) Items.Add(Root, Caption);
  HWND OwnerWindow = Owner->Form()->Handle();
  ASSERT_TRUE(WithPopupAt(Point(500, 300), [&](TQvPopupWindow* Window) {
    const LONG ExStyle = GetWindowLongA(Window->Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(ExStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ExStyle & WS_EX_TOPMOST);
    EXPECT_EQ(Window->Owner(), nullptr);
    ASSERT_NE(Window->PopupForm(), nullptr);
    EXPECT_EQ(Window->PopupForm()->PopupWindow(), Window);
    EXPECT_TRUE(Window->PopupForm()->GetActive());
    EXPECT_TRUE(Window->PopupForm()->GetStayOnTop());
    EXPECT_EQ(Window->PopupForm()->GetClientArea(),
              Rect(3, 3, Window->PopupForm()->FrameWidth() - 3, Window->PopupForm()->FrameHeight() - 3));
    TQvPopupView* View = Window->View();
    ASSERT_NE(View, nullptr);
    EXPECT_EQ(View->PopupWindow(), Window);
    EXPECT_EQ(View->GetItem(), Root);
    EXPECT_EQ(View->GetControl(), Window);
    EXPECT_EQ(View->GetHost(), Window);
    EXPECT_EQ(View->GetParentView(), nullptr);
    EXPECT_EQ(View->GetBitmap(), Window->PopupForm()->FrameBitmap());
    EXPECT_FALSE(View->GetMenuBarMode());
    EXPECT_TRUE(View->GetTracking());
    // The form that owns the menu is still the active one.
    EXPECT_EQ(GetActiveWindow(), OwnerWindow);
    EXPECT_TRUE(Owner->Skin()->FormActive());
  }));
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(GetActiveWindow(), OwnerWindow);
}

// The runtime hands a top-level window to a window manager (and then waits
// for one whenever it goes, where none runs) when it has a caption, a sizing
// frame, a system menu as a popup, is an application window or is activated
// on showing. A menu is none of these, and stays so when its text changes,
// which makes a skinned form take its caption off and put it back.
TEST_F(PopupWindow, IsAPlainPopupThatNoWindowManagerWouldBeGiven) {
  for (const char* Caption : {"One", "Two"}) Items.Add(Root, Caption);
  auto ExpectPlain = [](HWND Wnd) {
    const LONG Style = GetWindowLongA(Wnd, GWL_STYLE);
    const LONG ExStyle = GetWindowLongA(Wnd, GWL_EXSTYLE);
    EXPECT_TRUE(Style & WS_POPUP);
    EXPECT_EQ(Style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0)
        << std::hex << Style;
    EXPECT_EQ(ExStyle & WS_EX_APPWINDOW, 0);
  };
  ASSERT_TRUE(WithPopupAt(Point(500, 300), [&](TQvPopupWindow* Window) {
    HWND Wnd = Window->Handle();
    ExpectPlain(Wnd);
    SetWindowTextA(Wnd, "Menu");
    char Text[16] = {};
    GetWindowTextA(Wnd, Text, sizeof Text);
    // The skinned form's answer to the text change is a posted message.
    for (int I = 0; I < 5; ++I) Application->ProcessMessages();
    ExpectPlain(Wnd);
  }));
}

// Where the runtime hands windows to a window manager, as it does by default,
// a closed popup that it managed stayed on the screen for about two seconds
// on a display without one. The tests' own setting turns that off, so the
// menu runs in a program of its own, started with the default for its name.
TEST(PopupWindowManaged, AClosedPopupLeavesTheScreenAtOnce) {
  const TWindowsManagedFor Managed("popup_close_probe.exe");
  const long Milliseconds = RunBeside("popup_close_probe.exe", "", 30000);
  ASSERT_GE(Milliseconds, 0) << "the probe did not end";
  // The runtime's own menus go in about a tenth of a second; a managed
  // window waits two seconds.
  EXPECT_LT(Milliseconds, 1000) << "from the key that closed the popup until the screen under it was back";
}

TEST_F(PopupWindow, IsItsContentPlusTheBorderPlusTheShadow) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Captions;
    bool Shadow;
    int32_t ShadowWidth;
    TPoint Window;  // the whole window
    TPoint Frame;   // the drawn frame
  };
  const TCase Cases[] = {
      {"100 x 60 with a 4-pixel shadow", {"One", "Two", "Three"}, true, 4, {110, 70}, {106, 66}},
      {"100 x 60 without shadow", {"One", "Two", "Three"}, false, 4, {106, 66}, {106, 66}},
      {"a separator row is 15 high", {"One", "-", "Two"}, true, 6, {112, 67}, {106, 61}},
      // No visible child: the border alone, at the smallest size a popup has.
      {"nothing to show", {}, true, 4, {10, 10}, {6, 6}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    while (Root->Count() > 0) TObject::Free(Root->Items(0));
    for (const std::string& Caption : C.Captions) Items.Add(Root, Caption);
    Root->SetDropShadow(C.Shadow);
    Root->SetShadowWidth(C.ShadowWidth);
    ASSERT_TRUE(WithPopupAt(Point(500, 300), [&](TQvPopupWindow* Window) {
      RECT R{};
      GetWindowRect(Window->Handle(), &R);
      EXPECT_EQ(Point(R.right - R.left, R.bottom - R.top), C.Window);
      EXPECT_EQ(Point(R.left, R.top), Point(500, 300));
      EXPECT_EQ(Point(Window->PopupForm()->FrameWidth(), Window->PopupForm()->FrameHeight()), C.Frame);
      RECT Client{};
      GetClientRect(Window->Handle(), &Client);
      EXPECT_EQ(Point(Client.right, Client.bottom), Point(C.Frame.X - 6, C.Frame.Y - 6));
    }));
  }
}

TEST_F(PopupWindow, AStandAloneMenuOpensUpAndLeftOfAPointNearTheBottomRightCorner) {
  for (const char* Caption : {"One", "Two", "Three"}) Items.Add(Root, Caption);
  Root->SetDropShadow(true);
  Root->SetShadowWidth(4);
  struct TCase {
    TPoint At;
    TPoint TopLeft;
  };
  for (const TCase& C : {TCase{{1250, 1000}, {1140, 930}}, TCase{{1250, 300}, {1140, 300}},
                         TCase{{500, 1000}, {500, 930}}, TCase{{1170, 954}, {1170, 954}}}) {
    SCOPED_TRACE(C.At.X * 10000 + C.At.Y);
    ASSERT_TRUE(WithPopupAt(C.At, [&](TQvPopupWindow* Window) {
      RECT R{};
      GetWindowRect(Window->Handle(), &R);
      EXPECT_EQ(Point(R.left, R.top), C.TopLeft);
    }));
  }
}

TEST_F(PopupWindow, ASubmenuOpensBesideItsItemAndFlipsAtTheScreenEdges) {
  Items.Add(Root, "One");
  TQvCustomItem* Parent = Items.Add(Root, "Parent");
  for (const char* Caption : {"A", "B", "C", "D"}) Items.Add(Parent, Caption);
  Root->SetDropShadow(true);
  Root->SetShadowWidth(4);
  struct TCase {
    const char* Name;
    TPoint At;
    // Where the submenu's top-left corner lies, from the parent item's
    // screen rectangle and the submenu's size.
    std::function<TPoint(const TRect& Item, TPoint Size)> Expected;
  };
  const TCase Cases[] = {
      {"right of its item", {400, 300}, [](const TRect& I, TPoint) { return Point(I.Right, I.Top); }},
      {"left of its parent popup", {1150, 300}, [](const TRect& I, TPoint S) { return Point(I.Left - S.X, I.Top); }},
      {"bottom-aligned with its item",
       {400, 960},
       [](const TRect& I, TPoint S) { return Point(I.Right, I.Bottom - S.Y); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMenuScript Script;
    Script.Add("", [&] {
      // Down to the parent item, then Right opens its submenu.
      HWND Popup = OpenPopups().front()->Handle();
      PostMessageA(Popup, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageA(Popup, WM_KEYDOWN, VK_RIGHT, 0);
    });
    Script.Add("", [&] {
      std::vector<TQvPopupWindow*> Popups = OpenPopups();
      ASSERT_EQ(Popups.size(), 2u);
      const TRect Item = ItemScreenRect(Popups[0], Parent);
      RECT R{};
      GetWindowRect(Popups[1]->Handle(), &R);
      EXPECT_EQ(Point(R.left, R.top), C.Expected(Item, Point(R.right - R.left, R.bottom - R.top)));
      EXPECT_EQ(Popups[1]->View()->GetParentView(), Popups[0]->View());
      EXPECT_EQ(Popups[0]->View()->GetChildView(), Popups[1]->View());
      EXPECT_TRUE(Popups[0]->View()->GetDropped());
      PostMessageA(Popups[1]->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageA(Popups[0]->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    ASSERT_TRUE(Script.Run([&] { Root->Popup(nullptr, C.At.X, C.At.Y, TRect{}); }));
  }
}

TEST_F(PopupWindow, PaintsAClassicOrAGlazeBorderAroundItsItemsAndAShadow) {
  const COLORREF Backdrop = RGB(0, 160, 0);
  struct TCase {
    const char* Name;
    bool Glaze;
    TQvGlazeStyle Style;
    // Outer ring, second ring, third ring.
    TQvPixel Rings[3];
    // The rings' other sides (bottom and right) where they differ.
    TQvPixel FarRings[3];
  };
  const TQvPixel Face = ColorToPixel(clBtnFace, 255), Black = ColorToPixel(clBlack, 255),
                 Highlight = ColorToPixel(clBtnHighlight, 255), Shadow = ColorToPixel(clBtnShadow, 255),
                 Menu = ColorToPixel(clMenu, 255);
  const TCase Cases[] = {
      {"default look", false, TQvGlazeStyle::gslExperimental, {Face, Highlight, Menu}, {Black, Shadow, Menu}},
      {"Glaze look",
       true,
       TQvGlazeStyle::gslExperimental,
       {GlazeFramePixel, GlazeBackPixel, GlazeBackPixel},
       {GlazeFramePixel, GlazeBackPixel, GlazeBackPixel}},
      {"Glaze item in the default style",
       true,
       TQvGlazeStyle::gslStandard,
       {Face, Highlight, Menu},
       {Black, Shadow, Menu}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TObject::Free(Root);
    if (C.Glaze) {
      auto* Glaze = Items.Add<TTestGlazeItem>(nullptr, "Root");
      Glaze->SetStyle(C.Style);
      Root = Glaze;
    } else {
      Root = Items.Add(nullptr, "Root");
    }
    for (const char* Caption : {"One", "Two", "Three"}) Items.Add(Root, Caption);
    Root->SetDropShadow(true);
    Root->SetShadowWidth(4);
    const int X = 500, Y = 300;
    // The shadow is made from the screen behind it: what the last popup
    // covered must be painted again first.
    ASSERT_TRUE(
        PumpUntil([&] { return ScreenPixel(X + 1, Y + 1) == Backdrop && ScreenPixel(X + 120, Y + 80) == Backdrop; }));
    ASSERT_TRUE(WithPopupAt(Point(X, Y), [&](TQvPopupWindow* Window) {
      EXPECT_EQ(C.Glaze, dynamic_cast<TQvGlazePopupWindow*>(Window) != nullptr);
      EXPECT_EQ(C.Glaze, dynamic_cast<TQvGlazePopupForm*>(Window->PopupForm()) != nullptr);
      const int W = Window->PopupForm()->FrameWidth(), H = Window->PopupForm()->FrameHeight();
      ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(X + 3, Y + 3) == PixelToRGB(SelectedPixel); }));
      for (int Ring = 0; Ring < 3; ++Ring) {
        SCOPED_TRACE(Ring);
        EXPECT_EQ(ScreenPixel(X + Ring, Y + H / 2), PixelToRGB(C.Rings[Ring]));
        EXPECT_EQ(ScreenPixel(X + W / 2, Y + Ring), PixelToRGB(C.Rings[Ring]));
        EXPECT_EQ(ScreenPixel(X + W - 1 - Ring, Y + H / 2), PixelToRGB(C.FarRings[Ring]));
        EXPECT_EQ(ScreenPixel(X + W / 2, Y + H - 1 - Ring), PixelToRGB(C.FarRings[Ring]));
      }
      // The first item, selected, then the second.
      EXPECT_EQ(ScreenPixel(X + 3, Y + 3 + 19), PixelToRGB(SelectedPixel));
      EXPECT_EQ(ScreenPixel(X + 3 + 99, Y + 3 + 20), PixelToRGB(NormalPixel));
      // The shadow darkens what is behind it, below and right of the frame;
      // its top-right and bottom-left corners leave the backdrop alone.
      const COLORREF Below = ScreenPixel(X + W / 2, Y + H + 1);
      EXPECT_LT(GetGValue(Below), GetGValue(Backdrop));
      EXPECT_EQ(ScreenPixel(X + W + 1, Y + H / 2), Below);
      EXPECT_TRUE(Near(ScreenPixel(X + W + 1, Y + 1), Backdrop));
      EXPECT_TRUE(Near(ScreenPixel(X + 1, Y + H + 1), Backdrop));
    }));
  }
}

TEST_F(PopupWindow, OnlyTheFirstPopupAfterEnteringABarAnimates) {
  TQvCustomItem* Parent = Items.Add(Root, "Parent");
  Items.Add(Parent, "Child");
  Items.Add(Root, "Other");
  Root->SetShowAnimation(TQvAnimation::qaFade);
  Root->SetShowAnimationTime(60);
  struct TCase {
    const char* Name;
    bool AnimateOnce, Pending;
    // The root's popup and then the submenu.
    TQvAnimation Animations[2];
  };
  const TCase Cases[] = {
      {"first popup after entering the bar", true, true, {TQvAnimation::qaFade, TQvAnimation::qaNone}},
      {"a later popup of the same entry", true, false, {TQvAnimation::qaNone, TQvAnimation::qaNone}},
      {"a tree that animates every popup", false, false, {TQvAnimation::qaFade, TQvAnimation::qaFade}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Root->SetAnimateOnce(C.AnimateOnce);
    Root->SetAnimatePending(C.Pending);
    std::vector<TQvAnimation> Seen;
    std::vector<bool> PendingLeft;
    TMenuScript Script;
    Script.Add("", [&] {
      TQvPopupWindow* Popup = OpenPopups().front();
      Seen.push_back(Popup->PopupForm()->GetShowAnimation());
      PendingLeft.push_back(Root->GetAnimatePending() || Parent->GetAnimatePending());
      PostMessageA(Popup->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    });
    Script.Add("", [&] {
      std::vector<TQvPopupWindow*> Popups = OpenPopups();
      ASSERT_EQ(Popups.size(), 2u);
      Seen.push_back(Popups[1]->PopupForm()->GetShowAnimation());
      EXPECT_EQ(Popups[1]->PopupForm()->GetShowAnimationTime(), C.Animations[1] == TQvAnimation::qaNone ? 400 : 60);
      PostMessageA(Popups[1]->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageA(Popups[0]->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    ASSERT_TRUE(Script.Run([&] { Root->Popup(nullptr, 500, 300, TRect{}); }));
    EXPECT_EQ(Seen, (std::vector<TQvAnimation>{C.Animations[0], C.Animations[1]}));
    // Opening takes the mark off the whole tree.
    EXPECT_EQ(PendingLeft, std::vector<bool>{false});
  }
}

}  // namespace
