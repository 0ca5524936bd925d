// TQvCustomForm: the system menu, built afresh from the window state each
// time it opens, and the keys that open it or the menu bar. The rest of the
// class lives in the sources listed at the top of QvForms.h.
#include <string>

#include "classlib/ComponentWatch.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/ImageList.h"
#include "classlib/Keyboard.h"
#include "classlib/MessageParams.h"
#include "classlib/ShortCuts.h"
#include "forms/QvCommonStrings.h"
#include "forms/QvForms.h"
#include "forms/QvMenuBarKeys.h"
#include "items/QvItems.h"

using enum TQvWindowState;
using enum TQvBorderIcon;

namespace {

// A text of the program's string table; the suite's own text when the
// program was linked without the table.
std::string SuiteString(UINT Id, const char* BuiltIn) {
  char Buffer[256];
  const int Length = LoadStringA(GetModuleHandleA(nullptr), Id, Buffer, sizeof Buffer);
  return Length > 0 ? std::string(Buffer, static_cast<size_t>(Length)) : std::string(BuiltIn);
}

std::string MaximizeText() { return SuiteString(QV_SMAXIMIZE_ID, QV_SMAXIMIZE_TEXT); }
std::string MinimizeText() { return SuiteString(QV_SMINIMIZE_ID, QV_SMINIMIZE_TEXT); }
std::string CloseText() { return SuiteString(QV_SCLOSE_ID, QV_SCLOSE_TEXT); }
std::string RollupText() { return SuiteString(QV_SROLLUP_ID, QV_SROLLUP_TEXT); }
std::string RestoreText() { return SuiteString(QV_SRESTORE_ID, QV_SRESTORE_TEXT); }
std::string MinimizeToTrayText() { return SuiteString(QV_SMINIMIZETOTRAY_ID, QV_SMINIMIZETOTRAY_TEXT); }

bool StateIn(TQvWindowState State, std::initializer_list<TQvWindowState> States) {
  for (TQvWindowState S : States)
    if (S == State) return true;
  return false;
}

}  // namespace

TQvCustomItem* TQvCustomForm::CreateSysMenuItem(TComponent* AOwner) { return New<TQvCustomItem>(AOwner); }

TQvCustomItem* TQvCustomForm::AddSysMenuItem(const std::string& Caption, TShortCut ShortCut) {
  TQvCustomItem* Item = CreateSysMenuItem(this);
  Item->SetCaption(Caption);
  Item->SetShortCut(ShortCut);
  Item->SetImages(CaptionGlyphs);
  Item->SetOnClick([this](TObject* Sender) { SysMenuItemClick(Sender); });
  FSysMenu->Add(Item);
  return Item;
}

void TQvCustomForm::BuildSysMenu() {
  // The entries go with their root.
  TObject::Free(FSysMenu);
  FSysMenu = nullptr;
  FSysMenu = CreateSysMenuItem(this);
  const TQvWindowState State = FWindowState;
  auto Add = [this](const std::string& Caption, int32_t Image, TShortCut ShortCut = scNone) {
    AddSysMenuItem(Caption, ShortCut)->SetImageIndex(Image);
  };
  if (StateIn(State, {qwsMaximized, qwsMinimized, qwsRollup, qwsTray})) Add(RestoreText(), QvCaptionGlyph::Restore);
  if (FBorderIcons.Contains(qbiMinimize) && StateIn(State, {qwsNormal, qwsMaximized, qwsRollup}))
    Add(MinimizeText(), QvCaptionGlyph::Minimize);
  if (FBorderIcons.Contains(qbiMaximize) && StateIn(State, {qwsNormal, qwsRollup}))
    Add(MaximizeText(), QvCaptionGlyph::Maximize);
  if (FBorderIcons.Contains(qbiRollup) && StateIn(State, {qwsNormal, qwsMaximized}))
    Add(RollupText(), QvCaptionGlyph::Rollup);
  if (FBorderIcons.Contains(qbiTray) && StateIn(State, {qwsNormal, qwsMaximized, qwsRollup}))
    Add(MinimizeToTrayText(), QvCaptionGlyph::Tray);
  if (FBorderIcons.Contains(qbiClose)) {
    if (FSysMenu->Count() > 0) Add("-", -1);
    Add(CloseText(), QvCaptionGlyph::Close, TextToShortCut("Alt+F4"));
  }
  FSysMenu->ApplyPopupSettings(FSysMenuPopup);
}

void TQvCustomForm::SysMenuItemClick(TObject* Sender) {
  auto* Item = dynamic_cast<TQvCustomItem*>(Sender);
  if (!Item) return;
  // The captions are what tells the entries apart, as the string table
  // has them, ampersands included.
  const std::string& Caption = Item->GetCaption();
  if (Caption == CloseText())
    CloseOwner();
  else if (Caption == MaximizeText())
    Maximize();
  else if (Caption == MinimizeText())
    Minimize();
  else if (Caption == RollupText())
    Rollup();
  else if (Caption == MinimizeToTrayText())
    MinimizeToTray();
  else if (Caption == RestoreText())
    Restore();
}

bool TQvCustomForm::PopupSysMenu() {
  if (FSysMenuShowing) return true;
  BuildSysMenu();
  if (!FSysMenu) return true;
  POINT P{};
  if (FWindowState == qwsTray) {
    GetCursorPos(&P);
  } else if (HWND Wnd = GetOwnerHandle()) {
    // Just below the caption, at the left edge of the client area; the popup
    // moves itself back onto the screen.
    ClientToScreen(Wnd, &P);
  }
  // The menu's loop handles the program's messages, one of which may free
  // this component; the flag then goes with it.
  const TComponentWatch Self(this);
  FSysMenuShowing = true;
  struct TShowingEnds {
    TQvCustomForm& Skin;
    const TComponentWatch& Self;
    ~TShowingEnds() {
      if (Self.Alive()) Skin.FSysMenuShowing = false;
    }
  } ShowingEnds{*this, Self};
  FSysMenu->Popup(nullptr, P.x, P.y, TRect{});
  return Self.Alive();
}

IQvMenuBarKeys* TQvCustomForm::KeysMenuBar() {
  if (FMenuBar) return dynamic_cast<IQvMenuBarKeys*>(FMenuBar);
  if (!IsOwnerMDIChild()) return nullptr;
  TQvCustomForm* ParentSkin = GetMDIParentSkin();
  return ParentSkin ? dynamic_cast<IQvMenuBarKeys*>(ParentSkin->GetMenuBar()) : nullptr;
}

void TQvCustomForm::WMKeyDown(TMessage& Message) {
  if (IQvMenuBarKeys* Bar = KeysMenuBar())
    Bar->DispatchShortCut(static_cast<uint16_t>(Message.WParam), KeyDataToShiftState(Message.LParam));
}

void TQvCustomForm::WMSysCommand(TMessage& Message) {
  const WPARAM Command = Message.WParam & 0xFFF0;
  const uint16_t Key = LowWord(Message.LParam);
  if (Command == SC_KEYMENU && Key != ' ' && Key != '-' && !GetCapture()) {
    if (IQvMenuBarKeys* Bar = KeysMenuBar()) {
      // The bar's loop takes the character as the accelerator of the entry
      // to open (none for Alt or F10 alone, which send 0).
      if (HWND Wnd = GetOwnerHandle()) PostMessageA(Wnd, WM_CHAR, Key, 0);
      Bar->EnterMenu();
      Message.Result = 1;
    }
  }
  if ((Command == SC_KEYMENU && Key == ' ') || Command == SC_MOUSEMENU) PopupSysMenu();
}
