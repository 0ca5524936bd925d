// The popup settings of a skin's system menu and of a menu bar as a form
// description has them: read into one record each, written back under the
// same property names, and left out where they are the defaults.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Reader.h"
#include "classlib/Writer.h"
#include "controls/QvMenus.h"
#include "forms/QvForms.h"
#include "items/QvItems.h"
#include "items/QvPopupSettings.h"

namespace {

// Takes a form description through the reader into live components, compares their popup settings
// with records written out by hand, and sends the form through the writer again. Described has to
// agree with SkinSettings and BarSettings value for value, because the first test compares what
// was read with them. Each of its popup values differs from the default, so one the reader passed
// over would show up as a mismatch. The last test goes the other way and starts from components
// made in code.
const char* const Described = R"(object Described: TForm
  Caption = 'Described'
  object Skin: TQvCustomForm
    MinimizeApplication = False
    SysMenuBlend = True
    SysMenuBlendValue = 90
    SysMenuDropShadow = False
    SysMenuShadowWidth = 7
    SysMenuShowAnimation = qaFade
    SysMenuShowAnimationTime = 120
  end
  object Bar: TQvCustomMenuBar
    PopupBlend = True
    PopupBlendValue = 200
    DropShadow = False
    ShadowWidth = 6
    ShowAnimation = qaSlide
    ShowAnimationTime = 150
  end
end
)";

// Differs from BarSettings in four of the six values, so a record handed to the wrong component
// would not compare equal.
const TQvPopupSettings SkinSettings{.Blend = true,
                                    .BlendValue = 90,
                                    .DropShadow = false,
                                    .ShadowWidth = 7,
                                    .ShowAnimation = TQvAnimation::qaFade,
                                    .ShowAnimationTime = 120};
const TQvPopupSettings BarSettings{.Blend = true,
                                   .BlendValue = 200,
                                   .DropShadow = false,
                                   .ShadowWidth = 6,
                                   .ShowAnimation = TQvAnimation::qaSlide,
                                   .ShowAnimationTime = 150};

class PopupSettingsStreaming : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before anything is read, since the description names its classes only as text.
    // SetUp runs for each test, so registering them again has to be harmless.
    RegisterQvItemClasses();
    RegisterQvMenuClasses();
    RegisterQvFormClasses();
    Form = TCustomForm::CreateNew<TForm>(Application);
  }
  void TearDown() override { TObject::Free(Form); }

  TForm* Form = nullptr;
};

TEST_F(PopupSettingsStreaming, ReadIntoOneRecordEachAndGivenToTheTrees) {
  ReadComponentText(Form, Described);
  auto* Skin = dynamic_cast<TQvCustomForm*>(Form->FindComponent("Skin"));
  auto* Bar = dynamic_cast<TQvCustomMenuBar*>(Form->FindComponent("Bar"));
  ASSERT_NE(Skin, nullptr);
  ASSERT_NE(Bar, nullptr);
  EXPECT_EQ(Skin->GetSysMenuPopupSettings(), SkinSettings);
  EXPECT_EQ(Bar->GetPopupSettings(), BarSettings);
  EXPECT_EQ(Bar->GetItems()->GetPopupSettings(), BarSettings);
  // The bar's item tree has its settings as soon as the form is read; the skin's menu gets them
  // when it is built, so the build comes first.
  Skin->BuildSysMenu();
  // An empty menu would let the loop below pass without comparing anything.
  ASSERT_GT(Skin->SysMenu()->Count(), 0);
  EXPECT_EQ(Skin->SysMenu()->GetPopupSettings(), SkinSettings);
  for (int I = 0; I < Skin->SysMenu()->Count(); ++I)
    EXPECT_EQ(Skin->SysMenu()->Items(I)->GetPopupSettings(), SkinSettings) << I;
}

TEST_F(PopupSettingsStreaming, WrittenUnderTheSameNamesAndReadBackTheSame) {
  ReadComponentText(Form, Described);
  const std::string Text = WriteComponentText(Form);
  // The four spaces in front and the line end belong to the search: without them, DropShadow =
  // False would also be found inside SysMenuDropShadow = False, and a value of 70 would pass for
  // 7.
  for (const char* Line :
       {"    SysMenuBlend = True\n", "    SysMenuBlendValue = 90\n", "    SysMenuDropShadow = False\n",
        "    SysMenuShadowWidth = 7\n", "    SysMenuShowAnimation = qaFade\n", "    SysMenuShowAnimationTime = 120\n",
        "    PopupBlend = True\n", "    PopupBlendValue = 200\n", "    DropShadow = False\n", "    ShadowWidth = 6\n",
        "    ShowAnimation = qaSlide\n", "    ShowAnimationTime = 150\n"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << Text;
  // Two forms of one name cannot live side by side under the application.
  TObject::Free(Form);
  // Kept in the member again, so TearDown frees this form and not the one already gone.
  Form = TCustomForm::CreateNew<TForm>(Application);
  ReadComponentText(Form, Text);
  EXPECT_EQ(WriteComponentText(Form), Text);
}

TEST_F(PopupSettingsStreaming, TheSystemMenuDefaultsAreNotWrittenWhileTheBarsAlwaysAre) {
  auto* Skin = New<TQvCustomForm>(Form);
  Skin->SetName("Skin");
  Skin->SetMinimizeApplication(false);
  auto* Bar = New<TQvCustomMenuBar>(Form);
  Bar->SetName("Bar");
  Bar->SetParent(Form);
  EXPECT_EQ(Skin->GetSysMenuPopupSettings(), QvContainerPopupDefaults);
  EXPECT_EQ(Bar->GetPopupSettings(), QvContainerPopupDefaults);
  const std::string Text = WriteComponentText(Form);
  // Four searches cover all six names: SysMenuBlend is also the start of SysMenuBlendValue, and
  // SysMenuShowAnimation of SysMenuShowAnimationTime.
  EXPECT_EQ(Text.find("SysMenuBlend"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("SysMenuDropShadow"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("SysMenuShadowWidth"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("SysMenuShowAnimation"), std::string::npos) << Text;
  for (const char* Line : {"    PopupBlend = False\n", "    PopupBlendValue = 150\n", "    DropShadow = True\n",
                           "    ShadowWidth = 4\n", "    ShowAnimation = qaNone\n", "    ShowAnimationTime = 300\n"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << Text;
  // A record given whole is written as its six values.
  Skin->SetSysMenuPopupSettings(SkinSettings);
  const std::string Changed = WriteComponentText(Form);
  EXPECT_NE(Changed.find("    SysMenuShadowWidth = 7\n"), std::string::npos) << Changed;
  EXPECT_NE(Changed.find("    SysMenuShowAnimation = qaFade\n"), std::string::npos) << Changed;
}

}  // namespace
