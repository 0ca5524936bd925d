// The suite's components on the demo's forms as the program reads them from
// the stored descriptions: the Glaze menu bar with its item tree and handlers
// on the main form, a Glaze frame on the main form and on every child.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DemoClasses.h"
#include "app/mdichild.h"
#include "app/mdimain.h"
#include "classlib/Application.h"
#include "controls/QvGlazeMenus.h"
#include "items/QvGlazeItems.h"
#include "render/QvGlazeForms.h"

namespace {

using enum TQvBorderIcon;

// Every test here works on the one form this returns: it is created on the first call, when
// frmMDIMain is still null, and later calls hand the same object back. A change one test leaves on
// the form is therefore seen by the tests after it.
TfrmMDIMain* MainForm() {
  // The comma expression gives the static its value, so registration runs once per process, and
  // ahead of CreateForm.
  static bool Registered = (RegisterDemoClasses(), true);
  (void)Registered;
  if (!frmMDIMain) Application->CreateForm(frmMDIMain);
  return frmMDIMain;
}

// Looks a component up by its name among those Owner owns and casts it to T. A missing name or
// another class records a failure and yields null, but does not end the test, so callers check the
// result before they use it.
template <class T>
T* Component(TComponent* Owner, const std::string& Name) {
  TComponent* Found = Owner->FindComponent(Name);
  EXPECT_NE(Found, nullptr) << Name;
  auto* Result = dynamic_cast<T*>(Found);
  EXPECT_NE(Result, nullptr) << Name << " is of another class";
  return Result;
}

TEST(DemoComposition, MainFormHasTheGlazeMenuBarAheadOfItsFrame) {
  TfrmMDIMain* Main = MainForm();
  auto* Bar = Component<TQvGlazeMenuBar>(Main, "QvGlazeMenuBar1");
  auto* Skin = Component<TQvGlazeForm>(Main, "QvGlazeForm1");
  // Everything below dereferences both pointers, so the test stops here if either is null.
  ASSERT_TRUE(Bar && Skin);
  // Read in this order, so that the frame finds its bar already made; what
  // the form owns after them came later (the bar's system items, children).
  std::vector<std::string> Names;
  // Eleven is the bar, its nine items and the frame. The smaller of the two counts keeps the index
  // in range when the form owns fewer, and the comparison then fails on a shorter list.
  for (int I = 0; I < std::min(Main->ComponentCount(), 11); ++I) Names.push_back(Main->Components(I)->GetName());
  EXPECT_EQ(Names, (std::vector<std::string>{"QvGlazeMenuBar1", "CustomItem1", "CustomItem5", "CustomItem6",
                                             "CustomItem8", "CustomItem2", "CustomItem3", "CustomItem4", "CustomItem7",
                                             "CustomItem9", "QvGlazeForm1"}));
  EXPECT_EQ(Bar->Parent(), Main);
  EXPECT_EQ(Bar->Align(), alTop);
  // The bar fills the main form's client width of 558 from its top left corner.
  EXPECT_EQ(Bar->BoundsRect(), Bounds(0, 0, 558, 20));
  EXPECT_FALSE(Bar->GetBlend());
  // The value is held even while blending is off, so it is checked on its own.
  EXPECT_EQ(Bar->GetBlendValue(), 150);
  EXPECT_FALSE(Bar->GetTransparent());
  EXPECT_FALSE(Bar->GetPopupBlend());
  EXPECT_EQ(Bar->GetPopupBlendValue(), 150);
  EXPECT_TRUE(Bar->GetDropShadow());
  EXPECT_EQ(Bar->GetShadowWidth(), 4);
  EXPECT_EQ(Bar->GetShowAnimation(), TQvAnimation::qaNone);
  EXPECT_EQ(Bar->GetShowAnimationTime(), 300);
  EXPECT_EQ(Bar->GetStyle(), TQvGlazeStyle::gslExperimental);
  EXPECT_EQ(Skin->GetMenuBar(), Bar);
}

struct TItemRow {
  const char* Name;
  const char* Parent;  // null: the bar's root
  const char* Caption;
  const char* Handler;  // null: none
};

// Goes over the tree twice: row by row for each item's parent, properties and handler, then parent
// by parent for the order of the children, which the parent check alone would not notice.
TEST(DemoComposition, MenuItemTreeAndHandlers) {
  const TItemRow Rows[] = {
      {"CustomItem1", nullptr, "File", nullptr},
      {"CustomItem5", "CustomItem1", "New Child", "CustomItem5Click"},
      {"CustomItem6", "CustomItem1", "-", nullptr},
      {"CustomItem8", "CustomItem1", "Close", "CustomItem8Click"},
      {"CustomItem2", nullptr, "Window", nullptr},
      {"CustomItem3", "CustomItem2", "Close", "CustomItem3Click"},
      {"CustomItem4", "CustomItem2", "-", nullptr},
      {"CustomItem7", "CustomItem2", "Tile", "CustomItem7Click"},
      {"CustomItem9", "CustomItem2", "Cascade", "CustomItem9Click"},
  };
  TfrmMDIMain* Main = MainForm();
  auto* Bar = Component<TQvGlazeMenuBar>(Main, "QvGlazeMenuBar1");
  ASSERT_NE(Bar, nullptr);
  // The children of each parent in the order of the table; the bar's root
  // also holds its hidden MDI system items, which the table leaves out.
  std::vector<std::string> RootChildren, FileChildren, WindowChildren;
  for (const TItemRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    auto* Item = Component<TQvGlazeItem>(Main, Row.Name);
    ASSERT_NE(Item, nullptr);
    TQvCustomItem* Parent = Row.Parent ? Component<TQvCustomItem>(Main, Row.Parent) : Bar->GetItems();
    EXPECT_EQ(Item->GetParent(), Parent);
    EXPECT_EQ(Item->GetCaption(), Row.Caption);
    // A caption of "-" is what makes a separator: true for CustomItem6 and CustomItem4, false for
    // the other seven.
    EXPECT_EQ(Item->IsSeparator(), std::string(Row.Caption) == "-");
    EXPECT_FALSE(Item->GetPopupBlend());
    EXPECT_EQ(Item->GetPopupBlendValue(), 150);
    EXPECT_EQ(Item->GetStyle(), TQvGlazeStyle::gslExperimental);
    const TNotifyEvent& Click = Item->GetOnClick();
    if (Row.Handler) {
      // A handler is a method together with the object it runs on. The method must be there before
      // its name is read, and the object must be the main form.
      ASSERT_NE(Click.Method(), nullptr);
      EXPECT_EQ(Click.Method()->Name, Row.Handler);
      EXPECT_EQ(Click.Data(), Main);
    } else {
      EXPECT_FALSE(Click);
    }
  }
  // Keeps items of the normal kind in their order under Parent, which drops the bar's system
  // items. Separators are of the normal kind too, so they stay in the lists.
  auto ChildNames = [](TQvCustomItem* Parent) {
    std::vector<std::string> Result;
    for (int I = 0; I < Parent->Count(); ++I)
      if (Parent->Items(I)->GetKind() == TQvItemKind::ikNormal) Result.push_back(Parent->Items(I)->GetName());
    return Result;
  };
  EXPECT_EQ(ChildNames(Bar->GetItems()), (std::vector<std::string>{"CustomItem1", "CustomItem2"}));
  EXPECT_EQ(ChildNames(Component<TQvCustomItem>(Main, "CustomItem1")),
            (std::vector<std::string>{"CustomItem5", "CustomItem6", "CustomItem8"}));
  EXPECT_EQ(ChildNames(Component<TQvCustomItem>(Main, "CustomItem2")),
            (std::vector<std::string>{"CustomItem3", "CustomItem4", "CustomItem7", "CustomItem9"}));
}

// Holds only what differs between the two forms; the values written out in the loop below are
// common to both.
struct TSkinRow {
  const char* Form;
  TQvBorderIcons BorderIcons;
  // How near an edge must come to snap: with 8 a child dropped 7 from the edge snaps and one
  // dropped 12 away does not.
  int32_t MagneticValue;
  bool HasMenuBar;
  bool MinimizeApplication;
};

// Runs the same checks on the main form's frame and on that of a child made for this test.
TEST(DemoComposition, GlazeFrameOnBothForms) {
  TfrmMDIMain* Main = MainForm();
  // Runs the New Child handler directly, without a sender; the child it makes becomes the active
  // one, which is how the next line gets hold of it.
  Main->CustomItem5Click(nullptr);
  TCustomForm* Child = Main->ActiveMDIChild();
  ASSERT_NE(Child, nullptr);
  // The frame is all a child owns: it has no menu bar of its own.
  ASSERT_EQ(Child->ComponentCount(), 1);
  const TSkinRow Rows[] = {
      {"main", {qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup, qbiTray}, 20, true, true},
      {"child", {qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup}, 8, false, false},
  };
  for (const TSkinRow& Row : Rows) {
    SCOPED_TRACE(Row.Form);
    TCustomForm* Form = std::string(Row.Form) == "main" ? static_cast<TCustomForm*>(Main) : Child;
    // Both frames carry the same name; the lookup stays apart because each is owned by its own
    // form.
    auto* Skin = Component<TQvGlazeForm>(Form, "QvGlazeForm1");
    ASSERT_NE(Skin, nullptr);
    EXPECT_TRUE(Skin->GetActive());
    EXPECT_EQ(Skin->GetOwnerForm(), Form);
    EXPECT_NE(Skin->Hook(), nullptr);
    EXPECT_FALSE(Skin->GetBlend());
    EXPECT_EQ(Skin->GetBlendValue(), 150);
    EXPECT_EQ(Skin->GetBorderIcons(), Row.BorderIcons);
    EXPECT_EQ(Skin->GetBorderStyle(), TQvBorderStyle::qbsStandard);
    EXPECT_TRUE(Skin->GetCanResize());
    EXPECT_TRUE(Skin->GetCanMove());
    EXPECT_TRUE(Skin->GetMagnetic());
    EXPECT_EQ(Skin->GetMagneticValue(), Row.MagneticValue);
    EXPECT_EQ(Skin->GetMenuBar() != nullptr, Row.HasMenuBar);
    EXPECT_EQ(Skin->GetMinimizeApplication(), Row.MinimizeApplication);
    EXPECT_EQ(Skin->GetShowAnimation(), TQvAnimation::qaNone);
    EXPECT_EQ(Skin->GetShowAnimationTime(), 400);
    EXPECT_FALSE(Skin->GetStayOnTop());
    EXPECT_FALSE(Skin->GetSysMenuBlend());
    EXPECT_EQ(Skin->GetSysMenuBlendValue(), 150);
    EXPECT_TRUE(Skin->GetSysMenuDropShadow());
    EXPECT_EQ(Skin->GetSysMenuShadowWidth(), 4);
    EXPECT_EQ(Skin->GetSysMenuShowAnimation(), TQvAnimation::qaNone);
    EXPECT_EQ(Skin->GetSysMenuShowAnimationTime(), 300);
    EXPECT_EQ(Skin->GetStyle(), TQvGlazeStyle::gslExperimental);
    EXPECT_EQ(Skin->GetSysMenuStyle(), TQvGlazeStyle::gslExperimental);
    EXPECT_EQ(Skin->GetWindowState(), TQvWindowState::qwsNormal);
  }
  // The main form outlives this test, so the child is freed here and the messages still waiting
  // are handled before another test uses the form.
  TObject::Free(Child);
  Application->ProcessMessages();
}

}  // namespace
