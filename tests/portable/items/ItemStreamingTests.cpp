// Item trees written with their form and read back: through a container
// that holds a root item the way the menu bar does, with actions, image
// lists and shortcut texts, and the descriptions that are refused.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "classlib/Actions.h"
#include "classlib/ImgList.h"
#include "classlib/Reader.h"
#include "classlib/TypInfo.h"
#include "classlib/Writer.h"
#include "items/QvGlazeItems.h"
#include "items/QvItems.h"
#include "tests/portable/items/ItemStreamingSupport.h"

namespace {

using namespace item_streaming;

// The tree below an item as text: names, captions and classes, nested.
std::string Shape(const TQvCustomItem* Item) {
  std::string Text;
  for (int I = 0; I < Item->Count(); ++I) {
    const TQvCustomItem* Child = Item->Items(I);
    Text += Child->GetName() + ":" + Child->ClassName() + "'" + Child->GetCaption() + "'";
    // Parentheses appear only where there are children, and siblings are parted by one space: A
    // holding B, followed by C, gives A:Class'A'(B:Class'B') C:Class'C'. The item passed in is not
    // described itself.
    if (Child->Count() > 0) Text += "(" + Shape(Child) + ")";
    if (I + 1 < Item->Count()) Text += " ";
  }
  return Text;
}

// The reader finds classes by the names in the text, so they must be registered before the first
// read. SetUp does it before each test, which means the registration is repeated within one run
// and has to stand that.
class ItemStreaming : public ::testing::Test {
 protected:
  void SetUp() override { RegisterItemStreamingClasses(); }
  TTestBar* Bar(TComponent* Form, const char* Name = "Bar1") {
    return dynamic_cast<TTestBar*>(Form->FindComponent(Name));
  }
};

// One test compares this text with the writer's output character by character, so property order,
// indentation and line ends count. PopupBlend and PopupBlendValue stand on each item even at their
// defaults of False and 150, while mnuRecent1 carries other values for these and several more.
// ShortCut = 16462 is Ctrl+N: 16384 for Ctrl plus 78 for the letter N. mnuRecent has an item class
// of its own, which must survive the trip as well.
const char* const MenuText =
    "object Form1: TItemForm\n"
    "  object Bar1: TTestBar\n"
    "    object mnuFile: TQvCustomItem\n"
    "      PopupBlend = False\n"
    "      PopupBlendValue = 150\n"
    "      Caption = '&File'\n"
    "      object mnuNew: TQvCustomItem\n"
    "        PopupBlend = False\n"
    "        PopupBlendValue = 150\n"
    "        Caption = '&New'\n"
    "        ShortCut = 16462\n"
    "        OnClick = NewClick\n"
    "      end\n"
    "      object mnuRecent: TQvGlazeItem\n"
    "        PopupBlend = False\n"
    "        PopupBlendValue = 150\n"
    "        Caption = '&Recent'\n"
    "        object mnuRecent1: TQvCustomItem\n"
    "          HelpContext = 4\n"
    "          Hint = 'The last file'\n"
    "          PopupBlend = True\n"
    "          PopupBlendValue = 200\n"
    "          Checked = True\n"
    "          Enabled = False\n"
    "          Caption = '1 notes.txt'\n"
    "          Visible = False\n"
    "        end\n"
    "      end\n"
    "      object mnuSep: TQvCustomItem\n"
    "        PopupBlend = False\n"
    "        PopupBlendValue = 150\n"
    "        Caption = '-'\n"
    "      end\n"
    "    end\n"
    "    object mnuWindow: TQvCustomItem\n"
    "      PopupBlend = False\n"
    "      PopupBlendValue = 150\n"
    "      Caption = '&Window'\n"
    "    end\n"
    "  end\n"
    "end\n";

// Looks at the round trip from several sides: the nesting, who is parent and owner of what, a
// click that arrives at the form's handler, and the written text. An equal text alone would not
// show a wrong parent.
TEST_F(ItemStreaming, ANestedTreeReadsBackAsTheSameTreeInTheSameOrder) {
  TOwned<TItemForm> Form(New<TItemForm>(nullptr));
  ReadComponentText(Form.get(), MenuText);
  TTestBar* Bar1 = Bar(Form.get());
  ASSERT_NE(Bar1, nullptr);
  // The items hang below the bar's root item, which has no entry of its own in the form text. The
  // expected shape therefore begins with mnuFile.
  EXPECT_EQ(Shape(Bar1->Root()),
            "mnuFile:TQvCustomItem'&File'(mnuNew:TQvCustomItem'&New' mnuRecent:TQvGlazeItem'&Recent'("
            "mnuRecent1:TQvCustomItem'1 notes.txt') mnuSep:TQvCustomItem'-') mnuWindow:TQvCustomItem'&Window'");
  auto* File = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuFile"));
  auto* New1 = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuNew"));
  auto* Recent = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuRecent"));
  // The top entries report the container, deeper ones their parent item;
  // the form owns them all.
  EXPECT_EQ(File->GetParentComponent(), Bar1);
  EXPECT_EQ(New1->GetParentComponent(), File);
  EXPECT_EQ(Recent->Items(0)->GetParentComponent(), Recent);
  EXPECT_EQ(File->Owner(), Form.get());
  EXPECT_EQ(New1->GetShortCut(), scCtrl | 'N');
  // The click shows that OnClick = NewClick was bound to this form's method and not merely kept as
  // a name. The log entry ends with the sender's name, here the item, since it has no action.
  New1->Click();
  EXPECT_EQ(Form->Log, (std::vector<std::string>{"new mnuNew"}));
  EXPECT_EQ(WriteComponentText(Form.get()), MenuText);
  // A second form from the same text is a second, equal tree.
  TOwned<TItemForm> Again(New<TItemForm>(nullptr));
  ReadComponentText(Again.get(), WriteComponentText(Form.get()));
  EXPECT_EQ(Shape(Bar(Again.get())->Root()), Shape(Bar1->Root()));
}

// Two items share one action: mnuNew takes everything from it, mnuNewToo has a caption, an image
// and a handler of its own and takes the rest. A value equal to the action's is left out when
// writing, since reading the Action line brings it back.
TEST_F(ItemStreaming, LinkedPropertiesAreNotWritten) {
  const char* Text =
      "object Form1: TItemForm\n"
      "  object ActionList1: TActionList\n"
      "    object actNew: TAction\n"
      "      Caption = '&New'\n"
      "      Hint = 'A new document'\n"
      "      ImageIndex = 1\n"
      "      ShortCut = 'Ctrl+N'\n"
      "      OnExecute = NewClick\n"
      "    end\n"
      "  end\n"
      "  object Bar1: TTestBar\n"
      "    object mnuFile: TQvCustomItem\n"
      "      Caption = '&File'\n"
      "      object mnuNew: TQvCustomItem\n"
      "        Action = actNew\n"
      "      end\n"
      "      object mnuNewToo: TQvCustomItem\n"
      "        Action = actNew\n"
      "        Caption = 'New &document'\n"
      "        ImageIndex = 3\n"
      "        OnClick = OpenClick\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n";
  TOwned<TItemForm> Form(New<TItemForm>(nullptr));
  ReadComponentText(Form.get(), Text);
  auto* New1 = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuNew"));
  auto* NewToo = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuNewToo"));
  // Loaded with values of its own, an item keeps them; what it left at the
  // default comes from the action.
  EXPECT_EQ(New1->GetCaption(), "&New");
  EXPECT_EQ(NewToo->GetCaption(), "New &document");
  EXPECT_EQ(NewToo->GetImageIndex(), 3);
  EXPECT_EQ(NewToo->GetHint(), "A new document");
  EXPECT_EQ(NewToo->GetShortCut(), scCtrl | 'N');
  // The item that runs the action's handler runs the action; the other its own.
  New1->Click();
  NewToo->Click();
  EXPECT_EQ(Form->Log, (std::vector<std::string>{"new actNew", "open mnuNewToo"}));
  // Both blocks are searched for as a whole, from the object line to the closing end, so an
  // additional property line inside a block fails just as a missing one does.
  std::string Written = WriteComponentText(Form.get());
  EXPECT_NE(Written.find("      object mnuNew: TQvCustomItem\n"
                         "        Action = actNew\n"
                         "        PopupBlend = False\n"
                         "        PopupBlendValue = 150\n"
                         "      end\n"),
            std::string::npos)
      << Written;
  EXPECT_NE(Written.find("      object mnuNewToo: TQvCustomItem\n"
                         "        Action = actNew\n"
                         "        PopupBlend = False\n"
                         "        PopupBlendValue = 150\n"
                         "        Caption = 'New &document'\n"
                         "        ImageIndex = 3\n"
                         "        OnClick = OpenClick\n"
                         "      end\n"),
            std::string::npos)
      << Written;
  // Once the action is gone nothing is linked, and everything is written.
  TObject::Free(Form->FindComponent("actNew"));
  // The items keep the values they were given when the action goes away. With no action left to
  // compare with, these values now differ from the plain defaults, and a form saved at this point
  // would lose them if they were not written.
  Written = WriteComponentText(Form.get());
  EXPECT_NE(Written.find("        Hint = 'A new document'\n"), std::string::npos) << Written;
  EXPECT_NE(Written.find("        OnClick = NewClick\n"), std::string::npos) << Written;
}

// One linkable property as a description gives it: the action's value, an
// item's own value that differs from it (none for a Boolean, whose only
// value besides the default is the action's), and how the item shows it.
struct TLinkedLine {
  const char* Property;
  // A full line for the action's part of the text. It need not start with the item's property
  // name: OnClick on the item corresponds to OnExecute on the action.
  const char* OnAction;
  // Where this is null, the text for the row gets no second item, and only the taking over of the
  // action's value is checked.
  const char* OnItem;
  const char* ActionValue;
  const char* OwnValue;
  std::function<std::string(const TQvCustomItem*)> Shown;
};

// Built on the first call and shared afterwards. Expected values must be spelled the way Shown
// gives them: std::to_string turns a Boolean into 1 or 0, a shortcut comes out as text such as
// Ctrl+A, and a handler as the name of its method, or as "none" when it has no method information.
const std::vector<TLinkedLine>& LinkedLines() {
  static const std::vector<TLinkedLine> Lines{
      {"Caption", "Caption = 'Act'", "Caption = 'Own'", "Act", "Own", [](auto* I) { return I->GetCaption(); }},
      {"Checked", "Checked = True", nullptr, "1", nullptr, [](auto* I) { return std::to_string(I->GetChecked()); }},
      {"Enabled", "Enabled = False", nullptr, "0", nullptr, [](auto* I) { return std::to_string(I->GetEnabled()); }},
      {"HelpContext", "HelpContext = 7", "HelpContext = 3", "7", "3",
       [](auto* I) { return std::to_string(I->GetHelpContext()); }},
      {"Hint", "Hint = 'Act hint'", "Hint = 'Own hint'", "Act hint", "Own hint", [](auto* I) { return I->GetHint(); }},
      {"ImageIndex", "ImageIndex = 4", "ImageIndex = 2", "4", "2",
       [](auto* I) { return std::to_string(I->GetImageIndex()); }},
      {"ShortCut", "ShortCut = 'Ctrl+A'", "ShortCut = 'Ctrl+B'", "Ctrl+A", "Ctrl+B",
       [](auto* I) { return ShortCutToText(I->GetShortCut()); }},
      {"Visible", "Visible = False", nullptr, "0", nullptr, [](auto* I) { return std::to_string(I->GetVisible()); }},
      {"OnClick", "OnExecute = NewClick", "OnClick = OpenClick", "NewClick", "OpenClick",
       [](auto* I) { return I->GetOnClick().Method() ? I->GetOnClick().Method()->Name : std::string("none"); }},
  };
  return Lines;
}

// The items stand before the action list, so Action = act1 names something that has not been
// created yet. Once the action is there, the link must fill in what the item left at the default
// and leave the rest alone, although the item's own values were read long before. In the Caption
// row mnuTakes ends up with Act and mnuKeeps with Own.
TEST_F(ItemStreaming, AnActionListReadAfterItsItemsGivesThemWhatTheyLeftAtTheDefault) {
  for (const TLinkedLine& L : LinkedLines()) {
    std::string Text =
        "object Form1: TItemForm\n"
        "  object Bar1: TTestBar\n"
        "    object mnuTakes: TQvCustomItem\n"
        "      Action = act1\n"
        "    end\n";
    if (L.OnItem)
      Text += "    object mnuKeeps: TQvCustomItem\n      Action = act1\n      " + std::string(L.OnItem) + "\n    end\n";
    Text +=
        "  end\n"
        "  object ActionList1: TActionList\n"
        "    object act1: TAction\n"
        "      " +
        std::string(L.OnAction) +
        "\n"
        "    end\n"
        "  end\n"
        "end\n";
    TOwned<TItemForm> Form(New<TItemForm>(nullptr));
    ReadComponentText(Form.get(), Text);
    auto* Takes = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuTakes"));
    ASSERT_NE(Takes, nullptr) << L.Property;
    EXPECT_EQ(L.Shown(Takes), L.ActionValue) << L.Property;
    if (!L.OnItem) continue;
    auto* Keeps = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuKeeps"));
    EXPECT_EQ(L.Shown(Keeps), L.OwnValue) << L.Property;
  }
}

// Each row builds a form with one bar, one action and one item, writes it, and gathers the
// linkable properties from the item's block. The result must be exactly the expected line, or
// nothing.
TEST_F(ItemStreaming, AnItemWritesAPropertyOnlyWhereItDiffersFromItsAction) {
  // Set in code after the action: the same value as the action's is
  // linked and left out, another one is the item's own and written, also
  // where it is the property's default.
  struct TCase {
    const char* Name;
    std::function<void(TAction*)> OnAction;
    std::function<void(TQvCustomItem*, TItemForm*)> OnItem;
    const char* Written;  // null: nothing of the property is written
  };
  // Makes an event as a form text would name it: the method is looked up by name in the form's
  // class information, bound to this form and kept together with that information, so that the
  // event can be written as a name again. The name must be one the class knows, and the any_cast
  // raises if the method is not a notify handler.
  auto Method = [](TItemForm* Form, const char* Name) {
    const TMethodInfo* M = Form->ClassInfo().FindMethod(Name);
    return TNotifyEvent(std::any_cast<TNotifyEvent::Handler>(M->Bind(Form)), Form, M);
  };
  // The rows come in pairs, first a value equal to the action's, then one that differs. For the
  // Booleans the action stays at its default in the second row. ShortCut = 16450 is Ctrl+B, 16384
  // + 66. The row for the action's handler sets nothing on the item, because assigning the action
  // has linked NewClick already.
  const TCase Cases[] = {
      {"the action's caption", [](TAction* A) { A->SetCaption("Act"); }, [](auto* I, auto*) { I->SetCaption("Act"); },
       nullptr},
      {"a caption of its own", [](TAction* A) { A->SetCaption("Act"); }, [](auto* I, auto*) { I->SetCaption("Own"); },
       "Caption = 'Own'"},
      {"the action's check", [](TAction* A) { A->SetChecked(true); }, [](auto* I, auto*) { I->SetChecked(true); },
       nullptr},
      {"a check of its own", [](TAction*) {}, [](auto* I, auto*) { I->SetChecked(true); }, "Checked = True"},
      {"the action's Enabled", [](TAction* A) { A->SetEnabled(false); }, [](auto* I, auto*) { I->SetEnabled(false); },
       nullptr},
      {"an Enabled of its own", [](TAction*) {}, [](auto* I, auto*) { I->SetEnabled(false); }, "Enabled = False"},
      {"the action's help context", [](TAction* A) { A->SetHelpContext(5); },
       [](auto* I, auto*) { I->SetHelpContext(5); }, nullptr},
      {"a help context of its own", [](TAction* A) { A->SetHelpContext(5); },
       [](auto* I, auto*) { I->SetHelpContext(6); }, "HelpContext = 6"},
      {"the action's hint", [](TAction* A) { A->SetHint("A"); }, [](auto* I, auto*) { I->SetHint("A"); }, nullptr},
      {"a hint of its own", [](TAction* A) { A->SetHint("A"); }, [](auto* I, auto*) { I->SetHint("B"); }, "Hint = 'B'"},
      {"the action's image", [](TAction* A) { A->SetImageIndex(2); }, [](auto* I, auto*) { I->SetImageIndex(2); },
       nullptr},
      {"an image of its own", [](TAction* A) { A->SetImageIndex(2); }, [](auto* I, auto*) { I->SetImageIndex(3); },
       "ImageIndex = 3"},
      {"the action's shortcut", [](TAction* A) { A->SetShortCut(scCtrl | 'A'); },
       [](auto* I, auto*) { I->SetShortCut(scCtrl | 'A'); }, nullptr},
      {"a shortcut of its own", [](TAction* A) { A->SetShortCut(scCtrl | 'A'); },
       [](auto* I, auto*) { I->SetShortCut(scCtrl | 'B'); }, "ShortCut = 16450"},
      {"the action's Visible", [](TAction* A) { A->SetVisible(false); }, [](auto* I, auto*) { I->SetVisible(false); },
       nullptr},
      {"a Visible of its own", [](TAction*) {}, [](auto* I, auto*) { I->SetVisible(false); }, "Visible = False"},
      {"the action's handler", nullptr, [](auto*, auto*) {}, nullptr},
      {"a handler of its own", nullptr, [&](TQvCustomItem* I, TItemForm* F) { I->SetOnClick(Method(F, "OpenClick")); },
       "OnClick = OpenClick"},
  };
  const std::string Properties[] = {"Caption",    "Checked",  "Enabled", "HelpContext", "Hint",
                                    "ImageIndex", "ShortCut", "Visible", "OnClick"};
  for (const TCase& C : Cases) {
    TOwned<TItemForm> Form(New<TItemForm>(nullptr));
    Form->SetName("Form1");
    auto* Bar = New<TTestBar>(Form.get());
    Bar->SetName("Bar1");
    auto* Action = New<TAction>(Form.get());
    Action->SetName("act1");
    // Done in every row and not just in those about the handler, so an OnClick line written for a
    // linked handler would spoil the other rows as well.
    Action->SetOnExecute(Method(Form.get(), "NewClick"));
    if (C.OnAction) C.OnAction(Action);
    auto* Item = New<TQvCustomItem>(Form.get());
    Item->SetName("mnuItem");
    Bar->Root()->Add(Item);
    Item->SetAction(Action);
    C.OnItem(Item, Form.get());
    const std::string Written = WriteComponentText(Form.get());
    const size_t Block = Written.find("object mnuItem");
    ASSERT_NE(Block, std::string::npos) << C.Name;
    const std::string ItemBlock = Written.substr(Block, Written.find("end\n", Block) - Block);
    std::string Found;
    for (const std::string& P : Properties) {
      // The line break and the six spaces tie the match to the start of a property line of an item
      // inside a bar. For "Caption = 'Own'" matched at 0, the text starts at 7 and the next line
      // break is at 22, which leaves 15 characters. That second search starts one further on, or
      // it would find the leading break again.
      size_t At = ItemBlock.find("\n      " + P + " = ");
      if (At != std::string::npos) Found += ItemBlock.substr(At + 7, ItemBlock.find('\n', At + 1) - At - 7);
    }
    EXPECT_EQ(Found, C.Written ? C.Written : "") << C.Name << "\n" << ItemBlock;
  }
}

// The registry counts live bars per class and exists only while there are some. The count for the
// first class is followed from 1 to 2, while another bar of that class lives, and back to 1.
TEST_F(ItemStreaming, TheLastRegisteredContainerClassThatFitsTakesTheItem) {
  TOwned<TItemForm> Form(New<TItemForm>(nullptr));
  auto* Plain = New<TTestBar>(Form.get());
  auto* Other = New<TOtherBar>(Form.get());
  ASSERT_NE(ItemContainers(), nullptr);
  EXPECT_EQ(ItemContainers()->size(), 2u);
  EXPECT_EQ(ItemContainers()->at(0).RefCount, 1);
  EXPECT_EQ(&ItemContainers()->at(1).GetItemClass(), &TQvCustomItem::StaticClassInfo());
  auto* First = New<TQvCustomItem>(Form.get());
  auto* Second = New<TQvCustomItem>(Form.get());
  First->SetParentComponent(Plain);
  Second->SetParentComponent(Other);
  EXPECT_EQ(First->GetParent(), Plain->Root());
  EXPECT_EQ(Second->GetParent(), Other->Root());
  // Moving to a plain component leaves the item without a parent.
  Second->SetParentComponent(Form.get());
  EXPECT_EQ(Second->GetParent(), nullptr);
  EXPECT_EQ(Other->Root()->Count(), 0);
  {
    TOwned<TTestBar> AnotherPlain(New<TTestBar>(nullptr));
    EXPECT_EQ(ItemContainers()->at(0).RefCount, 2);
  }
  EXPECT_EQ(ItemContainers()->at(0).RefCount, 1);
  UnregisterItemContainer(TPlainHolder::StaticClassInfo());  // never registered: nothing
  EXPECT_EQ(ItemContainers()->size(), 2u);
  // The bars are freed by hand while the form still lives. Left to the form, they would go only
  // after the last check, which looks for the registry's end.
  TObject::Free(Other);
  TObject::Free(Plain);
  EXPECT_EQ(ItemContainers(), nullptr);
}

// A text that must be refused, with the place and the wording. Lines and columns count from 1. The
// column is that of the class name for a misplaced item, of the value for a bad value, and of the
// property name for a read-only one.
struct TBadDescription {
  const char* Name;
  const char* Text;
  int Line;
  int Column;
  const char* Reason;
};

// Whatever was built before the error must be gone afterwards: components, items and container
// registrations. Positions are compared exactly, so re-indenting a text moves its column. In "
// object mnuFile: TQvCustomItem" the class name starts at 21, after 4 spaces and the 16 characters
// of "object mnuFile: ".
TEST_F(ItemStreaming, RefusesBadDescriptionsWhereTheyGoWrongAndKeepsNothing) {
  const TBadDescription Cases[] = {
      {"an item outside any container",
       "object Form1: TItemForm\n"
       "  object Holder1: TPlainHolder\n"
       "    object mnuFile: TQvCustomItem\n"
       "    end\n"
       "  end\n"
       "end\n",
       3, 21, "expected a parent that can hold TQvCustomItem 'mnuFile' but found TPlainHolder 'Holder1'"},
      {"an item right on the form",
       "object Form1: TItemForm\n"
       "  object mnuFile: TQvCustomItem\n"
       "  end\n"
       "end\n",
       2, 19, "expected a parent that can hold TQvCustomItem 'mnuFile' but found TItemForm 'Form1'"},
      {"a parent component that leads back into the tree",
       "object Form1: TItemForm\n"
       "  object Bar1: TTestBar\n"
       "    object mnuFile: TQvCustomItem\n"
       "      object mnuNew: TQvCustomItem\n"
       "        ParentComponent = mnuDeep\n"
       "        object mnuDeep: TQvCustomItem\n"
       "        end\n"
       "      end\n"
       "    end\n"
       "  end\n"
       "end\n",
       5, 27, "cannot set 'ParentComponent': Toolbar item cannot be placed inside itself"},
      {"a shortcut text that names no key",
       "object Form1: TItemForm\n"
       "  object Bar1: TTestBar\n"
       "    object mnuFile: TQvCustomItem\n"
       "      object mnuNew: TQvCustomItem\n"
       "        ShortCut = 'Ctrl+Nw'\n"
       "      end\n"
       "    end\n"
       "  end\n"
       "end\n",
       5, 20, "expected an integer or a shortcut such as 'Ctrl+N' for 'ShortCut' but found string 'Ctrl+Nw'"},
      {"a shortcut beyond 16 bits",
       "object Form1: TItemForm\n"
       "  object Bar1: TTestBar\n"
       "    object mnuFile: TQvCustomItem\n"
       "      ShortCut = 65536\n"
       "    end\n"
       "  end\n"
       "end\n",
       4, 18, "integer 65536 out of range for 'ShortCut' (0..65535)"},
      {"a count to set",
       "object Form1: TItemForm\n"
       "  object Bar1: TTestBar\n"
       "    object mnuFile: TQvCustomItem\n"
       "      Count = 2\n"
       "    end\n"
       "  end\n"
       "end\n",
       4, 7, "property 'Count' is read-only"},
  };
  for (const TBadDescription& C : Cases) {
    TOwned<TItemForm> Form(New<TItemForm>(nullptr));
    // Serial numbers grow with each new item, so two items made around the read enclose the
    // numbers of those that the read created. If this one has 10 and After has 13, items 11 and 12
    // came from the text and must be dead.
    TOwned<TQvCustomItem> Before(New<TQvCustomItem>(nullptr));
    try {
      ReadComponentText(Form.get(), C.Text);
      // Unlike FAIL this does not leave the test, so the checks below and the remaining cases
      // still run.
      ADD_FAILURE() << C.Name << ": read";
    } catch (const EReadError& E) {
      EXPECT_EQ(E.Line(), C.Line) << C.Name;
      EXPECT_EQ(E.Column(), C.Column) << C.Name;
      EXPECT_EQ(E.Reason(), C.Reason) << C.Name;
    }
    TOwned<TQvCustomItem> After(New<TQvCustomItem>(nullptr));
    EXPECT_EQ(Form->ComponentCount(), 0) << C.Name;
    for (uint64_t Serial = Before->Serial() + 1; Serial < After->Serial(); ++Serial)
      EXPECT_EQ(FindLiveItem(Serial), nullptr) << C.Name << ": item " << Serial << " survived";
    EXPECT_EQ(ItemContainers(), nullptr) << C.Name;
  }
}

// The item names two actions in turn, and both are defined further down. Nothing that only the
// first could give may stick: not its caption, its disabled state, its image or its handler. The
// hint is the item's own and outlasts the change.
TEST_F(ItemStreaming, AnItemGivenASecondActionShowsItsValuesAndNotTheFirsts) {
  const char* Text =
      "object Form1: TItemForm\n"
      "  object Images1: TStreamImageList\n"
      "    ImageCount = 3\n"
      "  end\n"
      "  object Bar1: TTestBar\n"
      "    object mnuFile: TQvCustomItem\n"
      "      Action = actFirst\n"
      "      Hint = 'Own hint'\n"
      "      Images = Images1\n"
      "      Action = actSecond\n"
      "    end\n"
      "  end\n"
      "  object ActionList1: TActionList\n"
      "    object actFirst: TAction\n"
      "      Caption = 'First'\n"
      "      Enabled = False\n"
      "      Hint = 'First hint'\n"
      "      ImageIndex = 5\n"
      "      OnExecute = NewClick\n"
      "    end\n"
      "    object actSecond: TAction\n"
      "      Caption = 'Second'\n"
      "      ImageIndex = 2\n"
      "    end\n"
      "  end\n"
      "end\n";
  TOwned<TItemForm> Form(New<TItemForm>(nullptr));
  ReadComponentText(Form.get(), Text);
  auto* File = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuFile"));
  ASSERT_NE(File, nullptr);
  EXPECT_EQ(File->GetAction(), Form->FindComponent("actSecond"));
  EXPECT_EQ(File->GetCaption(), "Second");
  EXPECT_EQ(File->GetImageIndex(), 2);
  // actSecond says nothing about Enabled, so its default of True has to win over the False of
  // actFirst.
  EXPECT_TRUE(File->GetEnabled());
  EXPECT_EQ(File->GetHint(), "Own hint");
  EXPECT_FALSE(File->GetOnClick());
  // Nothing of the first action is written as the item's own, so the text
  // reads back as the same item.
  const std::string Written = WriteComponentText(Form.get());
  EXPECT_NE(Written.find("    object mnuFile: TQvCustomItem\n"
                         "      Action = actSecond\n"
                         "      Hint = 'Own hint'\n"
                         "      PopupBlend = False\n"
                         "      PopupBlendValue = 150\n"
                         "      Images = Images1\n"
                         "    end\n"),
            std::string::npos)
      << Written;
  TOwned<TItemForm> Again(New<TItemForm>(nullptr));
  ReadComponentText(Again.get(), Written);
  // Compared with the first output and not with Text, because Text has two Action lines and lacks
  // the PopupBlend lines that the writer adds.
  EXPECT_EQ(WriteComponentText(Again.get()), Written);
}

// Index 3 is tried against a list with no count given, with 4 images, where it is the last one,
// with 3, where it is one past the end, and with 1.
TEST_F(ItemStreaming, AnImageIndexPastTheEndOfItsListIsReadAndWrittenBack) {
  // The list may be filled later, or hold fewer images than it once did:
  // the item keeps its index and shows no image.
  for (const char* Setting : {"", "    ImageCount = 4\n", "    ImageCount = 3\n", "    ImageCount = 1\n"}) {
    // Written in the writer's own form, so that the comparison at the end can be exact. mnuNone
    // has -7, which must come back as it is and not be replaced by the default of -1.
    std::string Text = std::string("object Form1: TItemForm\n  object Images1: TStreamImageList\n") + Setting +
                       "  end\n"
                       "  object Bar1: TTestBar\n"
                       "    object mnuFile: TQvCustomItem\n"
                       "      PopupBlend = False\n"
                       "      PopupBlendValue = 150\n"
                       "      ImageIndex = 3\n"
                       "      Images = Images1\n"
                       "      object mnuNone: TQvCustomItem\n"
                       "        PopupBlend = False\n"
                       "        PopupBlendValue = 150\n"
                       "        ImageIndex = -7\n"
                       "      end\n"
                       "    end\n"
                       "  end\n"
                       "end\n";
    TOwned<TItemForm> Form(New<TItemForm>(nullptr));
    ReadComponentText(Form.get(), Text);
    auto* File = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuFile"));
    ASSERT_NE(File, nullptr) << Setting;
    EXPECT_EQ(File->GetImageIndex(), 3) << Setting;
    EXPECT_EQ(WriteComponentText(Form.get()), Text) << Setting;
  }
}

}  // namespace
