// Long runs of the demo's most common cycles, through the same operations
// that its menu and its caption buttons run: whatever one cycle takes, a
// handle, a window or a hook, it gives back.
#include <gtest/gtest.h>

#include "classlib/Handles.h"
#include "hooks/QvHooks.h"
#include "tests/app/DemoTestSupport.h"
#include "tests/support/TestWatchdog.h"

namespace {

using namespace demo_test;
using enum TQvWindowState;

// Named callbacks: a lambda has not the system's calling convention on
// 32-bit Windows.
BOOL CALLBACK CountWindow(HWND, LPARAM Param) {
  ++*reinterpret_cast<int*>(Param);
  return TRUE;
}

BOOL CALLBACK AddWindow(HWND Wnd, LPARAM Param) {
  reinterpret_cast<std::vector<HWND>*>(Param)->push_back(Wnd);
  return TRUE;
}

int CountWindows(HWND Parent) {
  int Count = 0;
  EnumChildWindows(Parent, CountWindow, reinterpret_cast<LPARAM>(&Count));
  return Count;
}

// Every window of the program: its top-level windows and all their children.
int ProgramWindows() {
  std::vector<HWND> TopLevel;
  EnumThreadWindows(GetCurrentThreadId(), AddWindow, reinterpret_cast<LPARAM>(&TopLevel));
  int Count = static_cast<int>(TopLevel.size());
  for (HWND Wnd : TopLevel) Count += CountWindows(Wnd);
  return Count;
}

struct TResources {
  DWORD GuiGdi, GuiUser;  // as the system counts them (nothing, under the runtime here)
  long Gdi, User;         // as the handle wrappers count them
  int Windows;
  int Hooks;
  bool operator==(const TResources&) const = default;
};

void PrintTo(const TResources& R, std::ostream* Out) {
  *Out << "system GDI " << R.GuiGdi << ", USER " << R.GuiUser << "; GDI " << R.Gdi << ", USER " << R.User << "; "
       << R.Windows << " windows, " << R.Hooks << " hooks";
}

TResources Resources() {
  Application->ProcessMessages();
  return {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
          GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
          THandleCounter::LiveGdi(),
          THandleCounter::LiveUser(),
          ProgramWindows(),
          GlobalHookList ? GlobalHookList->Count() : 0};
}

constexpr int Cycles = 1000;

using DemoSoak = DemoTest;

TEST_F(DemoSoak, NewChildAndClosingItGiveEverythingBack) {
  AllowTestToRunFor(std::chrono::seconds(180));
  // One cycle first: what lives as long as the program is made on first use.
  Main->CustomItem5Click(nullptr);
  SkinOf(Main->ActiveMDIChild())->CloseOwner();
  const TResources Before = Resources();
  for (int I = 0; I < Cycles; ++I) {
    Main->CustomItem5Click(nullptr);
    TCustomForm* Child = Main->ActiveMDIChild();
    ASSERT_NE(Child, nullptr);
    // A live child shows in every count that it could leak into.
    if (I == 0) {
      const TResources During = Resources();
      EXPECT_GT(During.Gdi, Before.Gdi);
      EXPECT_GT(During.User, Before.User);
      EXPECT_GT(During.Windows, Before.Windows);
      EXPECT_GT(During.Hooks, Before.Hooks);
    }
    SkinOf(Child)->CloseOwner();
    Application->ProcessMessages();
    ASSERT_EQ(Main->MDIChildCount(), 0);
  }
  EXPECT_EQ(Main->ChildCount(), Cycles + 1);
  EXPECT_EQ(Resources(), Before);
}

TEST_F(DemoSoak, MaximizingAndRestoringAChildGiveEverythingBack) {
  AllowTestToRunFor(std::chrono::seconds(180));
  Main->CustomItem5Click(nullptr);
  TCustomForm* Child = Main->ActiveMDIChild();
  ASSERT_NE(Child, nullptr);
  TQvCustomForm* Skin = SkinOf(Child);
  Skin->Maximize();
  Skin->Restore();
  const TResources Before = Resources();
  const TRect Normal = Child->BoundsRect();
  for (int I = 0; I < Cycles; ++I) {
    Skin->Maximize();
    Application->ProcessMessages();
    ASSERT_EQ(Main->Caption(), "MDI Form - [Child Window 1]");
    Skin->Restore();
    Application->ProcessMessages();
    ASSERT_EQ(Skin->GetWindowState(), qwsNormal);
  }
  EXPECT_EQ(Main->Caption(), "MDI Form");
  EXPECT_EQ(Child->BoundsRect(), Normal);
  EXPECT_EQ(Resources(), Before);
}

}  // namespace
