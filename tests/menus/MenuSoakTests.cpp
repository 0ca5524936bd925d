// A popup menu with a submenu opened and closed a thousand times, by keys and
// by the mouse, with a translucent, shadowed look: every window, GDI object
// and device context it made is gone again afterwards. The input is posted to
// the thread's queue before each menu opens (real input would take half an
// hour for this many cycles); the menu's loop reads it as it reads real input,
// from whichever window of the thread it is addressed to.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "items/QvMenuForm.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/TestWatchdog.h"

namespace {

using namespace menu_test;

constexpr int Cycles = 1000;

struct TResources {
  DWORD GdiObjects, UserObjects;
  long LiveGdi, LiveUser;
  size_t Windows;
  bool operator==(const TResources&) const = default;
};

TResources Resources() {
  return TResources{GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                    GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), THandleCounter::LiveGdi(),
                    THandleCounter::LiveUser(), ThreadWindows().size()};
}

std::ostream& operator<<(std::ostream& Out, const TResources& R) {
  return Out << "GDI " << R.GdiObjects << ", USER " << R.UserObjects << ", live GDI " << R.LiveGdi << ", live USER "
             << R.LiveUser << ", windows " << R.Windows;
}

class MenuSoak : public ::testing::Test {
 protected:
  static constexpr TPoint MenuAt{400, 200};

  void SetUp() override {
    Backdrop = std::make_unique<TBackdrop>(RGB(0, 160, 0), RECT{0, 0, 1280, 1024});
    // Away from the menus, which would select what is under a resting mouse.
    ASSERT_TRUE(MoveTo(5, 1015));
    Owner = std::make_unique<TOwnerForm>(Bounds(40, 40, 300, 200));
    Root->SetDropShadow(true);
    Root->SetShadowWidth(4);
    Root->SetPopupBlend(true);
    Root->SetPopupBlendValue(220);
    Items.Add(Root, "&One");
    Sub = Items.Add(Root, "&Sub");
    A = Items.Add(Sub, "&A");
    Items.Add(Sub, "&B");
  }
  void TearDown() override {
    TObject::Free(Root);
    Owner.reset();
    Backdrop.reset();
    Application->ProcessMessages();
  }

  // Posts a message for the menu's loop, addressed to the owner form; mouse
  // positions are given on the screen.
  void Post(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0) {
    PostMessageA(Owner->Form()->Handle(), Msg, WParam, LParam);
  }
  void PostMouse(UINT Msg, TPoint Screen) {
    const TPoint P = Owner->Form()->ScreenToClient(Screen);
    Post(Msg, Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(P.X, P.Y));
  }

  // Cycles times: Input posted, the menu opened until it closes, the chosen
  // click delivered.
  void Soak(const char* Name, const std::function<void()>& Input, const std::string& Chosen) {
    SCOPED_TRACE(Name);
    // Once first, so that what is made once for the program's life (the
    // click handler's window, cached fonts) is there before counting.
    Clicks.clear();
    Input();
    Root->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
    Application->ProcessMessages();
    ASSERT_EQ(Clicks, std::vector<std::string>{Chosen});

    const TResources Before = Resources();
    Clicks.clear();
    for (int I = 0; I < Cycles; ++I) {
      Input();
      Root->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
      Application->ProcessMessages();
      ASSERT_EQ(Clicks.size(), size_t(I + 1)) << "cycle " << I;
      ASSERT_TRUE(OpenPopups().empty()) << "cycle " << I;
    }
    EXPECT_EQ(Clicks, std::vector<std::string>(Cycles, Chosen));
    EXPECT_EQ(Resources(), Before);
  }

  std::unique_ptr<TBackdrop> Backdrop;
  std::unique_ptr<TOwnerForm> Owner;
  TOwned<TComponent> Holder{New<TComponent>(nullptr)};
  std::vector<std::string> Clicks;
  TItemFactory Items{Holder.get(), &Clicks};
  TQvCustomItem* Root = Items.Add(nullptr, "Root");
  TQvCustomItem *Sub = nullptr, *A = nullptr;
};

TEST_F(MenuSoak, OpeningAndClosingAMenuWithASubmenuLeavesNothingBehind) {
  AllowTestToRunFor(std::chrono::seconds(300));
  // Down to Sub, Right opens it, Escape closes it, Right again, Down to B,
  // Enter chooses.
  Soak(
      "keys",
      [&] {
        for (WPARAM Key : {VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_RIGHT, VK_DOWN, VK_RETURN}) Post(WM_KEYDOWN, Key);
      },
      "&B");

  // Where the rows are: the popup's client area starts 3 pixels in, each row
  // is one item high, and the submenu opens at the right edge of its item.
  const TPoint OnSub = Point(MenuAt.X + 3 + ItemWidth / 2, MenuAt.Y + 3 + ItemHeight + ItemHeight / 2);
  const TPoint OnA =
      Point(MenuAt.X + 3 + ItemWidth + 3 + ItemWidth / 2, MenuAt.Y + 3 + ItemHeight + 3 + ItemHeight / 2);
  // Hovering over Sub opens it, onto A, a press chooses it (its release goes
  // to the owner form once the menu has closed), then back off the menu so
  // that the next cycle starts from elsewhere.
  Soak(
      "mouse",
      [&] {
        PostMouse(WM_MOUSEMOVE, OnSub);
        PostMouse(WM_MOUSEMOVE, OnA);
        PostMouse(WM_LBUTTONDOWN, OnA);
        PostMouse(WM_LBUTTONUP, OnA);
      },
      "&A");
}

}  // namespace
