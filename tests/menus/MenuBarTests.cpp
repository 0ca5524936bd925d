// The menu bar as a component: what a new bar is, the popup settings it
// hands down its item tree, the bar read from and written to a form
// description with its items, the system items of an MDI frame and the skin
// they stand for, and the Glaze bar's style and version.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Reader.h"
#include "classlib/TypInfo.h"
#include "classlib/Writer.h"
#include "controls/QvGlazeMenus.h"
#include "controls/QvMenus.h"
#include "forms/QvForms.h"
#include "graphics/QvPixel.h"
#include "items/QvGlazeItems.h"
#include "items/QvItems.h"
#include "tests/forms/ScreenTestSupport.h"

namespace {

// Tests that read or write a description call this first, so that the class names in the text can
// be resolved. It runs again for each such test in the same process, so registering a class a
// second time has to do no harm.
void RegisterClassesForDescriptions() {
  RegisterQvItemClasses();
  RegisterQvGlazeItemClasses();
  RegisterQvMenuClasses();
  RegisterQvGlazeMenuClasses();
  RegisterQvFormClasses();
}

// The tree below an item: names and captions, nested, hidden items marked.
std::string Shape(const TQvCustomItem* Item) {
  // Builds one level left to right and recurses for the next, so FileItem holding NewItem and
  // Line, followed by WindowItem, gives "FileItem[NewItem Line] WindowItem". An item without
  // children gets no brackets, and an empty tree gives an empty string.
  std::string Text;
  for (int I = 0; I < Item->Count(); ++I) {
    const TQvCustomItem* Child = Item->Items(I);
    if (!Text.empty()) Text += " ";
    // An item without a name is shown by the number of its kind, as the system items of an MDI
    // frame are: the icon is <4> and the close button <1>. The expected strings below therefore
    // depend on the numeric values of TQvItemKind.
    Text +=
        Child->GetName().empty() ? "<" + std::to_string(static_cast<int>(Child->GetKind())) + ">" : Child->GetName();
    if (!Child->GetVisible()) Text += "(hidden)";
    if (Child->Count() > 0) Text += "[" + Shape(Child) + "]";
  }
  return Text;
}

// Every item of the tree below Root, Root included.
std::vector<TQvCustomItem*> TreeOf(TQvCustomItem* Root) {
  // The list starts with Root and each recursive call starts with its own item, so a parent comes
  // before its children.
  std::vector<TQvCustomItem*> All{Root};
  for (int I = 0; I < Root->Count(); ++I)
    for (TQvCustomItem* Item : TreeOf(Root->Items(I))) All.push_back(Item);
  return All;
}

// Owner is the component that frees the item, while Parent only places it in the tree. The item is
// a TQvGlazeItem whatever bar it goes to, which lets callers cast the result back to that class.
TQvCustomItem* AddItem(TQvCustomItem* Parent, TComponent* Owner, const std::string& Name, const std::string& Caption) {
  auto* Item = New<TQvGlazeItem>(Owner);
  Item->SetName(Name);
  Item->SetCaption(Caption);
  Parent->Add(Item);
  return Item;
}

// The values of the bar differ from the defaults of a new one, such as a shadow width of 6 against
// 4. The items say PopupBlend False and 150 where the bar says True and 200, so a test can tell
// whose setting won. Tests search this text for exact pieces, so the spelling and the indentation
// count.
const char* const FrameDescription = R"(object MenuForm: TForm
  Left = 100
  Top = 100
  Width = 500
  Height = 300
  Caption = 'Menu Form'
  FormStyle = fsMDIForm
  object Bar: TQvGlazeMenuBar
    Left = 0
    Top = 0
    Width = 492
    Height = 20
    Blend = False
    BlendValue = 150
    Transparent = False
    PopupBlend = True
    PopupBlendValue = 200
    DropShadow = False
    ShadowWidth = 6
    ShowAnimation = qaFade
    ShowAnimationTime = 150
    Style = gslExperimental
    object FileItem: TQvGlazeItem
      PopupBlend = False
      PopupBlendValue = 150
      Caption = '&File'
      object NewItem: TQvGlazeItem
        PopupBlend = False
        PopupBlendValue = 150
        Caption = '&New'
        ShortCut = 16462
      end
      object Line: TQvGlazeItem
        PopupBlend = False
        PopupBlendValue = 150
        Caption = '-'
      end
    end
    object WindowItem: TQvGlazeItem
      PopupBlend = False
      PopupBlendValue = 150
      Caption = '&Window'
    end
  end
end
)";

std::string WithStyle(std::string Text, const std::string& Style) {
  const std::string From = "FormStyle = fsMDIForm";
  // The piece searched for has to stay in the description: if find came back with npos, replace
  // would throw std::out_of_range. Passing fsMDIForm puts the same text back.
  Text.replace(Text.find(From), From.size(), "FormStyle = " + Style);
  return Text;
}

struct TNewBarCase {
  const char* Name;
  std::function<TQvCustomMenuBar*(TComponent*)> Make;
  TColor Colour;
  // A reference and not a copy, because a class is recognised by the address of its TClassInfo, as
  // the comparison in the test does.
  const TClassInfo& ItemClass;
};

TEST(MenuBar, ANewBarSitsAtTheTopInTheMenuHeightWithThePopupDefaults) {
  const std::vector<TNewBarCase> Cases = {
      {"custom", [](TComponent* O) -> TQvCustomMenuBar* { return New<TQvCustomMenuBar>(O); }, clMenu,
       TQvCustomItem::StaticClassInfo()},
      {"glaze", [](TComponent* O) -> TQvCustomMenuBar* { return New<TQvGlazeMenuBar>(O); }, RGBColor(237, 237, 238),
       TQvGlazeItem::StaticClassInfo()},
      {"glaze standard",
       [](TComponent* O) -> TQvCustomMenuBar* {
         // The style is changed after construction, so this case shows that the bar gives up its
         // own face colour for clMenu while the other defaults stay.
         auto* Bar = New<TQvGlazeMenuBar>(O);
         Bar->SetStyle(TQvGlazeStyle::gslStandard);
         return Bar;
       },
       clMenu, TQvGlazeItem::StaticClassInfo()},
  };
  for (const TNewBarCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Each case gets its own form, which owns the bar and frees it at the end of the round.
    TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
    TQvCustomMenuBar* Bar = Case.Make(Form.get());
    EXPECT_EQ(Bar->Align(), alTop);
    // Aligning to the top leaves the anchors at left and top; the right edge is not among them.
    EXPECT_EQ(Bar->Anchors(), (TAnchors{akLeft, akTop}));
    EXPECT_EQ(Bar->Height(), GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(Bar->Color(), Case.Colour);
    EXPECT_FALSE(Bar->GetPopupBlend());
    EXPECT_EQ(Bar->GetPopupBlendValue(), 150);
    EXPECT_TRUE(Bar->GetDropShadow());
    EXPECT_EQ(Bar->GetShadowWidth(), 4);
    EXPECT_EQ(Bar->GetShowAnimation(), TQvAnimation::qaNone);
    EXPECT_EQ(Bar->GetShowAnimationTime(), 300);
    EXPECT_EQ(Bar->GetImages(), nullptr);
    ASSERT_NE(Bar->GetItems(), nullptr);
    EXPECT_EQ(&Bar->GetItems()->ClassInfo(), &Case.ItemClass);
    EXPECT_EQ(Bar->GetItems()->GetParentComponentField(), Bar);
    EXPECT_EQ(Bar->View()->GetItem(), Bar->GetItems());
    EXPECT_EQ(Bar->SysIconItem(), nullptr);
  }
}

TEST(MenuBar, ThePopupSettingsGoToEveryItemOfTheTreeIncludingThoseAddedBefore) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  auto* Bar = New<TQvGlazeMenuBar>(Form.get());
  TQvCustomItem* File = AddItem(Bar->GetItems(), Form.get(), "FileItem", "&File");
  AddItem(File, Form.get(), "NewItem", "&New");
  // File and New are already in the tree here and nothing sets them directly, so the values have
  // to reach them through the setters of the bar. Each value differs from the default checked in
  // the test above, for example 9 against 4, so an item that was passed over would show.
  Bar->SetShadowWidth(9);
  Bar->SetPopupBlend(true);
  Bar->SetPopupBlendValue(77);
  Bar->SetDropShadow(false);
  Bar->SetShowAnimation(TQvAnimation::qaSlide);
  Bar->SetShowAnimationTime(42);
  for (TQvCustomItem* Item : TreeOf(Bar->GetItems())) {
    SCOPED_TRACE(Item->GetName());
    EXPECT_EQ(Item->GetShadowWidth(), 9);
    EXPECT_TRUE(Item->GetPopupBlend());
    EXPECT_EQ(Item->GetPopupBlendValue(), 77);
    EXPECT_FALSE(Item->GetDropShadow());
    EXPECT_EQ(Item->GetShowAnimation(), TQvAnimation::qaSlide);
    EXPECT_EQ(Item->GetShowAnimationTime(), 42);
  }
}

TEST(MenuBar, ImagesAreTheRootItemsList) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  auto* Bar = New<TQvCustomMenuBar>(Form.get());
  TQvCustomItem* File = AddItem(Bar->GetItems(), Form.get(), "FileItem", "&File");
  // The trailing underscore keeps the function template New usable in this scope; a local named
  // New would hide it from the New<TList> call below.
  TQvCustomItem* New_ = AddItem(File, Form.get(), "NewItem", "&New");
  // The least that makes an image list that can be created. It holds no pictures, since the test
  // only follows the pointer to it.
  struct TList : TCustomImageList {
    using TCustomImageList::TCustomImageList;
    int Count() const override { return 0; }
    int32_t Width() const override { return 16; }
    int32_t Height() const override { return 16; }
  };
  // The form owns the list, yet the test frees it early, while the bar still points to it.
  auto* List = New<TList>(Form.get());
  Bar->SetImages(List);
  EXPECT_EQ(Bar->GetItems()->GetImages(), List);
  // The list was given to the bar and not to this item two levels down, so GetImageList has to
  // arrive at the list of the root.
  EXPECT_EQ(New_->GetImageList(), List);
  // The list going away leaves the bar without one.
  TObject::Free(List);
  EXPECT_EQ(Bar->GetImages(), nullptr);
}

TEST(MenuBar, ReadFromADescriptionItHoldsItsItemsAndGivesThemItsPopupSettings) {
  RegisterClassesForDescriptions();
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  // With fsNormal the form is no MDI frame, so the bar holds just the items of the description.
  ReadComponentText(Form.get(), WithStyle(FrameDescription, "fsNormal"));
  auto* Bar = dynamic_cast<TQvGlazeMenuBar*>(Form->FindComponent("Bar"));
  ASSERT_NE(Bar, nullptr);
  EXPECT_EQ(Bar->Parent(), Form.get());
  EXPECT_EQ(Shape(Bar->GetItems()), "FileItem[NewItem Line] WindowItem");
  // The items' own PopupBlend was overwritten once the bar was read.
  for (TQvCustomItem* Item : TreeOf(Bar->GetItems())) {
    SCOPED_TRACE(Item->GetName());
    EXPECT_TRUE(Item->GetPopupBlend());
    EXPECT_EQ(Item->GetPopupBlendValue(), 200);
    EXPECT_FALSE(Item->GetDropShadow());
    EXPECT_EQ(Item->GetShadowWidth(), 6);
    EXPECT_EQ(Item->GetShowAnimation(), TQvAnimation::qaFade);
    EXPECT_EQ(Item->GetShowAnimationTime(), 150);
    // No item in the description has a Style line, so this value came from the bar. The root item
    // is checked too, so it has to be a TQvGlazeItem as well.
    EXPECT_EQ(dynamic_cast<TQvGlazeItem*>(Item)->GetStyle(), TQvGlazeStyle::gslExperimental);
  }
  // The items are the form's, the bar only holds them.
  EXPECT_EQ(Bar->GetItems()->Items(0)->Owner(), Form.get());
  // No system items on a form that is no MDI frame.
  EXPECT_EQ(Bar->SysIconItem(), nullptr);
  EXPECT_EQ(Bar->GetItems()->Count(), 2);
}

TEST(MenuBar, WrittenBackTheDescriptionReadsTheSameWithoutVersionColourOrSystemItems) {
  RegisterClassesForDescriptions();
  // As an MDI frame the bar also holds its four system items, and these must stay out of the text;
  // the plain form is the case without them.
  for (const char* Style : {"fsNormal", "fsMDIForm"}) {
    SCOPED_TRACE(Style);
    TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
    ReadComponentText(Form.get(), WithStyle(FrameDescription, Style));
    const std::string Text = WriteComponentText(Form.get());
    // The description has no Align line, so this one comes from the writer.
    EXPECT_NE(Text.find("    Align = alTop\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("    PopupBlend = True\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("    DropShadow = False\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("    Style = gslExperimental\n"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("Version"), std::string::npos) << Text;
    // Four leading spaces match a line of the bar or of anything nested deeper, but not a Color
    // line of the form itself, which is indented by two.
    EXPECT_EQ(Text.find("    Color = "), std::string::npos) << Text;
    EXPECT_EQ(Text.find("Items = "), std::string::npos) << Text;
    // Only the three named items and their two parents' blocks.
    size_t Objects = 0;
    // The search goes on one character after the last hit, otherwise it would find the same one
    // for ever.
    for (size_t At = Text.find("object "); At != std::string::npos; At = Text.find("object ", At + 1)) ++Objects;
    // The form, the bar, FileItem, NewItem, Line and WindowItem make six. If the system items of
    // the MDI frame were written, there would be ten.
    EXPECT_EQ(Objects, 6u) << Text;
    TOwned<TForm> Copy(TCustomForm::CreateNew<TForm>(nullptr));
    ReadComponentText(Copy.get(), Text);
    // The comparison is with the first written text and not with FrameDescription, because the
    // writer adds lines of its own such as Align. A property that is written but not read back
    // would differ here.
    EXPECT_EQ(WriteComponentText(Copy.get()), Text);
  }
}

TEST(MenuBar, EachLiveBarRegistersItsOwnClassAsAnItemContainer) {
  // Sums the reference counts of the records for exactly this class. A Glaze bar therefore does
  // not count as a custom bar, although it derives from one. Without a list the count is 0.
  auto Count = [](const TClassInfo& Class) {
    int N = 0;
    if (const auto* List = ItemContainers())
      for (const TQvItemContainerRec& Rec : *List)
        if (Rec.ContainerClass == &Class) N += Rec.RefCount;
    return N;
  };
  const TClassInfo& Glaze = TQvGlazeMenuBar::StaticClassInfo();
  const TClassInfo& Custom = TQvCustomMenuBar::StaticClassInfo();
  // The list is shared by the whole process, so the test compares with the counts found at the
  // start instead of expecting fixed numbers.
  const int GlazeBefore = Count(Glaze), CustomBefore = Count(Custom);
  {
    // The form lives in this inner block so that its end destroys the three bars, and the counts
    // after the block show that each bar took its registration back.
    TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
    New<TQvGlazeMenuBar>(Form.get());
    New<TQvGlazeMenuBar>(Form.get());
    New<TQvCustomMenuBar>(Form.get());
    EXPECT_EQ(Count(Glaze), GlazeBefore + 2);
    EXPECT_EQ(Count(Custom), CustomBefore + 1);
    for (const TQvItemContainerRec& Rec : *ItemContainers())
      if (Rec.ContainerClass == &Glaze) EXPECT_EQ(&Rec.GetItemClass(), &TQvGlazeItem::StaticClassInfo());
  }
  EXPECT_EQ(Count(Glaze), GlazeBefore);
  EXPECT_EQ(Count(Custom), CustomBefore);
}

TEST(MenuBar, AddingAnItemToSomethingElseThanABarIsAnInvalidCast) {
  // Both components live on the stack and have no owner, so nothing else tries to free them.
  TQvCustomItem Item(nullptr);
  TComponent Other(nullptr);
  // The cast has to fail before the item is attached; the parent checked next shows that nothing
  // was half done.
  EXPECT_THROW(TQvCustomMenuBar::AddItem(&Other, &Item), EInvalidCast);
  EXPECT_EQ(Item.GetParent(), nullptr);
}

TEST(GlazeMenuBar, VersionReadsTwoPointOneWhateverIsWritten) {
  RegisterClassesForDescriptions();
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  auto* Bar = New<TQvGlazeMenuBar>(Form.get());
  EXPECT_EQ(Bar->GetVersion(), "2.1");
  Bar->SetVersion("9.9");
  EXPECT_EQ(Bar->GetVersion(), "2.1");
  std::string Text = FrameDescription;
  // The line goes in just before the Style line of the bar, the first place where four spaces
  // precede that word. FormStyle does not match, as the form's lines are indented by two and its
  // name begins differently.
  Text.insert(Text.find("    Style = "), "    Version = '3.0'\n");
  TOwned<TForm> Read(TCustomForm::CreateNew<TForm>(nullptr));
  ReadComponentText(Read.get(), Text);
  EXPECT_EQ(dynamic_cast<TQvGlazeMenuBar*>(Read->FindComponent("Bar"))->GetVersion(), "2.1");
}

TEST(GlazeMenuBar, TheStyleReachesItemsAddedSinceAndColoursTheBar) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  auto* Bar = New<TQvGlazeMenuBar>(Form.get());
  TQvCustomItem* File = AddItem(Bar->GetItems(), Form.get(), "FileItem", "&File");
  auto* New_ = dynamic_cast<TQvGlazeItem*>(AddItem(File, Form.get(), "NewItem", "&New"));
  // Puts the item out of step with the style the bar gets next, so a match afterwards shows that
  // the bar wrote to an item two levels down.
  New_->SetStyle(TQvGlazeStyle::gslStandard);
  Bar->SetStyle(TQvGlazeStyle::gslExperimental);
  EXPECT_EQ(New_->GetStyle(), TQvGlazeStyle::gslExperimental);
  EXPECT_EQ(Bar->Color(), PixelToColor(GlazeFacePixel));
  Bar->SetStyle(TQvGlazeStyle::gslStandard);
  for (TQvCustomItem* Item : TreeOf(Bar->GetItems()))
    EXPECT_EQ(dynamic_cast<TQvGlazeItem*>(Item)->GetStyle(), TQvGlazeStyle::gslStandard);
  EXPECT_EQ(Bar->Color(), clMenu);
}

// Counts the pictures the bar draws.
class TCountingBar : public TQvGlazeMenuBar {
 public:
  using TQvGlazeMenuBar::TQvGlazeMenuBar;
  int Renders = 0;
  // The bitmap stays the property of the bar; the caller only looks at it.
  TQvBitmap* Picture() const { return FBitmap.get(); }

 protected:
  // Counts the call and then lets the Glaze bar draw as usual, so the picture under test is the
  // real one.
  void DrawContent() override {
    ++Renders;
    TQvGlazeMenuBar::DrawContent();
  }
};

// The size change and the measuring of the entries that follows it each
// ask for a picture; the bar draws one, with the entries where the new
// width puts them, however the size change came.
TEST(GlazeMenuBar, ASizeChangeDrawsOnePictureOfTheNewLayout) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  Form->SetBoundsRect(Bounds(60, 60, 400, 200));
  auto* Bar = New<TCountingBar>(Form.get());
  // Placed by hand, so that a size given to its window stays.
  Bar->SetAlign(alNone);
  Bar->SetParent(Form.get());
  Bar->SetBounds(0, 0, 380, Bar->Height());
  for (const char* Caption : {"&File", "&Edit", "&Window", "&Help"}) AddItem(Bar->GetItems(), Form.get(), "", Caption);
  // Nothing was read from a description here, so the test makes the call that ends loading itself.
  static_cast<TComponent*>(Bar)->Loaded();
  Form->Show();
  // Lets the drawing caused by showing the form finish before the first case takes its starting
  // count.
  Application->ProcessMessages();
  struct TCase {
    const char* Name;
    std::function<void()> Change;
  };
  // The cases run in this order on one bar, taking its width from 380 to 390, 70 and 300, so each
  // is a real change. The lambdas read the height when they run, so the last one starts from the
  // height that wrapping left behind.
  const TCase Cases[] = {
      {"made wider", [&] { Bar->SetBounds(0, 0, 390, Bar->Height()); }},
      {"made so narrow that the entries wrap", [&] { Bar->SetBounds(0, 0, 70, Bar->Height()); }},
      {"the bar's window sized by the system",
       [&] {
         // This bypasses SetBounds, so the bar learns its new size from its window. The flags keep
         // position, stacking order and activation as they are, and the two zeros for the position
         // are ignored.
         SetWindowPos(Bar->Handle(), nullptr, 0, 0, 300, Bar->Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
       }},
  };
  for (const TCase& Case : Cases) {
    const int Before = Bar->Renders;
    Case.Change();
    Application->ProcessMessages();
    // Carries out a paint that is still pending, so that a late drawing is counted in this case
    // and not in the next.
    UpdateWindow(Bar->Handle());
    // A difference of 0 would mean that the old picture was kept, and 2 that the resize and the
    // measuring each drew one.
    EXPECT_EQ(Bar->Renders - Before, 1) << Case.Name;
    // Without a border the client area is the whole window.
    RECT Client{};
    GetClientRect(Bar->Handle(), &Client);
    EXPECT_EQ(Client.right, Bar->Width()) << Case.Name;
    EXPECT_EQ(Client.bottom, Bar->Height()) << Case.Name;
    // The picture is on the screen, across the whole new width.
    TQvBitmap* Picture = Bar->Picture();
    // Samples near both edges and in the middle. For the first case the last column is 390 - 3 =
    // 387, beyond the former width of 380, so a picture of the old size could not cover it.
    for (const int32_t X : {2, Bar->Width() / 2, Bar->Width() - 3}) {
      const int32_t Y = Bar->Height() / 2;
      const TPoint P = Bar->ClientToScreen(Point(X, Y));
      const TQvPixel Drawn = Picture->Bits()[Y * Picture->Width() + X];
      // Keeps handling messages until the colour appears, because the screen may follow the
      // drawing with a delay.
      EXPECT_TRUE(screen_test::PumpUntil([&] {
        return screen_test::ScreenPixel(P.X, P.Y) == static_cast<COLORREF>(PixelToColor(Drawn));
      })) << Case.Name
          << " at " << X;
    }
    // The picture is the one of the present layout: drawing it again from
    // scratch gives the same pixels.
    const std::vector<TQvPixel> Shown(Picture->Bits(), Picture->Bits() + Picture->Width() * Picture->Height());
    Bar->Invalidate();
    EXPECT_TRUE(std::equal(Shown.begin(), Shown.end(), Picture->Bits())) << Case.Name;
  }
}

// An MDI frame's bar read from its description, with a skin on the frame.
class MDIFrameBar : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClassesForDescriptions();
    Frame = TCustomForm::CreateNew<TForm>(nullptr);
    ReadComponentText(Frame, FrameDescription);
    Bar = dynamic_cast<TQvGlazeMenuBar*>(Frame->FindComponent("Bar"));
    // If this fails, GoogleTest skips the test body but still runs TearDown, so the frame is freed
    // in that case too.
    ASSERT_NE(Bar, nullptr);
  }
  void TearDown() override { TObject::Free(Frame); }

  TForm* Frame = nullptr;
  // Owned by Frame and gone with it, so TearDown does not free it separately.
  TQvGlazeMenuBar* Bar = nullptr;
};

TEST_F(MDIFrameBar, HoldsTheIconFirstAndTheThreeButtonsLastAllHidden) {
  EXPECT_EQ(Shape(Bar->GetItems()),
            "<4>(hidden) FileItem[NewItem Line] WindowItem <3>(hidden) <2>(hidden) <1>(hidden)");
  for (TQvCustomItem* Item : {Bar->SysIconItem(), Bar->MinimizeItem(), Bar->RestoreItem(), Bar->CloseItem()}) {
    ASSERT_NE(Item, nullptr);
    // The frame owns the system items just as it owns those from the description, so it can free
    // one while the bar still lives.
    EXPECT_EQ(Item->Owner(), Frame);
    EXPECT_EQ(dynamic_cast<TQvGlazeItem*>(Item)->GetStyle(), TQvGlazeStyle::gslExperimental);
    EXPECT_TRUE(static_cast<bool>(Item->GetOnClick()));
  }
  EXPECT_EQ(Bar->SysIconItem()->GetKind(), TQvItemKind::ikSysIcon);
  EXPECT_EQ(Bar->MinimizeItem()->GetKind(), TQvItemKind::ikMinimize);
  EXPECT_EQ(Bar->RestoreItem()->GetKind(), TQvItemKind::ikRestore);
  EXPECT_EQ(Bar->CloseItem()->GetKind(), TQvItemKind::ikClose);
}

TEST_F(MDIFrameBar, ShowsTheSystemItemsForAChildsSkinUntilHidden) {
  TForm* Child = TCustomForm::CreateNew<TForm>(Frame);
  auto* Skin = New<TQvCustomForm>(Child);
  Bar->ShowMDIButtons(Skin);
  EXPECT_EQ(Shape(Bar->GetItems()), "<4> FileItem[NewItem Line] WindowItem <3> <2> <1>");
  EXPECT_EQ(Bar->SysForm(), Skin);
  // The skin is handed to the root and to ordinary items such as NewItem too, not just to the four
  // system items.
  for (TQvCustomItem* Item : TreeOf(Bar->GetItems())) EXPECT_EQ(Item->GetSysForm(), Skin);
  Bar->HideMDIButtons();
  EXPECT_EQ(Shape(Bar->GetItems()),
            "<4>(hidden) FileItem[NewItem Line] WindowItem <3>(hidden) <2>(hidden) <1>(hidden)");
  EXPECT_EQ(Bar->SysForm(), nullptr);
  for (TQvCustomItem* Item : TreeOf(Bar->GetItems())) EXPECT_EQ(Item->GetSysForm(), nullptr);
}

TEST_F(MDIFrameBar, ASkinGoingAwayWhileItsButtonsAreShownTakesThemAlong) {
  TForm* Child = TCustomForm::CreateNew<TForm>(Frame);
  auto* Skin = New<TQvCustomForm>(Child);
  Bar->ShowMDIButtons(Skin);
  // Freeing the child also frees the skin it owns. The test does not call HideMDIButtons, so the
  // bar has to notice by itself and clear the pointer in each item of the tree.
  TObject::Free(Child);
  EXPECT_EQ(Bar->SysForm(), nullptr);
  for (TQvCustomItem* Item : TreeOf(Bar->GetItems())) EXPECT_EQ(Item->GetSysForm(), nullptr);
  EXPECT_FALSE(Bar->CloseItem()->GetVisible());
}

TEST_F(MDIFrameBar, TheSystemItemsDoNothingWithoutAChild) {
  // Counts the calls of the child's close handler, which is how the test sees that a click had an
  // effect.
  int Restores = 0;
  TForm* Child = TCustomForm::CreateNew<TForm>(Frame);
  auto* Skin = New<TQvCustomForm>(Child);
  Child->SetOnClose([&](TObject*, TCloseAction& Action) {
    ++Restores;
    // Refuses the close, so the child survives the click and the checks after it can go on.
    Action = caNone;
  });
  // ShowMDIButtons has not been called yet, so the bar has no skin to act on, although Child and
  // Skin already exist.
  for (TQvCustomItem* Item : {Bar->SysIconItem(), Bar->MinimizeItem(), Bar->RestoreItem(), Bar->CloseItem()})
    Bar->MDIButtonClick(Item);
  Bar->MDIButtonClick(nullptr);
  EXPECT_EQ(Restores, 0);
  // With the child attached the close item closes it.
  Skin->SetActive(true);
  Bar->ShowMDIButtons(Skin);
  Bar->MDIButtonClick(Bar->CloseItem());
  EXPECT_EQ(Restores, 1);
  // An ordinary item is no system button.
  Bar->MDIButtonClick(Bar->GetItems()->Items(1));
  EXPECT_EQ(Restores, 1);
}

TEST_F(MDIFrameBar, TheFormFreeingTheSystemItemsFirstLeavesTheBarWithoutThem) {
  TObject::Free(Bar->CloseItem());
  EXPECT_EQ(Bar->CloseItem(), nullptr);
  // Showing and hiding have to get by without the close item, and here also without a skin.
  // Afterwards the three remaining system items are hidden again and <1> is missing from the
  // shape.
  Bar->ShowMDIButtons(nullptr);
  Bar->HideMDIButtons();
  EXPECT_EQ(Shape(Bar->GetItems()), "<4>(hidden) FileItem[NewItem Line] WindowItem <3>(hidden) <2>(hidden)");
}

}  // namespace
