// The menu bar and its popups as an assistive client on another thread sees
// them: the tree of entries with their names, roles, states, shortcuts and
// places; an entry chosen through its default action; objects held past the
// items or the popup they stand for; and many open-walk-close cycles that
// leave nothing behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "classlib/AccessibleObject.h"
#include "classlib/Handles.h"
#include "controls/QvMenus.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/AssistiveClient.h"
#include "tests/support/TestWatchdog.h"

using namespace menu_test;
namespace ac = assistive_client;

namespace {

// Reads and drives a menu bar through its accessible objects from a second thread. The fixture
// builds a form with a File and an Edit menu, and each test passes ac::Run a function for the
// client thread; two tests add a second function that acts on the program's thread in between.
// Results are carried out in local variables and checked after the run. Clicks reach the tests
// through Log, and atomic counters keep the two threads in step where their order matters.
class MenuAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    Owner = std::make_unique<TOwnerForm>(Rect(100, 100, 600, 400));
    TForm* Form = Owner->Form();
    Bar = New<TQvCustomMenuBar>(Form);
    Bar->SetParent(Form);
    TItemFactory Items(Form, &Log);
    File = Items.Add(Bar->GetItems(), "&File");
    NewItem = Items.Add(File, "&New");
    // This shortcut is expected as the entry's description, while its keyboard shortcut comes from
    // the letter marked in the caption.
    NewItem->SetShortCut(TextToShortCut("Ctrl+N"));
    Items.Add(File, "-");
    Close = Items.Add(File, "&Close");
    Close->SetEnabled(false);
    Edit = Items.Add(Bar->GetItems(), "&Edit");
    Items.Add(Edit, "&Copy")->SetChecked(true);
    Items.Add(Edit, "Hidden")->SetVisible(false);
    Items.Add(Edit, "Save && &Exit");
    // The bar is built in code and not loaded with a form, so Loaded is called by hand, once the
    // items are in place and before the skin gets the bar.
    static_cast<TComponent*>(Bar)->Loaded();
    Owner->Skin()->SetMenuBar(Bar);
    Application->ProcessMessages();
    // The window handle is fetched here on the program's thread, so the client thread needs only
    // the handle and never calls the bar itself.
    BarWindow = Bar->Handle();
  }
  void TearDown() override {
    Owner.reset();
    Application->ProcessMessages();
  }

  // Only the top left corner is converted, and the size is added back. An entry of 47 by 22 at 0,
  // 0 in a bar whose client origin is at 110, 140 gives 110, 140, 157, 162.
  TRect EntryOnScreen(TQvCustomItem* Item) {
    const TRect R = Bar->View()->GetItemRect(Item);
    const TPoint P = Bar->ClientToScreen(Point(R.Left, R.Top));
    return Rect(P.X, P.Y, P.X + R.Width(), P.Y + R.Height());
  }

  // Log is declared before Owner, so it is destroyed after the form whose items write to it.
  std::vector<std::string> Log;
  std::unique_ptr<TOwnerForm> Owner;
  TQvCustomMenuBar* Bar = nullptr;
  TQvCustomItem* File = nullptr;
  TQvCustomItem* NewItem = nullptr;
  TQvCustomItem* Close = nullptr;
  TQvCustomItem* Edit = nullptr;
  HWND BarWindow = nullptr;
};

TEST_F(MenuAccessibility, TheBarReadFromAnotherThreadShowsItsEntriesAndTheirPopups) {
  TAccessibleNode Tree;
  bool Got = false;
  ac::Run([&] {
    IAccessible* Root = ac::ObjectOf(BarWindow);
    if (!Root) return;
    Got = true;
    // Depth 3 is what reaches the popup entries: the bar's entries are level 1, their popups level
    // 2 and the entries inside level 3.
    Tree = ReadAccessibleTree(Root, CHILDID_SELF, 3);
    Root->Release();
  });
  ASSERT_TRUE(Got);
  EXPECT_EQ(Tree.Role, ROLE_SYSTEM_MENUBAR);
  ASSERT_EQ(Tree.Children.size(), 2u) << FormatAccessibleTree(Tree);

  const TAccessibleNode& FileNode = Tree.Children[0];
  EXPECT_EQ(FileNode.Name, "File");
  EXPECT_EQ(FileNode.Role, ROLE_SYSTEM_MENUITEM);
  // The marked letter is given with Alt in the bar, but alone inside a popup, where New answers N.
  EXPECT_EQ(FileNode.KeyboardShortcut, "Alt+F");
  EXPECT_EQ(FileNode.DefaultAction, "Open");
  EXPECT_TRUE(FileNode.State & STATE_SYSTEM_HASPOPUP);
  EXPECT_FALSE(FileNode.State & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_UNAVAILABLE));
  ASSERT_TRUE(FileNode.Located);
  EXPECT_EQ(FileNode.Location, EntryOnScreen(File));
  EXPECT_EQ(Tree.Children[1].Location, EntryOnScreen(Edit));

  // The closed popup is there, invisible, with the entries.
  ASSERT_EQ(FileNode.Children.size(), 1u);
  const TAccessibleNode& FilePopup = FileNode.Children[0];
  EXPECT_EQ(FilePopup.Role, ROLE_SYSTEM_MENUPOPUP);
  EXPECT_EQ(FilePopup.Name, "File");
  EXPECT_TRUE(FilePopup.State & STATE_SYSTEM_INVISIBLE);
  // The separator and the disabled entry count as children, so File has three; index 2 is Close in
  // the other tests too.
  ASSERT_EQ(FilePopup.Children.size(), 3u) << FormatAccessibleTree(Tree);
  const TAccessibleNode& New = FilePopup.Children[0];
  EXPECT_EQ(New.Name, "New");
  EXPECT_EQ(New.KeyboardShortcut, "N");
  EXPECT_EQ(New.Description, "Ctrl+N");
  EXPECT_EQ(New.DefaultAction, "Execute");
  EXPECT_FALSE(New.State & STATE_SYSTEM_HASPOPUP);
  EXPECT_EQ(FilePopup.Children[1].Role, ROLE_SYSTEM_SEPARATOR);
  EXPECT_EQ(FilePopup.Children[2].Name, "Close");
  EXPECT_TRUE(FilePopup.Children[2].State & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_TRUE(FilePopup.Children[2].DefaultAction.empty());

  // Hidden entries are left out; "&&" reads as one "&".
  const TAccessibleNode& EditPopup = Tree.Children[1].Children.at(0);
  ASSERT_EQ(EditPopup.Children.size(), 2u);
  EXPECT_EQ(EditPopup.Children[0].Name, "Copy");
  EXPECT_TRUE(EditPopup.Children[0].State & STATE_SYSTEM_CHECKED);
  // In "Save && &Exit" the doubled sign becomes one "&" in the name, and the single one marks E as
  // the key.
  EXPECT_EQ(EditPopup.Children[1].Name, "Save & Exit");
  EXPECT_EQ(EditPopup.Children[1].KeyboardShortcut, "E");
}

TEST_F(MenuAccessibility, AnEntryChosenThroughItsDefaultActionRunsItsClick) {
  // Both start with the opposite of the expected result, so a call that was never made fails the
  // test.
  HRESULT Chosen = E_FAIL, Disabled = S_OK;
  ac::Run([&] {
    IAccessible* Root = ac::ObjectOf(BarWindow);
    // Each object is asked for only if the one before it was found; a gap leaves the later
    // pointers null, and the release loop skips them.
    IAccessible* FileObject = Root ? ac::ChildObject(Root, 0) : nullptr;
    IAccessible* Popup = FileObject ? ac::ChildObject(FileObject, 0) : nullptr;
    IAccessible* New = Popup ? ac::ChildObject(Popup, 0) : nullptr;
    IAccessible* CloseObject = Popup ? ac::ChildObject(Popup, 2) : nullptr;
    if (New) Chosen = New->accDoDefaultAction(ac::Self());
    if (CloseObject) Disabled = CloseObject->accDoDefaultAction(ac::Self());
    for (IAccessible* Object : {CloseObject, New, Popup, FileObject, Root})
      if (Object) Object->Release();
  });
  EXPECT_EQ(Chosen, S_OK);
  EXPECT_TRUE(FAILED(Disabled));
  // The click comes through the application's loop, as a chosen entry's.
  EXPECT_TRUE(ac::PumpFor([&] { return !Log.empty(); }));
  // Exactly one click is expected, which also shows that the refused action on Close ran nothing.
  EXPECT_EQ(Log, std::vector<std::string>{"&New"});
}

TEST_F(MenuAccessibility, AnEntryHeldPastItsItemAnswersDisconnectedAndNothingDangles) {
  const long LiveBefore = TAccessibleObject::LiveObjects();
  // Phase passes the turn between the threads: 1 when the client holds its objects, 2 when the
  // items are freed, 3 when the objects are released.
  std::atomic<int> Phase{0};
  HRESULT NameBefore = E_FAIL, NameAfter = S_OK, ParentAfter = S_OK, ActionAfter = S_OK, CountAfter = S_OK;
  std::string Name;
  ac::Run(
      [&] {
        IAccessible* Root = ac::ObjectOf(BarWindow);
        IAccessible* FileObject = Root ? ac::ChildObject(Root, 0) : nullptr;
        IAccessible* Popup = FileObject ? ac::ChildObject(FileObject, 0) : nullptr;
        IAccessible* New = Popup ? ac::ChildObject(Popup, 0) : nullptr;
        if (New) {
          BSTR Text = nullptr;
          NameBefore = New->get_accName(ac::Self(), &Text);
          Name = TakeString(Text);
        }
        Phase = 1;
        // The items go meanwhile, on the program's thread.
        ac::WaitFor([&] { return Phase == 2; });
        if (New) {
          BSTR Text = nullptr;
          NameAfter = New->get_accName(ac::Self(), &Text);
          TakeString(Text);
          IDispatch* Parent = nullptr;
          ParentAfter = New->get_accParent(&Parent);
          if (Parent) Parent->Release();
          ActionAfter = New->accDoDefaultAction(ac::Self());
          long Count = 0;
          // Popup needs no check of its own, because New was obtained through it and is not null
          // here.
          CountAfter = Popup->get_accChildCount(&Count);
        }
        for (IAccessible* Object : {New, Popup, FileObject, Root})
          if (Object) Object->Release();
        Phase = 3;
      },
      [&] {
        // This function is called again and again during the run; the guard lets it free File
        // once, since Phase is 2 afterwards.
        if (Phase != 1) return;
        // The entry and everything below it go, as a program frees them.
        TObject::Free(File);
        File = nullptr;
        // Messages left by the freeing are handled before Phase becomes 2, so the client asks its
        // questions only after they are done.
        Application->ProcessMessages();
        Phase = 2;
      });
  EXPECT_EQ(NameBefore, S_OK);
  EXPECT_EQ(Name, "New");
  EXPECT_EQ(NameAfter, CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(ParentAfter, CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(ActionAfter, CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(CountAfter, CO_E_OBJNOTCONNECTED);
  // An action on an entry that is gone must not leave a click behind either.
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(TAccessibleObject::LiveObjects(), LiveBefore);
}

TEST_F(MenuAccessibility, OpenWalkCloseCyclesLeaveNoObjectOrHandleBehindAndAClosedPopupIsDisconnected) {
  constexpr int Cycles = 1000;
  AllowTestToRunFor(std::chrono::seconds(400));
  // The client raises Requested by one for each cycle, and the program's thread opens the menu
  // when Served is behind. Served is used on that thread alone and need not be atomic.
  std::atomic<int> Requested{0};
  int Served = 0;
  long GdiBefore = 0, UserBefore = 0, ObjectsBefore = 0;
  int Walked = 0, Closed = 0;
  HRESULT HeldAfterClose = S_OK;
  bool Hooked = false;
  ac::Run(
      [&] {
        ac::TEventRecorder Recorder(false);
        Hooked = Recorder.Hooked();
        IAccessible* Held = nullptr;
        for (int Cycle = 0; Cycle < Cycles; ++Cycle) {
          // The position is taken before the request goes out, so events from earlier cycles are
          // not mistaken for this one's and none of this one's are missed.
          const size_t From = Recorder.Count();
          Requested = Cycle + 1;
          if (!ac::WaitFor([&] { return Recorder.Heard(EVENT_SYSTEM_MENUPOPUPSTART, From); })) break;
          HWND Popup = Recorder.WindowOf(EVENT_SYSTEM_MENUPOPUPSTART, From);
          if (IAccessible* Object = ac::ObjectOf(Popup)) {
            const TAccessibleNode Node = ReadAccessibleTree(Object, CHILDID_SELF, 1);
            if (Node.Children.size() == 3 && Node.Children[0].Name == "New" && Node.Children[2].Name == "Close")
              ++Walked;
            // The first popup's object is kept past the closing to see what it answers then; the
            // others are released at once, so they cannot add to the counts.
            if (Cycle == 0)
              Held = Object;
            else
              Object->Release();
          }
          // Escape closes the popup, a second one leaves the bar.
          PostMessageA(Popup, WM_KEYDOWN, VK_ESCAPE, 0);
          PostMessageA(BarWindow, WM_KEYDOWN, VK_ESCAPE, 0);
          if (!ac::WaitFor([&] { return Recorder.Heard(EVENT_SYSTEM_MENUEND, From); })) break;
          ++Closed;
          if (Held && Cycle == 0) {
            BSTR Name = nullptr;
            HeldAfterClose = Held->get_accName(ac::Self(), &Name);
            TakeString(Name);
            Held->Release();
            Held = nullptr;
          }
        }
        // Held is still set only if the first cycle broke off before its own release.
        if (Held) Held->Release();
      },
      [&] {
        if (Requested <= Served) return;
        // The state after the first cycle is the one every later cycle must
        // come back to: the popup window kept for reuse exists from then on.
        if (++Served == 2) {
          GdiBefore = THandleCounter::LiveGdi();
          UserBefore = THandleCounter::LiveUser();
          ObjectsBefore = TAccessibleObject::LiveObjects();
        }
        // The Down key is posted before EnterMenu, so it is already waiting in the queue when the
        // bar enters its menu.
        PostMessageA(BarWindow, WM_KEYDOWN, VK_DOWN, 0);
        Bar->EnterMenu();
      });
  Application->ProcessMessages();
  ASSERT_TRUE(Hooked);
  EXPECT_EQ(Closed, Cycles);
  EXPECT_EQ(Walked, Cycles);
  EXPECT_EQ(HeldAfterClose, CO_E_OBJNOTCONNECTED);
  // The counts must match exactly: one handle left behind by each cycle after the first would add
  // up to 999.
  EXPECT_EQ(THandleCounter::LiveGdi(), GdiBefore);
  EXPECT_EQ(THandleCounter::LiveUser(), UserBefore);
  EXPECT_EQ(TAccessibleObject::LiveObjects(), ObjectsBefore);
  EXPECT_TRUE(Log.empty());
}

}  // namespace
