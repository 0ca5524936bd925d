// The system menu as it is built for each window state and set of border
// icons: which entries, in which order, with which glyph and shortcut, and
// what each entry runs; the texts come from the program's string table.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/ImageList.h"
#include "classlib/ShortCuts.h"
#include "forms/QvForms.h"
#include "items/QvGlazeItems.h"
#include "items/QvItems.h"
#include "render/QvGlazeForms.h"

namespace {

using enum TQvWindowState;
using enum TQvBorderIcon;

// Builds a skin's system menu with different window states, border icons, popup settings and
// styles, and reads the result back from its items. Entries turns a menu into a list of TEntry
// values, so one comparison covers texts, glyphs, shortcuts, count and order. Whatever a test sets
// on the skin comes before BuildSysMenu, as the menu is made from what the skin holds at that
// moment. The click tests need no menu: they hand SysMenuItemClick a loose item with a caption and
// look at what becomes of the form.
const TQvBorderIcons AllIcons{qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup, qbiTray};

// An entry as the tests compare it: caption, glyph and shortcut.
struct TEntry {
  std::string Caption;
  int32_t Image;
  // Zero stands for no shortcut, so the entries below that give none also require that there is
  // none.
  TShortCut ShortCut = 0;
  friend bool operator==(const TEntry&, const TEntry&) = default;
  friend std::ostream& operator<<(std::ostream& Out, const TEntry& E) {
    return Out << "{" << E.Caption << ", " << E.Image << ", " << E.ShortCut << "}";
  }
};

const TEntry Restore{"&Restore", 3};
const TEntry Minimize{"Mi&nimize", 1};
const TEntry Maximize{"Ma&ximize", 2};
const TEntry Rollup{"Ro&llup", 4};
const TEntry Tray{"Minimize to &Tray", 5};
const TEntry Separator{"-", -1};
// 0x8073 is the Alt bit, 0x8000, plus VK_F4, 0x73.
const TEntry Close{"&Close", 0, 0x8073};

// Lists only the menu's direct children, in menu order; a menu without entries gives an empty
// list.
std::vector<TEntry> Entries(const TQvCustomItem* Menu) {
  std::vector<TEntry> Result;
  for (int I = 0; I < Menu->Count(); ++I) {
    const TQvCustomItem* Item = Menu->Items(I);
    Result.push_back({Item->GetCaption(), Item->GetImageIndex(), Item->GetShortCut()});
  }
  return Result;
}

class SysMenuEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Skin = New<TQvCustomForm>(Form);
    Skin->SetMinimizeApplication(false);
  }
  void TearDown() override { TObject::Free(Form); }

  TForm* Form = nullptr;
  TQvCustomForm* Skin = nullptr;
};

struct TEntriesCase {
  const char* Name;
  TQvWindowState State;
  TQvBorderIcons Icons;
  std::vector<TEntry> Expected;
};

TEST_F(SysMenuEntries, FollowTheWindowStateAndTheBorderIcons) {
  // In these cases Restore comes with each state but the normal one, and when minimized or in the
  // tray only Close follows it. The separator stands only between Close and something above it:
  // {qbiClose} gives Close alone, and {qbiMinimize} when maximized gives Restore and Minimize
  // without a line.
  const std::vector<TEntriesCase> Cases = {
      {"normal, all icons", qwsNormal, AllIcons, {Minimize, Maximize, Rollup, Tray, Separator, Close}},
      {"maximized", qwsMaximized, AllIcons, {Restore, Minimize, Rollup, Tray, Separator, Close}},
      {"minimized", qwsMinimized, AllIcons, {Restore, Separator, Close}},
      {"rolled up", qwsRollup, AllIcons, {Restore, Minimize, Maximize, Tray, Separator, Close}},
      {"in the tray", qwsTray, AllIcons, {Restore, Separator, Close}},
      {"close only", qwsNormal, {qbiClose}, {Close}},
      {"no icons", qwsNormal, {}, {}},
      {"maximized without close", qwsMaximized, {qbiMinimize}, {Restore, Minimize}},
      // The icon itself and help have no entry.
      {"icon and help", qwsNormal, {qbiSystemMenu, qbiHelp}, {}},
  };
  for (const TEntriesCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Skin->SetBorderIcons(Case.Icons);
    Skin->SetWindowState(Case.State);
    Skin->BuildSysMenu();
    ASSERT_NE(Skin->SysMenu(), nullptr);
    EXPECT_EQ(Entries(Skin->SysMenu()), Case.Expected);
  }
}

TEST_F(SysMenuEntries, CloseCarriesAltF4AsTheClassLibraryEncodesIt) {
  Skin->BuildSysMenu();
  const TQvCustomItem* Last = Skin->SysMenu()->Items(Skin->SysMenu()->Count() - 1);
  EXPECT_EQ(Last->GetShortCut(), TextToShortCut("Alt+F4"));
  EXPECT_EQ(ShortCutToText(Last->GetShortCut()), "Alt+F4");
}

TEST_F(SysMenuEntries, EveryEntryShowsACaptionGlyphAndRunsTheSkinsClick) {
  Skin->BuildSysMenu();
  TQvCustomItem* Menu = Skin->SysMenu();
  for (int I = 0; I < Menu->Count(); ++I) {
    SCOPED_TRACE(Menu->Items(I)->GetCaption());
    EXPECT_EQ(Menu->Items(I)->GetImages(), static_cast<TCustomImageList*>(CaptionGlyphs));
    EXPECT_TRUE(static_cast<bool>(Menu->Items(I)->GetOnClick()));
    // The skin owns the entries as well as the menu, so they count among its components, which the
    // rebuild test below relies on.
    EXPECT_EQ(Menu->Items(I)->Owner(), Skin);
  }
  EXPECT_EQ(Menu->Owner(), Skin);
}

TEST_F(SysMenuEntries, ThePopupSettingsAreTheSkinsSysMenuSettingsOnEveryEntry) {
  Skin->SetSysMenuBlend(true);
  Skin->SetSysMenuBlendValue(90);
  Skin->SetSysMenuDropShadow(false);
  Skin->SetSysMenuShadowWidth(7);
  Skin->SetSysMenuShowAnimation(TQvAnimation::qaFade);
  Skin->SetSysMenuShowAnimationTime(120);
  Skin->BuildSysMenu();
  TQvCustomItem* Menu = Skin->SysMenu();
  std::vector<TQvCustomItem*> All{Menu};
  for (int I = 0; I < Menu->Count(); ++I) All.push_back(Menu->Items(I));
  for (TQvCustomItem* Item : All) {
    EXPECT_TRUE(Item->GetPopupBlend());
    EXPECT_EQ(Item->GetPopupBlendValue(), 90);
    EXPECT_FALSE(Item->GetDropShadow());
    EXPECT_EQ(Item->GetShadowWidth(), 7);
    EXPECT_EQ(Item->GetShowAnimation(), TQvAnimation::qaFade);
    EXPECT_EQ(Item->GetShowAnimationTime(), 120);
    // Every system menu animates, not only the first after entering a bar.
    EXPECT_FALSE(Item->GetAnimateOnce());
  }
}

TEST_F(SysMenuEntries, EachBuildReplacesTheMenuOfTheOneBefore) {
  Skin->BuildSysMenu();
  // Counted after the first build, so that one menu is already included. A build that left the old
  // one behind would add that menu and its entries to the count.
  const int Components = Skin->ComponentCount();
  Skin->BuildSysMenu();
  Skin->BuildSysMenu();
  EXPECT_EQ(Skin->ComponentCount(), Components);
}

TEST_F(SysMenuEntries, TheCaptionsAreTheProgramsStringTable) {
  const std::vector<std::pair<UINT, std::string>> Strings = {
      {65350, "Ma&ximize"}, {65351, "Mi&nimize"}, {65352, "&Close"},
      {65353, "Ro&llup"},   {65354, "&Restore"},  {65355, "Minimize to &Tray"},
  };
  for (const auto& [Id, Text] : Strings) {
    char Buffer[64] = {};
    // The strings must be linked into the test program itself, whose module this is. LoadStringA
    // returns 0 for a missing id, which leaves an empty text and fails the comparison.
    const int Length = LoadStringA(GetModuleHandleA(nullptr), Id, Buffer, sizeof Buffer);
    EXPECT_EQ(std::string(Buffer, static_cast<size_t>(std::max(Length, 0))), Text) << Id;
  }
}

// What SysMenuItemClick runs for a caption, told apart by the state it
// leaves the skin in.
TEST_F(SysMenuEntries, EachEntryRunsItsStateOperation) {
  Form->SetBoundsRect(Rect(100, 100, 500, 400));
  Skin->SetActive(true);
  Skin->Loaded();
  Form->Show();
  struct TCase {
    TQvWindowState From;
    std::string Caption;
    TQvWindowState To;
  };
  // Each case starts in the state the one before it ended in, so the order matters: maximize,
  // restore, roll up, restore and so on. The separator's caption must change nothing.
  const std::vector<TCase> Cases = {
      {qwsNormal, "Ma&ximize", qwsMaximized},
      {qwsMaximized, "&Restore", qwsNormal},
      {qwsNormal, "Ro&llup", qwsRollup},
      {qwsRollup, "&Restore", qwsNormal},
      {qwsNormal, "Mi&nimize", qwsMinimized},
      {qwsMinimized, "&Restore", qwsNormal},
      {qwsNormal, "-", qwsNormal},
      {qwsNormal, "Minimize to &Tray", qwsTray},
      {qwsTray, "&Restore", qwsNormal},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    ASSERT_EQ(Skin->GetWindowState(), Case.From);
    TQvCustomItem Item(nullptr);
    Item.SetCaption(Case.Caption);
    Skin->SysMenuItemClick(&Item);
    // Runs whatever the click posted before the state is looked at.
    Application->ProcessMessages();
    EXPECT_EQ(Skin->GetWindowState(), Case.To);
  }
}

TEST_F(SysMenuEntries, CloseRunsTheFormsClose) {
  int Closes = 0;
  Form->SetOnClose([&](TObject*, TCloseAction& Action) {
    ++Closes;
    // caNone keeps the form open, so it is still there for the second click and for TearDown.
    Action = caNone;
  });
  Skin->SetActive(true);
  TQvCustomItem Item(nullptr);
  Item.SetCaption("&Close");
  Skin->SysMenuItemClick(&Item);
  // No messages are run in between: the close handler has to be called within the click itself.
  EXPECT_EQ(Closes, 1);
  // Only the exact text counts.
  Item.SetCaption("Close");
  Skin->SysMenuItemClick(&Item);
  EXPECT_EQ(Closes, 1);
}

TEST(GlazeSysMenu, IsMadeOfGlazeItemsInTheSysMenuStyle) {
  TForm* Form = TCustomForm::CreateNew<TForm>(Application);
  auto* Skin = New<TQvGlazeForm>(Form);
  // One skin takes both styles in turn, so the second build must follow the changed style and not
  // keep the first.
  for (TQvGlazeStyle Style : {TQvGlazeStyle::gslStandard, TQvGlazeStyle::gslExperimental}) {
    Skin->SetSysMenuStyle(Style);
    Skin->BuildSysMenu();
    std::vector<TQvCustomItem*> All{Skin->SysMenu()};
    for (int I = 0; I < Skin->SysMenu()->Count(); ++I) All.push_back(Skin->SysMenu()->Items(I));
    for (TQvCustomItem* Item : All) {
      auto* Glaze = dynamic_cast<TQvGlazeItem*>(Item);
      ASSERT_NE(Glaze, nullptr);
      EXPECT_EQ(Glaze->GetStyle(), Style);
    }
  }
  TObject::Free(Form);
}

}  // namespace
