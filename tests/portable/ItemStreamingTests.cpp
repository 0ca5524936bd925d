// Item trees written with their form and read back: through a container
// that holds a root item the way the menu bar does, with actions, image
// lists and shortcut texts, and the descriptions that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/Actions.h"
#include "classlib/ImgList.h"
#include "classlib/Reader.h"
#include "classlib/TypInfo.h"
#include "classlib/Writer.h"
#include "items/QvGlazeItems.h"
#include "items/QvItems.h"
#include "tests/portable/ItemStreamingSupport.h"

namespace {

using namespace item_streaming;

// The tree below an item as text: names, captions and classes, nested.
std::string Shape(const TQvCustomItem* Item) {
  // Builds the text depth first. For File holding New and Open the result has the form
  // File:Class'..'(New:Class'..' Open:Class'..'). Names, classes, captions, nesting and sibling
  // order count; a difference in any other property goes unseen here.
  std::string Text;
  for (int I = 0; I < Item->Count(); ++I) {
    const TQvCustomItem* Child = Item->Items(I);
    Text += Child->GetName() + ":" + Child->ClassName() + "'" + Child->GetCaption() + "'";
    // Brackets appear just around children, so a leaf ends at its caption quote. An item without
    // children passed in by the caller gives an empty string.
    if (Child->Count() > 0) Text += "(" + Shape(Child) + ")";
    // The blank goes between siblings and not after the last one, which keeps the expected strings
    // free of trailing spaces.
    if (I + 1 < Item->Count()) Text += " ";
  }
  return Text;
}

class ItemStreaming : public ::testing::Test {
 protected:
  // GoogleTest calls this before each test, so registration is repeated within one run. It has to
  // come first because the reader meets the classes as names in the text.
  void SetUp() override { RegisterItemStreamingClasses(); }
  // Looks the bar up through the form that owns it, so the pointer is valid no longer than the
  // form. A component of that name but of another class gives null through the cast.
  TTestBar* Bar(TComponent* Form, const char* Name = "Bar1") {
    return dynamic_cast<TTestBar*>(Form->FindComponent(Name));
  }
};

// Serves as input and as the exact expected output, so the properties must stand in the order the
// writer uses and the PopupBlend lines must be there even where a description could leave them
// out. Changing a line here changes both sides of the round trip.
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

TEST_F(ItemStreaming, ANestedTreeReadsBackAsTheSameTreeInTheSameOrder) {
  TOwned<TItemForm> Form(New<TItemForm>(nullptr));
  ReadComponentText(Form.get(), MenuText);
  TTestBar* Bar1 = Bar(Form.get());
  ASSERT_NE(Bar1, nullptr);
  // Shape starts with the children of the item it is given, so the bar's hidden root does not
  // appear and mnuFile and mnuWindow are the outermost entries.
  EXPECT_EQ(Shape(Bar1->Root()),
            "mnuFile:TQvCustomItem'&File'(mnuNew:TQvCustomItem'&New' mnuRecent:TQvGlazeItem'&Recent'("
            "mnuRecent1:TQvCustomItem'1 notes.txt') mnuSep:TQvCustomItem'-') mnuWindow:TQvCustomItem'&Window'");
  // Items at any depth are found directly on the form, because the lookup goes by owner and not by
  // parent.
  auto* File = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuFile"));
  auto* New1 = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuNew"));
  auto* Recent = dynamic_cast<TQvCustomItem*>(Form->FindComponent("mnuRecent"));
  // The top entries report the container, deeper ones their parent item;
  // the form owns them all.
  EXPECT_EQ(File->GetParentComponent(), Bar1);
  EXPECT_EQ(New1->GetParentComponent(), File);
  EXPECT_EQ(Recent->Items(0)->GetParentComponent(), Recent);
  EXPECT_EQ(File->Owner(), Form.get());
  // The text gives 16462, which is 16384 for the Ctrl flag plus 78 for the letter N.
  EXPECT_EQ(New1->GetShortCut(), scCtrl | 'N');
  New1->Click();
  // The handler logs the name of its sender. Here that is the item itself, since no action is
  // attached; compare the linked items in the next test.
  EXPECT_EQ(Form->Log, (std::vector<std::string>{"new mnuNew"}));
  // Compares the whole text, so a property that is added, dropped or moved fails the test, also
  // for the values Shape does not show, such as Hint, Checked and Visible.
  EXPECT_EQ(WriteComponentText(Form.get()), MenuText);
  // A second form from the same text is a second, equal tree.
  TOwned<TItemForm> Again(New<TItemForm>(nullptr));
  // Reads the written text rather than the constant, so the writer's output itself has to be
  // readable.
  ReadComponentText(Again.get(), WriteComponentText(Form.get()));
  EXPECT_EQ(Shape(Bar(Again.get())->Root()), Shape(Bar1->Root()));
}

TEST_F(ItemStreaming, LinkedPropertiesAreNotWritten) {
  // mnuNew takes everything from actNew, while mnuNewToo overrides the caption, image index and
  // click handler and inherits the hint and shortcut. The two together show both sides of the rule
  // for what gets written.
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
  // The action's shortcut was given as the text 'Ctrl+N' and arrives as the same number that the
  // integer form yields.
  EXPECT_EQ(NewToo->GetShortCut(), scCtrl | 'N');
  // The item that runs the action's handler runs the action; the other its own.
  New1->Click();
  NewToo->Click();
  // The first entry names actNew, not mnuNew: a linked click goes through the action, which
  // becomes the sender. The second item has a handler of its own and is its own sender.
  EXPECT_EQ(Form->Log, (std::vector<std::string>{"new actNew", "open mnuNewToo"}));
  std::string Written = WriteComponentText(Form.get());
  // The search covers the block from its object line to its end, so a caption, hint, image index,
  // shortcut or click handler written in between would break the match. The PopupBlend lines are
  // expected although the source text has none.
  EXPECT_NE(Written.find("      object mnuNew: TQvCustomItem\n"
                         "        Action = actNew\n"
                         "        PopupBlend = False\n"
                         "        PopupBlendValue = 150\n"
                         "      end\n"),
            std::string::npos)
      << Written;
  // The three overridden values are written. Hint and ShortCut are missing because they still
  // equal the action's.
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
  // The items keep the values they took from the action after it is freed. With no link left to
  // supply them on reading, leaving them out would lose them.
  Written = WriteComponentText(Form.get());
  EXPECT_NE(Written.find("        Hint = 'A new document'\n"), std::string::npos) << Written;
  EXPECT_NE(Written.find("        OnClick = NewClick\n"), std::string::npos) << Written;
}

TEST_F(ItemStreaming, TheLastRegisteredContainerClassThatFitsTakesTheItem) {
  TOwned<TItemForm> Form(New<TItemForm>(nullptr));
  auto* Plain = New<TTestBar>(Form.get());
  auto* Other = New<TOtherBar>(Form.get());
  ASSERT_NE(ItemContainers(), nullptr);
  // Creating a bar registers its class as a container, so two bars of different classes make two
  // entries, in the order of creation.
  EXPECT_EQ(ItemContainers()->size(), 2u);
  EXPECT_EQ(ItemContainers()->at(0).RefCount, 1);
  EXPECT_EQ(&ItemContainers()->at(1).GetItemClass(), &TQvCustomItem::StaticClassInfo());
  auto* First = New<TQvCustomItem>(Form.get());
  auto* Second = New<TQvCustomItem>(Form.get());
  First->SetParentComponent(Plain);
  Second->SetParentComponent(Other);
  // An item given a container as its parent component ends up below that container's root item,
  // not below the container itself.
  EXPECT_EQ(First->GetParent(), Plain->Root());
  EXPECT_EQ(Second->GetParent(), Other->Root());
  // Moving to a plain component leaves the item without a parent.
  Second->SetParentComponent(Form.get());
  // Both ends of the link are checked: the item forgets its parent, and the old root no longer
  // counts it among its children.
  EXPECT_EQ(Second->GetParent(), nullptr);
  EXPECT_EQ(Other->Root()->Count(), 0);
  {
    // A second bar of a class already in the list raises that entry's count from 1 to 2 instead of
    // adding an entry. Leaving the scope frees the bar and brings the count back to 1.
    TOwned<TTestBar> AnotherPlain(New<TTestBar>(nullptr));
    EXPECT_EQ(ItemContainers()->at(0).RefCount, 2);
  }
  EXPECT_EQ(ItemContainers()->at(0).RefCount, 1);
  UnregisterItemContainer(TPlainHolder::StaticClassInfo());  // never registered: nothing
  EXPECT_EQ(ItemContainers()->size(), 2u);
  // The bars are freed by hand, ahead of the form that owns them, because the list itself goes
  // away, and the pointer turns null, just when the last container has gone.
  TObject::Free(Other);
  TObject::Free(Plain);
  EXPECT_EQ(ItemContainers(), nullptr);
}

struct TBadDescription {
  const char* Name;
  const char* Text;
  // Line and Column count from 1 and point at the offending token. In "    object mnuFile:
  // TQvCustomItem" four blanks, "object ", "mnuFile" and ": " fill 20 columns, so the class name
  // starts at 21. For a read-only property the position is that of the property name, not of its
  // value.
  int Line;
  int Column;
  // Compared in full with the reader's message, which carries no position of its own.
  const char* Reason;
};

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
    // Before and After bracket the read: serials rise with each item created, so the items made by
    // the read lie strictly between the two. With Before at 10 and After at 14, the loop looks for
    // 11, 12 and 13.
    TOwned<TQvCustomItem> Before(New<TQvCustomItem>(nullptr));
    try {
      ReadComponentText(Form.get(), C.Text);
      // Reached when the description was accepted, which would otherwise pass unnoticed since the
      // checks on the error sit in the handler.
      ADD_FAILURE() << C.Name << ": read";
    } catch (const EReadError& E) {
      EXPECT_EQ(E.Line(), C.Line) << C.Name;
      EXPECT_EQ(E.Column(), C.Column) << C.Name;
      EXPECT_EQ(E.Reason(), C.Reason) << C.Name;
    }
    // Must be created after the read has ended, whether or not it threw, so that its serial closes
    // the range.
    TOwned<TQvCustomItem> After(New<TQvCustomItem>(nullptr));
    // The form belongs to the test and outlives the failed read, but what the reader had already
    // put into it must be gone again.
    EXPECT_EQ(Form->ComponentCount(), 0) << C.Name;
    for (uint64_t Serial = Before->Serial() + 1; Serial < After->Serial(); ++Serial)
      EXPECT_EQ(FindLiveItem(Serial), nullptr) << C.Name << ": item " << Serial << " survived";
    // Several cases fail after a bar has been created. A null list shows that the bar was
    // destroyed and its registration taken back with it.
    EXPECT_EQ(ItemContainers(), nullptr) << C.Name;
  }
}

TEST_F(ItemStreaming, AnItemGivenASecondActionShowsItsValuesAndNotTheFirsts) {
  // The item names both actions before the list that declares them, so the links are made after
  // its own properties are read. actFirst sets Enabled, ImageIndex and OnExecute to values that
  // would be noticed if they stayed behind.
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
  // actFirst is disabled and actSecond does not set Enabled, so true here means the first action's
  // value did not stick. The empty click handler below is checked for the same reason.
  EXPECT_TRUE(File->GetEnabled());
  // The hint was set by the item's own line, so neither action replaces it.
  EXPECT_EQ(File->GetHint(), "Own hint");
  EXPECT_FALSE(File->GetOnClick());
  // Nothing of the first action is written as the item's own, so the text
  // reads back as the same item.
  const std::string Written = WriteComponentText(Form.get());
  // Caption and ImageIndex come from actSecond and are left out; the hint differs from that
  // action's and is written. One Action line remains of the two in the source.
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
  // Compared with the first written text, not with the source, which has two Action lines and no
  // PopupBlend lines and so could never match.
  EXPECT_EQ(WriteComponentText(Again.get()), Written);
}

TEST_F(ItemStreaming, AnImageIndexPastTheEndOfItsListIsReadAndWrittenBack) {
  // The list may be filled later, or hold fewer images than it once did:
  // the item keeps its index and shows no image.
  for (const char* Setting : {"", "    ImageCount = 4\n", "    ImageCount = 3\n", "    ImageCount = 1\n"}) {
    // The properties stand in the writer's order because the whole text is compared below. The
    // child's -7 checks that a negative index is kept as given and not turned into -1.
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
    // Valid indexes run from 0 to the count less one, so 3 fits a list of four images, is just
    // past the end with three and well past it with one. It must stay 3 in each case, not be
    // clamped or reset.
    EXPECT_EQ(File->GetImageIndex(), 3) << Setting;
    EXPECT_EQ(WriteComponentText(Form.get()), Text) << Setting;
  }
}

}  // namespace
