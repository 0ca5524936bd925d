// The demo's menus followed by an assistive client on another thread while
// real keys move through them: the events come in the order a screen reader
// needs to say "File", then each entry the selection reaches.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/app/DemoTestSupport.h"
#include "tests/support/AssistiveClient.h"

using namespace demo_test;
namespace ac = assistive_client;

namespace {

class DemoAccessibility : public DemoTest {};

// "menu start", "focus File" and so on, for a readable comparison.
std::string Spelled(const ac::TEvent& E) {
  switch (E.Event) {
    case EVENT_SYSTEM_MENUSTART: return "menu start";
    case EVENT_SYSTEM_MENUEND: return "menu end";
    case EVENT_SYSTEM_MENUPOPUPSTART: return "popup start";
    case EVENT_SYSTEM_MENUPOPUPEND: return "popup end";
    case EVENT_OBJECT_FOCUS: return "focus " + E.Name;
    default: return "event " + std::to_string(E.Event);
  }
}

TEST_F(DemoAccessibility, RealKeysThroughTheMenusSendTheMenuAndFocusEventsInOrder) {
  const int ChildrenBefore = Main->MDIChildCount();
  std::vector<ac::TEvent> Events;
  bool Hooked = false;
  std::vector<bool> StepsHeard;
  ac::Run([&] {
    ac::TEventRecorder Recorder;
    Hooked = Recorder.Hooked();
    // One key at a time, each once the events of the last have come: the
    // names are read while the menu still shows what they name.
    auto Press = [&](const std::string& Key, DWORD Awaited, size_t FocusesAwaited) {
      const size_t From = Recorder.Count();
      THostCommand Key_("xdotool key " + Key);
      ac::WaitFor([&] { return Key_.Finished(); }, 20000);
      auto Focuses = [&] {
        size_t N = 0;
        const std::vector<ac::TEvent> Now = Recorder.Events();
        for (size_t I = From; I < Now.size(); ++I) N += Now[I].Event == EVENT_OBJECT_FOCUS;
        return N;
      };
      StepsHeard.push_back(ac::WaitFor(
          [&] { return (!Awaited || Recorder.Heard(Awaited, From)) && Focuses() >= FocusesAwaited; }, 5000));
    };
    Press("alt", EVENT_SYSTEM_MENUSTART, 1);
    Press("Down", EVENT_SYSTEM_MENUPOPUPSTART, 1);
    Press("Down", 0, 1);
    Press("Up", 0, 1);
    Press("Return", EVENT_SYSTEM_MENUEND, 0);
    Events = Recorder.Events();
  });
  ASSERT_TRUE(Hooked);
  EXPECT_EQ(StepsHeard, std::vector<bool>(5, true));
  std::vector<std::string> Heard;
  for (const ac::TEvent& E : Events) Heard.push_back(Spelled(E));
  const std::vector<std::string> Expected{"menu start",  "focus File",      "popup start", "focus New Child",
                                          "focus Close", "focus New Child", "popup end",   "menu end"};
  EXPECT_EQ(Heard, Expected);
  // Each event names the window whose object has the entry: the bar's for
  // the bar, the popup's inside it.
  if (Events.size() == Expected.size()) {
    EXPECT_EQ(Events[0].Window, Bar->Handle());
    EXPECT_EQ(Events[1].Window, Bar->Handle());
    EXPECT_EQ(Events[1].ChildId, 1);
    EXPECT_NE(Events[2].Window, Bar->Handle());
    EXPECT_EQ(Events[3].Window, Events[2].Window);
    // The separator counts among the entries: Close is the third.
    EXPECT_EQ(Events[4].ChildId, 3);
    EXPECT_EQ(Events[6].Window, Events[2].Window);
    EXPECT_EQ(Events[7].Window, Bar->Handle());
  }
  // Enter chose New Child.
  EXPECT_TRUE(PumpUntil([&] { return Main->MDIChildCount() == ChildrenBefore + 1; }));
}

TEST_F(DemoAccessibility, AMaximizedChildsSystemItemsOnTheBarAreNamedForWhatTheyDo) {
  ASSERT_TRUE(NewChild());
  ASSERT_EQ(Main->MDIChildCount(), 1);
  TQvCustomForm* ChildSkin = SkinOf(Main->MDIChildren(0));
  ASSERT_NE(ChildSkin, nullptr);
  ChildSkin->Maximize();
  ASSERT_TRUE(PumpUntil([&] { return SysItemOf(Bar, TQvItemKind::ikClose)->GetVisible(); }));
  TAccessibleNode Tree;
  ac::Run([&] {
    if (IAccessible* Root = ac::ObjectOf(Bar->Handle())) {
      Tree = ReadAccessibleTree(Root, CHILDID_SELF, 1);
      Root->Release();
    }
  });
  std::vector<std::string> Names;
  for (const TAccessibleNode& Entry : Tree.Children) Names.push_back(Entry.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"System", "File", "Window", "Minimize", "Restore", "Close"}))
      << FormatAccessibleTree(Tree);
  if (Tree.Children.size() == 6) {
    EXPECT_TRUE(Tree.Children[0].State & STATE_SYSTEM_HASPOPUP);
    EXPECT_EQ(Tree.Children[5].DefaultAction, "Execute");
    const TRect R = Bar->View()->GetItemRect(SysItemOf(Bar, TQvItemKind::ikClose));
    const TPoint P = Bar->ClientToScreen(Point(R.Left, R.Top));
    EXPECT_EQ(Tree.Children[5].Location, Rect(P.X, P.Y, P.X + R.Width(), P.Y + R.Height()));
  }
}

}  // namespace
