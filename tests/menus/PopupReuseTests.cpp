// A popup window serves one menu after another: what the screen shows when a
// kept window opens for another menu, submenus opened and closed and opened
// again at every level, a menu freed while its window waits for the next one,
// and menus of different looks taken in turns a thousand times without
// leaving a window or a GDI object behind.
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

constexpr COLORREF BackdropColour = RGB(0, 160, 0);
constexpr TQvPixel OtherPixel = 0xFFC06020;

// An item of the test size that paints itself in one colour of its own.
class TOtherItem : public TTestItem {
 public:
  using TTestItem::TTestItem;
  void DrawItem(TQvBitmap* Bitmap, TQvItemView*, const TRect& R, bool, bool) override {
    if (Bitmap) Bitmap->FillRect(R, OtherPixel);
  }
};

// The popup windows of this thread kept hidden for the next menu.
std::vector<TQvPopupWindow*> ParkedPopups() {
  std::vector<TQvPopupWindow*> Found;
  for (HWND Wnd : ThreadWindows())
    if (auto* Window = dynamic_cast<TQvPopupWindow*>(TWinControl::FindControl(Wnd)); Window && Window->Parked())
      Found.push_back(Window);
  return Found;
}

class PopupReuse : public ::testing::Test {
 protected:
  static constexpr TPoint MenuAt{400, 200};

  void SetUp() override {
    Backdrop = std::make_unique<TBackdrop>(BackdropColour, RECT{0, 0, 1280, 1024});
    // Away from every popup: a popup opening under the mouse selects the
    // item there.
    ASSERT_TRUE(MoveTo(5, 1015));
    Owner = std::make_unique<TOwnerForm>(Bounds(40, 40, 300, 200));
  }
  void TearDown() override {
    Owner.reset();
    Backdrop.reset();
    Application->ProcessMessages();
  }

  // Opens Menu's children at MenuAt, runs Check on the open popups once the
  // first is up, then closes every level with Escape.
  bool WithPopups(TQvCustomItem* Menu, const std::function<void(const std::vector<TQvPopupWindow*>&)>& Check) {
    TMenuScript Script;
    Script.Add("", [&] {
      const std::vector<TQvPopupWindow*> Popups = OpenPopups();
      EXPECT_FALSE(Popups.empty());
      if (Popups.empty()) return;
      Check(Popups);
      for (auto It = Popups.rbegin(); It != Popups.rend(); ++It)
        PostMessageA((*It)->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    return Script.Run([&] { Menu->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{}); });
  }

  // The screen pixel in the middle of the row of Item in Window, from its
  // right half (clear of the selection, which the first row has).
  static COLORREF RowPixel(TQvPopupWindow* Window, TQvCustomItem* Item) {
    const TRect R = ItemScreenRect(Window, Item);
    return ScreenPixel(R.Right - 5, (R.Top + R.Bottom) / 2);
  }

  std::unique_ptr<TBackdrop> Backdrop;
  std::unique_ptr<TOwnerForm> Owner;
  TOwned<TComponent> Holder{New<TComponent>(nullptr)};
  TItemFactory Items{Holder.get(), nullptr};
};

TEST_F(PopupReuse, AReopenedPopupShowsTheNewMenusItemsNotTheLastOnes) {
  TOwned<TQvCustomItem> Long(Items.Add(nullptr, "Long"));
  std::vector<TQvCustomItem*> LongRows;
  for (const char* Caption : {"1", "2", "3", "4", "5"}) LongRows.push_back(Items.Add(Long.get(), Caption));
  TOwned<TQvCustomItem> Short(Items.Add(nullptr, "Short"));
  std::vector<TQvCustomItem*> ShortRows;
  for (const char* Caption : {"a", "b"}) ShortRows.push_back(Items.Add<TOtherItem>(Short.get(), Caption));

  HWND LongWindow = nullptr;
  TRect LongBounds{};
  ASSERT_TRUE(WithPopups(Long.get(), [&](const std::vector<TQvPopupWindow*>& Popups) {
    LongWindow = Popups[0]->Handle();
    LongBounds = ItemScreenRect(Popups[0], LongRows.back());
    EXPECT_EQ(RowPixel(Popups[0], LongRows.back()), PixelToRGB(NormalPixel));
  }));
  ASSERT_TRUE(WithPopups(Short.get(), [&](const std::vector<TQvPopupWindow*>& Popups) {
    // The same window, or the check below proves nothing about keeping one.
    EXPECT_EQ(Popups[0]->Handle(), LongWindow);
    EXPECT_EQ(Popups[0]->View()->GetItem(), Short.get());
    for (TQvCustomItem* Row : ShortRows) EXPECT_EQ(RowPixel(Popups[0], Row), PixelToRGB(OtherPixel));
    // Where the longer menu's last rows were, the shorter one leaves the
    // backdrop.
    EXPECT_EQ(ScreenPixel(LongBounds.Right - 5, (LongBounds.Top + LongBounds.Bottom) / 2), BackdropColour);
  }));
  ASSERT_TRUE(WithPopups(Long.get(), [&](const std::vector<TQvPopupWindow*>& Popups) {
    EXPECT_EQ(Popups[0]->Handle(), LongWindow);
    for (size_t I = 1; I < LongRows.size(); ++I)
      EXPECT_EQ(RowPixel(Popups[0], LongRows[I]), PixelToRGB(NormalPixel)) << "row " << I;
    EXPECT_EQ(Popups[0]->View()->GetSelected(), LongRows.front());
  }));
}

TEST_F(PopupReuse, NestedLevelsOpenCloseAndOpenAgainWithTheirOwnItems) {
  TOwned<TQvCustomItem> Root(Items.Add(nullptr, "Root"));
  TQvCustomItem* First = Items.Add(Root.get(), "&First");
  TQvCustomItem* FirstA = Items.Add(First, "A");
  Items.Add(First, "B");
  TQvCustomItem* Second = Items.Add(Root.get(), "&Second");
  std::vector<TQvCustomItem*> SecondRows;
  for (const char* Caption : {"X", "Y", "Z"}) SecondRows.push_back(Items.Add<TOtherItem>(Second, Caption));

  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE("round " + std::to_string(Round));
    HWND SubWindow = nullptr;
    TMenuScript Script;
    Script.Add(Steps({"key Right"}), [&] {
      const std::vector<TQvPopupWindow*> Popups = OpenPopups();
      ASSERT_EQ(Popups.size(), 2u);
      EXPECT_EQ(Popups[1]->View()->GetItem(), First);
      EXPECT_EQ(Popups[1]->View()->GetSelected(), FirstA);
      EXPECT_EQ(Popups[1]->View()->GetParentView(), Popups[0]->View());
      SubWindow = Popups[1]->Handle();
    });
    Script.Add(Steps({"key Escape"}), [&] { EXPECT_EQ(OpenPopups().size(), 1u); });
    Script.Add(Steps({"key Down Right"}), [&] {
      const std::vector<TQvPopupWindow*> Popups = OpenPopups();
      ASSERT_EQ(Popups.size(), 2u);
      EXPECT_EQ(Popups[1]->Handle(), SubWindow);
      EXPECT_EQ(Popups[1]->View()->GetItem(), Second);
      EXPECT_EQ(Popups[1]->View()->GetSelected(), SecondRows.front());
      // Three rows now where the first submenu had two.
      for (size_t I = 1; I < SecondRows.size(); ++I)
        EXPECT_EQ(RowPixel(Popups[1], SecondRows[I]), PixelToRGB(OtherPixel)) << "row " << I;
    });
    Script.Add(Steps({"key Escape"}), [&] { EXPECT_EQ(OpenPopups().size(), 1u); });
    Script.Add(Steps({"key Escape"}));
    ASSERT_TRUE(Script.Run([&] { Root->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{}); }))
        << "steps run: " << Script.StepsRun();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_TRUE(PopupWindows().empty());
  }
}

TEST_F(PopupReuse, AMenuFreedWhileItsWindowIsKeptLeavesTheWindowUsable) {
  auto* Doomed = Items.Add(nullptr, "Doomed");
  Items.Add(Doomed, "One");
  Items.Add(Items.Add(Doomed, "Two"), "Inner");
  HWND Kept = nullptr;
  ASSERT_TRUE(WithPopups(Doomed, [&](const std::vector<TQvPopupWindow*>& Popups) { Kept = Popups[0]->Handle(); }));
  TObject::Free(Doomed);
  Application->ProcessMessages();

  const std::vector<TQvPopupWindow*> Parked = ParkedPopups();
  ASSERT_FALSE(Parked.empty());
  for (TQvPopupWindow* Window : Parked) {
    EXPECT_EQ(Window->View()->GetItem(), nullptr);
    // Whatever asks a kept window to paint finds nothing to paint.
    Window->PopupForm()->PaintFrame(Window->PopupForm()->FrameBitmap());
    Window->PopupForm()->PaintClient(Window->PopupForm()->FrameBitmap());
    RedrawWindow(Window->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  }

  TOwned<TQvCustomItem> Next(Items.Add(nullptr, "Next"));
  TQvCustomItem* Row = Items.Add<TOtherItem>(Next.get(), "Row");
  Items.Add<TOtherItem>(Next.get(), "Row 2");
  ASSERT_TRUE(WithPopups(Next.get(), [&](const std::vector<TQvPopupWindow*>& Popups) {
    EXPECT_EQ(Popups[0]->Handle(), Kept);
    EXPECT_EQ(Popups[0]->View()->GetItem(), Next.get());
    EXPECT_EQ(Popups[0]->View()->GetSelected(), Row);
    EXPECT_EQ(RowPixel(Popups[0], Next->Items(1)), PixelToRGB(OtherPixel));
  }));
}

struct TResources {
  long LiveGdi, LiveUser;
  size_t Windows;
  bool operator==(const TResources&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TResources& R) {
  return Out << "live GDI " << R.LiveGdi << ", live USER " << R.LiveUser << ", windows " << R.Windows;
}

TResources Resources() {
  return TResources{THandleCounter::LiveGdi(), THandleCounter::LiveUser(), ThreadWindows().size()};
}

TEST_F(PopupReuse, MenusOfDifferentLooksInTurnsLeaveNothingBehindOverAThousandCycles) {
  AllowTestToRunFor(std::chrono::seconds(300));
  // A plain menu, a translucent shadowed one with a submenu, and a Glaze
  // one, which has a window class of its own.
  TOwned<TQvCustomItem> Plain(Items.Add(nullptr, "Plain"));
  Items.Add(Plain.get(), "One");
  TOwned<TQvCustomItem> Shadowed(Items.Add(nullptr, "Shadowed"));
  Shadowed->SetDropShadow(true);
  Shadowed->SetShadowWidth(4);
  Shadowed->SetPopupBlend(true);
  Shadowed->SetPopupBlendValue(220);
  Items.Add(Items.Add(Shadowed.get(), "&Sub"), "Inner");
  Items.Add(Shadowed.get(), "Two");
  TOwned<TQvCustomItem> Glaze(Items.Add<TTestGlazeItem>(nullptr, "Glaze"));
  Items.Add<TTestGlazeItem>(Glaze.get(), "G");

  auto Cycle = [&](int I) {
    // Posted before the menu opens; its loop reads them as it reads real
    // input.
    HWND Form = Owner->Form()->Handle();
    switch (I % 3) {
      case 0:
        PostMessageA(Form, WM_KEYDOWN, VK_ESCAPE, 0);
        Plain->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
        break;
      case 1:
        for (WPARAM Key : {VK_RIGHT, VK_ESCAPE, VK_ESCAPE}) PostMessageA(Form, WM_KEYDOWN, Key, 0);
        Shadowed->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
        break;
      default:
        PostMessageA(Form, WM_KEYDOWN, VK_ESCAPE, 0);
        Glaze->Popup(nullptr, MenuAt.X + 50, MenuAt.Y + 30, TRect{});
        break;
    }
    Application->ProcessMessages();
  };
  // Once each first: what is made once for the program's life is there
  // before counting.
  for (int I = 0; I < 3; ++I) Cycle(I);
  const TResources Before = Resources();
  for (int I = 0; I < 1000; ++I) {
    Cycle(I);
    ASSERT_TRUE(OpenPopups().empty()) << "cycle " << I;
  }
  EXPECT_EQ(Resources(), Before);
  EXPECT_TRUE(PopupWindows().empty());
}

}  // namespace
