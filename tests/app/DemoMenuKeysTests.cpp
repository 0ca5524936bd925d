// The demo's menu bar from the keyboard, on the demo's own composition (Glaze
// popups with a drop shadow, not translucent, the first popup after entering
// the bar animated): Right and Left inside a drop-down move to the
// neighbouring entry and open its drop-down where it belongs, over what the
// one before uncovered, not over its remains.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/app/DemoTestSupport.h"

namespace {

using namespace demo_test;

class DemoMenuKeys : public DemoTest {
 protected:
  TPoint EntryCentre(TQvCustomItem* Entry) { return Bar->ClientToScreen(CentreOf(Bar->View()->GetItemRect(Entry))); }

  // Entry is the bar's selection and its drop-down the only popup there is,
  // shown below the entry, with its own picture on the screen.
  void ExpectDroppedDown(TQvCustomItem* Entry) {
    EXPECT_EQ(Bar->View()->GetSelected(), Entry);
    const std::vector<TQvPopupWindow*> Popups = menu_test::PopupWindows();
    ASSERT_EQ(Popups.size(), 1u);
    TQvPopupWindow* Popup = Popups.front();
    EXPECT_EQ(Popup->View()->GetItem(), Entry);
    ASSERT_TRUE(IsWindowVisible(Popup->Handle()));
    const TRect R = Bar->View()->GetItemRect(Entry);
    const TPoint Below = Bar->ClientToScreen(Point(R.Left, R.Bottom));
    RECT W{};
    GetWindowRect(Popup->Handle(), &W);
    EXPECT_EQ(Point(W.left, W.top), Below);
    // Inside the first row, left of its text.
    const TQvBitmap* Picture = Popup->PopupForm()->FrameBitmap();
    const int X = 6, Y = 6;
    ASSERT_GT(Picture->Width(), X);
    EXPECT_EQ(ScreenPixel(W.left + X, W.top + Y), PixelToRGB(Picture->Bits()[Y * Picture->Width() + X]));
    Last = skinned_window::ScreenPixels(Rect(W.left, W.top, W.right, W.bottom));
    LastWidth = W.right - W.left;
    Seen.try_emplace(Entry, Last);
  }

  // What each entry's drop-down looked like on the screen, shadow included,
  // when it first opened, and what the last one checked looked like.
  std::vector<COLORREF> Last;
  int LastWidth = 0;
  std::map<TQvCustomItem*, std::vector<COLORREF>> Seen;

  // Runs Script while the application's loop runs, until its last check has
  // run and the menu has closed.
  bool Play(menu_test::TMenuScript& Script) {
    bool Done = false;
    Script.Add("", [&] { Done = true; });
    return Script.Run([&] { PumpUntil([&] { return Done && !Bar->View()->GetTracking(); }); }) && Done;
  }
};

TEST_F(DemoMenuKeys, RightAndLeftInADropDownOpenTheNeighbouringEntrysDropDown) {
  TQvCustomItem* File = ChildItem(Bar->GetItems(), "File");
  TQvCustomItem* Window = ChildItem(Bar->GetItems(), "Window");
  ASSERT_NE(File, nullptr);
  ASSERT_NE(Window, nullptr);
  const TPoint OnFile = EntryCentre(File);
  // Each drop-down looks the same every time it opens: its shadow darkens
  // the main form, never what was left of the drop-down before it.
  auto ExpectAsBefore = [&](TQvCustomItem* Entry) {
    ExpectDroppedDown(Entry);
    const std::vector<COLORREF>& First = Seen[Entry];
    ASSERT_EQ(Last.size(), First.size());
    for (size_t I = 0; I < Last.size(); ++I)
      if (Last[I] != First[I]) {
        ADD_FAILURE() << Entry->GetCaption() << "'s drop-down does not look as it did at (" << I % LastWidth << ", "
                      << I / LastWidth << ") of its window";
        break;
      }
  };
  menu_test::TMenuScript Script;
  Script.Add(Steps({At(OnFile.X, OnFile.Y), "click 1"}), [&] { ExpectDroppedDown(File); });
  Script.Add(Steps({"key Right"}), [&] { ExpectDroppedDown(Window); });
  Script.Add(Steps({"key Left"}), [&] { ExpectAsBefore(File); });
  // Round the end of the bar, both ways.
  Script.Add(Steps({"key Left"}), [&] { ExpectAsBefore(Window); });
  Script.Add(Steps({"key Right"}), [&] { ExpectAsBefore(File); });
  Script.Add(Steps({"key Escape", "key Escape"}), [&] { EXPECT_TRUE(menu_test::PopupWindows().empty()); });
  ASSERT_TRUE(Play(Script)) << "steps run: " << Script.StepsRun();
}

}  // namespace
