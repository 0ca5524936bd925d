// A skinned form's system menu and its keys.
#include "forms/QvSysMenu.h"

#include <initializer_list>
#include <iterator>

#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/ImageList.h"
#include "classlib/Keyboard.h"
#include "classlib/MessageParams.h"
#include "classlib/Utf8.h"
#include "forms/QvCommonStrings.h"
#include "forms/QvForms.h"
#include "forms/QvMenuBarKeys.h"
#include "items/QvItems.h"

using enum TQvWindowState;
using enum TQvBorderIcon;

// A text of the program's string table; the suite's own text when the
// program was linked without the table.
std::string SuiteString(unsigned Id, const char* BuiltIn) {
  wchar_t Buffer[256];
  const int Length = LoadStringW(GetModuleHandleW(nullptr), Id, Buffer, static_cast<int>(std::size(Buffer)));
  return Length > 0 ? WideToUtf8(std::wstring_view(Buffer, static_cast<size_t>(Length))) : std::string(BuiltIn);
}

std::string MaximizeText() { return SuiteString(QV_SMAXIMIZE_ID, QV_SMAXIMIZE_TEXT); }
std::string MinimizeText() { return SuiteString(QV_SMINIMIZE_ID, QV_SMINIMIZE_TEXT); }
std::string CloseText() { return SuiteString(QV_SCLOSE_ID, QV_SCLOSE_TEXT); }
std::string RollupText() { return SuiteString(QV_SROLLUP_ID, QV_SROLLUP_TEXT); }
std::string RestoreText() { return SuiteString(QV_SRESTORE_ID, QV_SRESTORE_TEXT); }
std::string MinimizeToTrayText() { return SuiteString(QV_SMINIMIZETOTRAY_ID, QV_SMINIMIZETOTRAY_TEXT); }

namespace {

bool StateIn(TQvWindowState State, std::initializer_list<TQvWindowState> States) {
  for (TQvWindowState S : States)
    if (S == State) return true;
  return false;
}

}  // namespace

TQvCustomItem* TQvSysMenu::AddItem(const std::string& Caption, TShortCut ShortCut) {
  TQvCustomItem* Item = FForm.CreateSysMenuItem(&FForm);
  Item->SetCaption(Caption);
  Item->SetShortCut(ShortCut);
  Item->SetImages(CaptionGlyphs);
  TQvCustomForm& Form = FForm;
  Item->SetOnClick([&Form](TObject* Sender) { Form.SysMenuItemClick(Sender); });
  FMenu->Add(Item);
  return Item;
}

void TQvSysMenu::Build() {
  // The entries go with their root.
  TObject::Free(FMenu);
  FMenu = nullptr;
  FMenu = FForm.CreateSysMenuItem(&FForm);
  const TQvWindowState State = FForm.GetWindowState();
  const TQvBorderIcons Icons = FForm.GetBorderIcons();
  auto Add = [this](const std::string& Caption, int32_t Image, TShortCut ShortCut = scNone) {
    FForm.AddSysMenuItem(Caption, ShortCut)->SetImageIndex(Image);
  };
  if (StateIn(State, {qwsMaximized, qwsMinimized, qwsRollup, qwsTray})) Add(RestoreText(), QvCaptionGlyph::Restore);
  if (Icons.Contains(qbiMinimize) && StateIn(State, {qwsNormal, qwsMaximized, qwsRollup}))
    Add(MinimizeText(), QvCaptionGlyph::Minimize);
  if (Icons.Contains(qbiMaximize) && StateIn(State, {qwsNormal, qwsRollup}))
    Add(MaximizeText(), QvCaptionGlyph::Maximize);
  if (Icons.Contains(qbiRollup) && StateIn(State, {qwsNormal, qwsMaximized})) Add(RollupText(), QvCaptionGlyph::Rollup);
  if (Icons.Contains(qbiTray) && StateIn(State, {qwsNormal, qwsMaximized, qwsRollup}))
    Add(MinimizeToTrayText(), QvCaptionGlyph::Tray);
  if (Icons.Contains(qbiClose)) {
    if (FMenu->Count() > 0) Add("-", -1);
    Add(CloseText(), QvCaptionGlyph::Close, TextToShortCut("Alt+F4"));
  }
  FMenu->ApplyPopupSettings(FForm.GetSysMenuPopupSettings());
}

void TQvSysMenu::ItemClick(TObject* Sender) {
  auto* Item = dynamic_cast<TQvCustomItem*>(Sender);
  if (!Item) return;
  // The captions are what tells the entries apart, as the string table
  // has them, ampersands included.
  const std::string& Caption = Item->GetCaption();
  if (Caption == CloseText())
    FForm.CloseOwner();
  else if (Caption == MaximizeText())
    FForm.Maximize();
  else if (Caption == MinimizeText())
    FForm.Minimize();
  else if (Caption == RollupText())
    FForm.Rollup();
  else if (Caption == MinimizeToTrayText())
    FForm.MinimizeToTray();
  else if (Caption == RestoreText())
    FForm.Restore();
}

bool TQvSysMenu::Popup() {
  if (*FShowing) return true;
  FForm.BuildSysMenu();
  if (!FMenu) return true;
  POINT P{};
  if (FForm.GetWindowState() == qwsTray) {
    GetCursorPos(&P);
  } else if (HWND Wnd = FForm.GetOwnerHandle()) {
    // Just below the caption, at the left edge of the client area; the popup
    // moves itself back onto the screen.
    ClientToScreen(Wnd, &P);
  }
  // The menu's loop handles the program's messages, one of which may free
  // the form and this with it; the flag stays alive with the opening.
  const std::shared_ptr<bool> Showing = FShowing;
  const TComponentWatch Self(&FForm);
  const TFlagScope ShowingNow(*Showing);
  FMenu->Popup(nullptr, P.x, P.y, TRect{});
  return Self.Alive();
}

IQvMenuBarKeys* TQvSysMenu::KeysMenuBar() const {
  if (TComponent* Bar = FForm.GetMenuBar()) return dynamic_cast<IQvMenuBarKeys*>(Bar);
  if (!FForm.IsOwnerMDIChild()) return nullptr;
  TQvCustomForm* ParentSkin = FForm.GetMDIParentSkin();
  return ParentSkin ? dynamic_cast<IQvMenuBarKeys*>(ParentSkin->GetMenuBar()) : nullptr;
}

void TQvSysMenu::WMKeyDown(TMessage& Message) {
  if (IQvMenuBarKeys* Bar = KeysMenuBar())
    Bar->DispatchShortCut(static_cast<uint16_t>(Message.WParam), KeyDataToShiftState(Message.LParam));
}

void TQvSysMenu::WMSysCommand(TMessage& Message) {
  const WPARAM Command = Message.WParam & 0xFFF0;
  const uint16_t Key = LowWord(Message.LParam);
  if (Command == SC_KEYMENU && Key != ' ' && Key != '-' && !GetCapture()) {
    if (IQvMenuBarKeys* Bar = KeysMenuBar()) {
      // The bar's loop takes the character as the accelerator of the entry
      // to open (none for Alt or F10 alone, which send 0).
      if (HWND Wnd = FForm.GetOwnerHandle()) PostMessageW(Wnd, WM_CHAR, Key, 0);
      Bar->EnterMenu();
      Message.Result = 1;
    }
  }
  if ((Command == SC_KEYMENU && Key == ' ') || Command == SC_MOUSEMENU) FForm.PopupSysMenu();
}
