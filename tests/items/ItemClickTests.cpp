// Chosen items delivered through the application's loop: the click is
// posted, runs only when the loop reaches it and after the messages waiting
// by then, in the order the items were chosen, and never for an item that
// went away in the meantime.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "classlib/Actions.h"
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/ObjectInstance.h"
#include "forms/QvCommonConst.h"
#include "items/QvItems.h"
#include "items/QvItemsPlatform.h"

namespace {

bool ClickQueued() {
  MSG Message;
  return PeekMessageA(&Message, nullptr, QM_ITEMCLICK, QM_ITEMCLICK, PM_NOREMOVE) != 0;
}

class ItemClick : public ::testing::Test {
 protected:
  void SetUp() override { Application->ProcessMessages(); }
  void TearDown() override {
    Application->ProcessMessages();
    EXPECT_FALSE(ClickQueued());
  }

  TQvCustomItem* NewItem(const std::string& Name, TQvCustomItem* Parent = nullptr) {
    auto* Item = New<TQvCustomItem>(Form.get());
    Item->SetName(Name);
    Item->SetCaption(Name);
    Item->SetOnClick([this](TObject* Sender) { Log.push_back(static_cast<TComponent*>(Sender)->GetName()); });
    if (Parent) Parent->Add(Item);
    return Item;
  }

  TOwned<TComponent> Form{New<TComponent>(nullptr)};
  std::vector<std::string> Log;
};

TEST_F(ItemClick, RunsOnlyWhenTheApplicationsLoopDeliversIt) {
  TQvCustomItem* Item = NewItem("Item");
  Item->Click();
  EXPECT_TRUE(Log.empty());
  EXPECT_TRUE(ClickQueued());
  ASSERT_NE(ClickHandler, nullptr);
  Application->ProcessMessages();
  EXPECT_EQ(Log, (std::vector<std::string>{"Item"}));
}

TEST_F(ItemClick, TheClickHandlerIsAnInvisibleWindowFarOffTheScreen) {
  NewItem("Item")->Click();
  ASSERT_NE(ClickHandler, nullptr);
  // Asked for no size; the system gives a captioned window its smallest.
  RECT R{};
  GetWindowRect(ClickHandler->Handle(), &R);
  EXPECT_EQ(R.left, 10000);
  EXPECT_EQ(R.top, 10000);
  EXPECT_GT(R.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_FALSE(IsWindowVisible(ClickHandler->Handle()));
  EXPECT_EQ(ClickHandler->Owner(), nullptr);
}

TEST_F(ItemClick, MessagesThatArriveBeforeDeliveryRunFirst) {
  // A message queued after the click, and the repainting of a window
  // uncovered meanwhile, as by the menus that just closed.
  TOwned<TForm> Under(TCustomForm::CreateNew<TForm>(nullptr));
  Under->SetBounds(40, 40, 200, 120);
  Under->Show();
  Application->ProcessMessages();
  Under->SetOnPaint([&](TObject*) { Log.push_back("paint"); });
  HWND Helper = AllocateHWnd([&](TMessage& M) {
    if (M.Msg == WM_USER)
      Log.push_back("posted");
    else
      M.Result = DefWindowProcA(nullptr, M.Msg, M.WParam, M.LParam);
  });
  NewItem("Item")->Click();
  PostMessageA(Helper, WM_USER, 0, 0);
  InvalidateRect(Under->Handle(), nullptr, TRUE);
  Application->ProcessMessages();
  EXPECT_EQ(Log, (std::vector<std::string>{"posted", "paint", "Item"}));
  DeallocateHWnd(Helper);
}

TEST_F(ItemClick, TwoShortCutMatchesRunInTreeOrder) {
  TQvCustomItem* Root = NewItem("Root");
  TQvCustomItem* File = NewItem("File", Root);
  TQvCustomItem* Save = NewItem("Save", File);
  TQvCustomItem* Sub = NewItem("Sub", File);
  TQvCustomItem* Deep = NewItem("Deep", Sub);
  TQvCustomItem* Edit = NewItem("Edit", Root);
  TQvCustomItem* Store = NewItem("Store", Edit);
  for (TQvCustomItem* Item : {Save, Deep, Store}) Item->SetShortCut(scCtrl | 'S');
  Root->DispatchShortCut('S', TShiftState{ssCtrl});
  EXPECT_TRUE(Log.empty());
  Application->ProcessMessages();
  EXPECT_EQ(Log, (std::vector<std::string>{"Save", "Deep", "Store"}));
}

TEST_F(ItemClick, AClickWhoseItemWentAwayDoesNothing) {
  TQvCustomItem* Gone = NewItem("Gone");
  Gone->Click();
  TObject::Free(Gone);
  // A new item may get the old one's address; the queued click is not its.
  TQvCustomItem* Newcomer = NewItem("Newcomer");
  Application->ProcessMessages();
  EXPECT_TRUE(Log.empty());
  // Also when it goes while the messages before the click are handled.
  HWND Helper = AllocateHWnd([&](TMessage& M) {
    if (M.Msg == WM_USER)
      TObject::Free(Newcomer);
    else
      M.Result = DefWindowProcA(nullptr, M.Msg, M.WParam, M.LParam);
  });
  Newcomer->Click();
  PostMessageA(Helper, WM_USER, 0, 0);
  Application->ProcessMessages();
  EXPECT_TRUE(Log.empty());
  DeallocateHWnd(Helper);
}

TEST_F(ItemClick, SeparatorsDisabledItemsAndParentsPostNothing) {
  TQvCustomItem* Separator = NewItem("Separator");
  Separator->SetCaption("-");
  TQvCustomItem* Disabled = NewItem("Disabled");
  Disabled->SetEnabled(false);
  TQvCustomItem* Parent = NewItem("Parent");
  NewItem("Child", Parent);
  for (TQvCustomItem* Item : {Separator, Disabled, Parent}) {
    Item->Click();
    EXPECT_FALSE(ClickQueued()) << Item->GetName();
  }
  Application->ProcessMessages();
  EXPECT_TRUE(Log.empty());
}

TEST_F(ItemClick, AnOwnHandlerReplacesTheActionAndTheActionsHandlerRunsItOnce) {
  TOwned<TAction> Action(New<TAction>(nullptr));
  Action->SetOnExecute([&](TObject* Sender) { Log.push_back(Sender == Action.get() ? "action" : "action?"); });
  TQvCustomItem* Own = NewItem("Own");
  Own->SetAction(Action.get());
  Own->SetOnClick([&](TObject*) { Log.push_back("own"); });
  TQvCustomItem* Linked = NewItem("Linked");
  Linked->SetAction(Action.get());
  Own->Click();
  Linked->Click();
  Application->ProcessMessages();
  EXPECT_EQ(Log, (std::vector<std::string>{"own", "action"}));
}

TEST_F(ItemClick, AClickThatRaisesIsReportedAndTheNextStillRuns) {
  std::vector<std::string> Reported;
  TExceptionEvent OldHandler = Application->GetOnException();
  Application->SetOnException([&](TObject*, const std::exception& E) { Reported.push_back(E.what()); });
  TQvCustomItem* Root = NewItem("Root");
  TQvCustomItem* Raises = NewItem("Raises", Root);
  Raises->SetOnClick([](TObject*) { throw std::runtime_error("broken handler"); });
  TQvCustomItem* Next = NewItem("Next", Root);
  Raises->SetShortCut(vkF(9));
  Next->SetShortCut(vkF(9));
  Root->DispatchShortCut(vkF(9), TShiftState{});
  Application->ProcessMessages();
  Application->SetOnException(OldHandler);
  EXPECT_EQ(Reported, (std::vector<std::string>{"broken handler"}));
  EXPECT_EQ(Log, (std::vector<std::string>{"Next"}));
}

// Counts, in the program and not in any handler, the copies of a handler's
// capture that exist; the handler below reads it after it freed its item
// and touches none of its own captures after that.
int HandlerLives = 0;
int HandlerLivesAfterFree = -1;
struct THandlerLife {
  THandlerLife() { ++HandlerLives; }
  THandlerLife(const THandlerLife&) { ++HandlerLives; }
  ~THandlerLife() { --HandlerLives; }
};

TEST_F(ItemClick, AHandlerThatFreesItsOwnItemLivesUntilItReturns) {
  TQvCustomItem* Item = NewItem("Item");
  const uint64_t Serial = Item->Serial();
  {
    THandlerLife Life;
    Item->SetOnClick([Item, Life](TObject*) {
      TObject::Free(Item);
      HandlerLivesAfterFree = HandlerLives;
    });
  }
  ASSERT_EQ(HandlerLives, 1);
  Item->Click();
  Application->ProcessMessages();
  EXPECT_EQ(HandlerLivesAfterFree, 1) << "the handler was destroyed while it ran";
  EXPECT_EQ(FindLiveItem(Serial), nullptr);
  EXPECT_EQ(HandlerLives, 0) << "gone once the call returned";
}

}  // namespace
