// Actions and their links: what a link hears and when, running and updating
// an action, and action lists in form descriptions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Actions.h"
#include "classlib/Reader.h"
#include "classlib/TypInfo.h"
#include "classlib/Writer.h"

namespace {

// Writes down each change it hears with the value the action held then.
class TRecordingLink : public TActionLink {
 public:
  // One entry per call, written as "property old -> new", in the order the calls came.
  std::vector<std::string> Heard;
  // The cast is unchecked: it holds while the link is attached to a TCustomAction or a class
  // derived from it. The setters below rely on that, because they read the old value through this
  // pointer.
  TCustomAction* Custom() const { return static_cast<TCustomAction*>(GetAction()); }
  void SetCaption(const std::string& Value) override {
    Heard.push_back("Caption " + Custom()->GetCaption() + " -> " + Value);
  }
  void SetChecked(bool Value) override {
    Heard.push_back("Checked " + Bool(Custom()->GetChecked()) + " -> " + Bool(Value));
  }
  void SetEnabled(bool Value) override {
    Heard.push_back("Enabled " + Bool(Custom()->GetEnabled()) + " -> " + Bool(Value));
  }
  void SetHelpContext(THelpContext Value) override {
    Heard.push_back("HelpContext " + std::to_string(Custom()->GetHelpContext()) + " -> " + std::to_string(Value));
  }
  void SetHint(const std::string& Value) override { Heard.push_back("Hint " + Custom()->GetHint() + " -> " + Value); }
  void SetImageIndex(int32_t Value) override {
    Heard.push_back("ImageIndex " + std::to_string(Custom()->GetImageIndex()) + " -> " + std::to_string(Value));
  }
  void SetShortCut(TShortCut Value) override {
    Heard.push_back("ShortCut " + ShortCutToText(Custom()->GetShortCut()) + " -> " + ShortCutToText(Value));
  }
  void SetVisible(bool Value) override {
    Heard.push_back("Visible " + Bool(Custom()->GetVisible()) + " -> " + Bool(Value));
  }
  void SetOnExecute(const TNotifyEvent& Value) override {
    // A handler has no text form, so the entry tells just whether one is set on either side.
    // GetOnExecute is reachable through the plain action pointer, so this needs no cast.
    Heard.push_back(std::string("OnExecute ") + (GetAction()->GetOnExecute() ? "set" : "none") + " -> " +
                    (Value ? "set" : "none"));
  }

 private:
  static std::string Bool(bool B) { return B ? "True" : "False"; }
};

TEST(ActionLink, HearsEachChangeBeforeTheActionStoresIt) {
  // Declared before the link, so at the end of the test the link is destroyed first and detaches
  // from an action that still exists.
  TOwned<TAction> Action(New<TAction>(nullptr));
  TRecordingLink Link;
  Link.SetAction(Action.get());
  Action->SetCaption("&Open");
  Action->SetCaption("&Open");  // unchanged: nobody hears
  Action->SetChecked(true);
  Action->SetEnabled(false);
  Action->SetHelpContext(7);
  Action->SetHint("Opens");
  Action->SetImageIndex(3);
  Action->SetShortCut(scCtrl | 'O');
  Action->SetVisible(false);
  Action->SetOnExecute([](TObject*) {});
  // Ten setter calls give nine entries, since the repeated caption adds none. The left sides also
  // pin what a new action starts with: Enabled and Visible true, Checked false, HelpContext 0,
  // ImageIndex -1. An action that stored before telling its link would show up here as "ImageIndex
  // 3 -> 3".
  EXPECT_EQ(Link.Heard,
            (std::vector<std::string>{"Caption  -> &Open", "Checked False -> True", "Enabled True -> False",
                                      "HelpContext 0 -> 7", "Hint  -> Opens", "ImageIndex -1 -> 3",
                                      "ShortCut  -> Ctrl+O", "Visible True -> False", "OnExecute none -> set"}));
  EXPECT_EQ(Action->GetCaption(), "&Open");
  EXPECT_EQ(Action->GetShortCut(), scCtrl | 'O');
}

TEST(ActionLink, AGeneralChangeReachesEveryLinksOnChangeWithTheAction) {
  TOwned<TAction> Action(New<TAction>(nullptr));
  TActionLink First, Second;
  std::vector<std::string> Log;
  First.SetAction(Action.get());
  Second.SetAction(Action.get());
  First.SetOnChange([&](TObject* Sender) { Log.push_back(Sender == Action.get() ? "first" : "first?"); });
  Second.SetOnChange([&](TObject* Sender) { Log.push_back(Sender == Action.get() ? "second" : "second?"); });
  Action->SetOnChange([&](TObject*) { Log.push_back("action"); });
  Action->SetCaption("x");  // followed property by property, not as a whole
  EXPECT_TRUE(Log.empty());
  // Change tells the links in the order they were attached and then the action's own OnChange. The
  // three handlers share one Log, which is what makes that order visible; a wrong sender would
  // leave "first?" or "second?" in it.
  Action->Change();
  EXPECT_EQ(Log, (std::vector<std::string>{"first", "second", "action"}));
}

TEST(ActionLink, ActionAndLinkLetGoOfEachOther) {
  TOwned<TAction> Action(New<TAction>(nullptr));
  // On the heap so that the test can end it before the action does. Other takes the opposite
  // course and outlives the action.
  auto* Link = new TActionLink;
  Link->SetAction(Action.get());
  TActionLink Other;
  Other.SetAction(Action.get());
  EXPECT_EQ(Action->LinkCount(), 2);
  delete Link;
  EXPECT_EQ(Action->LinkCount(), 1);
  // The action goes while Other is still attached, so it has to clear the pointer Other holds. The
  // calls that follow then answer false instead of reaching into freed memory.
  Action.reset();
  EXPECT_EQ(Other.GetAction(), nullptr);
  EXPECT_FALSE(Other.Execute());
  EXPECT_FALSE(Other.IsCaptionLinked());
}

TEST(ActionLink, LinksAPropertyOnlyToACustomAction) {
  TOwned<TBasicAction> Basic(New<TBasicAction>(nullptr));
  TOwned<TAction> Custom(New<TAction>(nullptr));
  TActionLink Link;
  EXPECT_FALSE(Link.IsCaptionLinked());
  // A TBasicAction has no Enabled for the link to follow, but it does have OnExecute, so the
  // answer depends on the class of the attached action and not just on there being one.
  Link.SetAction(Basic.get());
  EXPECT_FALSE(Link.IsEnabledLinked());
  EXPECT_TRUE(Link.IsOnExecuteLinked());
  // Attaching to a second action detaches from the first without a separate call, which is why
  // Basic ends with a link count of 0.
  Link.SetAction(Custom.get());
  EXPECT_EQ(Basic->LinkCount(), 0);
  EXPECT_TRUE(Link.IsCaptionLinked() && Link.IsCheckedLinked() && Link.IsEnabledLinked() &&
              Link.IsHelpContextLinked() && Link.IsHintLinked() && Link.IsImageIndexLinked() &&
              Link.IsShortCutLinked() && Link.IsVisibleLinked());
}

TEST(Action, RunsOnlyWhileEnabledAndUpdatesFirst) {
  TOwned<TAction> Action(New<TAction>(nullptr));
  std::vector<std::string> Log;
  EXPECT_FALSE(Action->Execute());  // no handler
  Action->SetOnExecute([&](TObject* Sender) { Log.push_back(Sender == Action.get() ? "execute" : "?"); });
  EXPECT_TRUE(Action->Execute());
  // Execute runs this handler before it looks at Enabled. The handler switches the action off, so
  // the same call returns false and Log gains "update" but no second "execute".
  Action->SetOnUpdate([&](TObject*) {
    Log.push_back("update");
    Action->SetEnabled(false);
  });
  EXPECT_FALSE(Action->Execute());
  EXPECT_EQ(Log, (std::vector<std::string>{"execute", "update"}));
  // Without an update handler Update has nothing to run and returns false. Execute still refuses,
  // because the action stays disabled from the handler's earlier call.
  Action->SetOnUpdate(nullptr);
  EXPECT_FALSE(Action->Update());
  EXPECT_FALSE(Action->Execute());
  TActionLink Link;
  Link.SetAction(Action.get());
  Action->SetEnabled(true);
  EXPECT_TRUE(Link.Execute());
  EXPECT_EQ(Log.back(), "execute");
}

// A handler that frees the action it belongs to still has its own captures
// when it goes on afterwards, and the action touches nothing of itself once
// it is gone. Under AddressSanitizer either mistake shows as a use after free.
TEST(Action, AHandlerMayFreeTheActionItBelongsTo) {
  using TDone = std::function<void()>;
  // Run installs a handler on the action, triggers it and lets it call Done, which frees the
  // action. After that, Run must not use its Action pointer again.
  struct TCase {
    const char* Name;
    std::function<void(TAction* Action, const TDone& Done)> Run;
  };
  const TCase Cases[] = {
      {"OnExecute",
       [](TAction* Action, const TDone& Done) {
         // Done is captured by value, so the handler carries its own copy and the action owns that
         // copy. Freeing the action from inside would destroy it in mid-call unless the running
         // handler is kept alive until it returns.
         Action->SetOnExecute([Done](TObject*) { Done(); });
         Action->Execute();
       }},
      {"OnUpdate while it executes",
       [](TAction* Action, const TDone& Done) {
         // The action is already freed when Execute comes back from the update handler. It must
         // notice that and return false without going on to this handler.
         Action->SetOnExecute([](TObject*) { ADD_FAILURE() << "a freed action ran"; });
         Action->SetOnUpdate([Done](TObject*) { Done(); });
         EXPECT_FALSE(Action->Execute());
       }},
      {"OnUpdate",
       [](TAction* Action, const TDone& Done) {
         Action->SetOnUpdate([Done](TObject*) { Done(); });
         Action->Update();
       }},
      {"OnChange",
       [](TAction* Action, const TDone& Done) {
         Action->SetOnChange([Done](TObject*) { Done(); });
         Action->Change();
       }},
      {"a link's OnChange",
       [](TAction* Action, const TDone& Done) {
         auto* Link = new TActionLink;
         Link->SetAction(Action);
         // Here the link whose handler is running goes first, and Done is read from the captures
         // after that. The handler therefore has to outlive its link as well as the action.
         Link->SetOnChange([Done, Link](TObject*) {
           delete Link;
           Done();
         });
         Action->Change();
       }},
  };
  for (const TCase& C : Cases) {
    std::vector<std::string> Log;
    auto* Action = New<TAction>(nullptr);
    // Long enough to live on the heap: a freed handler takes it along.
    const std::string Tag = std::string(C.Name) + std::string(48, '.');
    // Log and Action are captured by reference so that the outcome reaches the loop, but Tag by
    // value so that it lives inside the handler. Pushing Tag after the free is the read that fails
    // if the captures went with the action.
    C.Run(Action, [&Log, &Action, Tag] {
      TObject::Free(Action);
      Action = nullptr;
      Log.push_back(Tag);
    });
    EXPECT_EQ(Log, (std::vector<std::string>{Tag})) << C.Name;
    // Action is null by now if the handler ran; otherwise this frees the action of a failed case.
    TObject::Free(Action);
  }
}

// A form that publishes the handlers its actions name.
class TActionForm : public TComponent {
 public:
  QV_CLASS(TActionForm, TComponent)
  explicit TActionForm(TComponent* AOwner) : TComponent(AOwner) {}
  std::vector<std::string> Log;
  // The sender's name goes into the log, which shows that the action passes itself and not the
  // form or the list.
  void SaveClick(TObject* Sender) { Log.push_back("save " + static_cast<TComponent*>(Sender)->GetName()); }
};

const TClassInfo& TActionForm::StaticClassInfo() {
  // A local static, built on the first call and shared afterwards. The string given to Method is
  // the name that "OnExecute = SaveClick" in a description refers to, so the two must agree.
  static const TClassInfo Info = TClassBuilder<TActionForm>("TActionForm", TComponent::StaticClassInfo())
                                     .Method<&TActionForm::SaveClick>("SaveClick");
  return Info;
}

class ActionStreaming : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reader finds classes by the names in the text, so they are registered before a test
    // reads anything. SetUp runs once per test, so registering the same class again has to be
    // harmless.
    RegisterActionClasses();
    RegisterClasses({&TActionForm::StaticClassInfo()});
  }
};

TEST_F(ActionStreaming, ActionsAreWrittenInsideTheirListAndReadBackIntoIt) {
  const char* Text =
      "object Form1: TActionForm\n"
      "  object ActionList1: TActionList\n"
      "    object actSave: TAction\n"
      "      Caption = '&Save'\n"
      "      Enabled = False\n"
      "      Hint = 'Saves the document'\n"
      "      ImageIndex = 2\n"
      "      ShortCut = 16467\n"
      "      OnExecute = SaveClick\n"
      "    end\n"
      "    object actQuit: TAction\n"
      "      Caption = 'Quit'\n"
      "      Checked = True\n"
      "      HelpContext = 12\n"
      "      Visible = False\n"
      "    end\n"
      "  end\n"
      "end\n";
  TOwned<TActionForm> Form(New<TActionForm>(nullptr));
  ReadComponentText(Form.get(), Text);
  auto* List = dynamic_cast<TActionList*>(Form->FindComponent("ActionList1"));
  ASSERT_NE(List, nullptr);
  ASSERT_EQ(List->ActionCount(), 2);
  TCustomAction* Save = List->Actions(0);
  EXPECT_EQ(Save->GetName(), "actSave");
  // 16467 is 16384 + 83: the Ctrl bit, 0x4000, and the code of 'S', 0x53.
  EXPECT_EQ(Save->GetShortCut(), scCtrl | 'S');
  EXPECT_EQ(Save->GetActionList(), List);
  EXPECT_EQ(Save->GetParentComponent(), List);
  // The description says Enabled = False, and a disabled action would not run SaveClick.
  Save->SetEnabled(true);
  EXPECT_TRUE(Save->Execute());
  EXPECT_EQ(Form->Log, (std::vector<std::string>{"save actSave"}));
  // Puts back the state that was read; otherwise the text written next would lack the "Enabled =
  // False" line. The comparison also shows that properties at their defaults are left out, as
  // Enabled is for actQuit.
  Save->SetEnabled(false);
  EXPECT_EQ(WriteComponentText(Form.get()), Text);
}

TEST_F(ActionStreaming, AShortCutMayBeGivenAsItsText) {
  TOwned<TActionForm> Form(New<TActionForm>(nullptr));
  ReadComponentText(Form.get(),
                    "object Form1: TActionForm\n"
                    "  object ActionList1: TActionList\n"
                    "    object actNew: TAction\n"
                    "      ShortCut = 'Ctrl+N'\n"
                    "    end\n"
                    "    object actNone: TAction\n"
                    "      ShortCut = ''\n"
                    "    end\n"
                    "  end\n"
                    "end\n");
  // From here on New is this pointer and hides the function template of that name, so objects must
  // be created above this line.
  auto* New = dynamic_cast<TCustomAction*>(Form->FindComponent("actNew"));
  ASSERT_NE(New, nullptr);
  EXPECT_EQ(New->GetShortCut(), scCtrl | 'N');
  EXPECT_EQ(dynamic_cast<TCustomAction*>(Form->FindComponent("actNone"))->GetShortCut(), 0);
}

TEST_F(ActionStreaming, RefusesAShortCutTextThatNamesNoKeyAndKeepsNothing) {
  TOwned<TActionForm> Form(New<TActionForm>(nullptr));
  try {
    ReadComponentText(Form.get(),
                      "object Form1: TActionForm\n"
                      "  object ActionList1: TActionList\n"
                      "    object actNew: TAction\n"
                      "      ShortCut = 'Ctrl+Foo'\n"
                      "    end\n"
                      "  end\n"
                      "end\n");
    FAIL() << "read";
  } catch (const EReadError& E) {
    // Both positions count from 1 and point at the opening quote of the value: six spaces,
    // "ShortCut", a space, "=" and another space fill columns 1 to 17.
    EXPECT_EQ(E.Line(), 4);
    EXPECT_EQ(E.Column(), 18);
    EXPECT_EQ(E.Reason(),
              "expected an integer or a shortcut such as 'Ctrl+N' for 'ShortCut' but found string 'Ctrl+Foo'");
  }
  // A failed read leaves neither the list nor the action behind in the form.
  EXPECT_EQ(Form->ComponentCount(), 0);
}

TEST_F(ActionStreaming, DestroyingTheListFreesItsActions) {
  TOwned<TActionForm> Form(New<TActionForm>(nullptr));
  auto* List = New<TActionList>(Form.get());
  auto* Action = New<TAction>(Form.get());
  // The form owns both, so ownership alone would not make the list free the action. Membership in
  // the list does, and the test must not free Action itself.
  Action->SetActionList(List);
  TActionLink Link;
  Link.SetAction(Action);
  TObject::Free(List);
  EXPECT_EQ(Form->ComponentCount(), 0);
  // The cleared link shows that the action was really destroyed and not just taken out of the
  // form.
  EXPECT_EQ(Link.GetAction(), nullptr);
}

}  // namespace
