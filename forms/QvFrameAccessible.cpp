/*
 * Describes a form's self-drawn caption to accessibility clients and turns their requests into
 * button presses. AnswerFrameObject supplies the title bar object, whose Describe reads the form's
 * settings and layout afresh at each call. DoDefaultAction only posts QM_PRESSFRAMEBUTTON;
 * PressFrameButton later does the pressing, testing the border icons again because they may have
 * changed in between.
 */
#include "forms/QvFrameAccessible.h"

#include "classlib/ComponentWatch.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "forms/QvSysMenu.h"
#include "items/QvItemAccessText.h"

using enum TQvBorderIcon;

namespace {

// Sizes the table in IconOfChild and bounds its ids; entries left out there would silently become
// the enumerator of value zero.
constexpr long TitleBarChildren = 7;

std::string ButtonName(TQvBorderIcon Icon, TQvWindowState State) {
  switch (Icon) {
    case qbiSystemMenu: return "System";
    case qbiMinimize: return AccessibleItemName(MinimizeText());
    case qbiMaximize: return AccessibleItemName(State == TQvWindowState::qwsMaximized ? RestoreText() : MaximizeText());
    case qbiHelp: return "Help";
    case qbiClose: return AccessibleItemName(CloseText());
    case qbiRollup: return AccessibleItemName(RollupText());
    case qbiTray: return AccessibleItemName(MinimizeToTrayText());
  }
  return {};
}

// Shifts a window-relative rectangle by the window's screen origin: with the window at (100, 50),
// a button at (10, 5, 30, 25) becomes (110, 55, 130, 75).
TRect OnScreen(HWND Window, const TRect& FrameRect) {
  RECT W{};
  GetWindowRect(Window, &W);
  return Rect(W.left + FrameRect.Left, W.top + FrameRect.Top, W.left + FrameRect.Right, W.top + FrameRect.Bottom);
}

}  // namespace

TQvTitleBarAccessible::TQvTitleBarAccessible(TQvCustomForm& Form)
    : FForm(&Form), FWatch(std::make_unique<TComponentWatch>(&Form)), FWindow(Form.GetOwnerHandle()) {}

TQvTitleBarAccessible::~TQvTitleBarAccessible() = default;

// The table order is the child id, counted from 1: id 3 reads Icons[2], maximize. Ids 0 and 8
// return false and leave Icon as it was.
bool TQvTitleBarAccessible::IconOfChild(long Id, TQvBorderIcon& Icon) {
  static constexpr TQvBorderIcon Icons[TitleBarChildren] = {qbiSystemMenu, qbiMinimize, qbiMaximize, qbiHelp,
                                                            qbiClose,      qbiRollup,   qbiTray};
  if (Id < 1 || Id > TitleBarChildren) return false;
  Icon = Icons[Id - 1];
  return true;
}

// The watch comes first because FForm may dangle once the form is gone. The last test disconnects
// the object when the form has since got another window handle.
bool TQvTitleBarAccessible::Connected() {
  return FWatch->Alive() && FWindow && IsWindow(FWindow) && FForm->GetOwnerHandle() == FWindow;
}

long TQvTitleBarAccessible::ChildCount() { return TitleBarChildren; }

IDispatch* TQvTitleBarAccessible::NewParentObject() { return NewWindowObject(FWindow, OBJID_WINDOW); }

bool TQvTitleBarAccessible::Shows(TQvBorderIcon Icon) {
  if (!FForm->GetBorderIcons().Contains(Icon)) return false;
  const TRect R = FForm->GetButtonRect(Icon);
  return R.Width() > 0 && R.Height() > 0;
}

void TQvTitleBarAccessible::Describe(long Id, TDescription& Out) {
  TQvBorderIcon Icon{};
  // An id that names no button, such as 0, describes the bar itself.
  if (!IconOfChild(Id, Icon)) {
    Out.Role = ROLE_SYSTEM_TITLEBAR;
    if (TForm* Owner = FForm->GetOwnerForm()) Out.Name = Owner->Caption();
    const TRect Band = FForm->GetCaptionBand();
    if (Band.Width() > 0 && Band.Height() > 0) {
      Out.Located = true;
      Out.Location = OnScreen(FWindow, Band);
    } else {
      Out.State |= STATE_SYSTEM_INVISIBLE;
    }
    return;
  }
  Out.Name = ButtonName(Icon, FForm->GetWindowState());
  if (Icon == qbiSystemMenu) {
    Out.Role = ROLE_SYSTEM_MENUITEM;
    Out.State |= STATE_SYSTEM_HASPOPUP;
    Out.DefaultAction = "Open";
    Out.KeyboardShortcut = "Alt+Space";
  } else {
    Out.Role = ROLE_SYSTEM_PUSHBUTTON;
    Out.DefaultAction = "Press";
  }
  // A hidden button keeps its name and role but has no location or action.
  if (!Shows(Icon)) {
    Out.State |= STATE_SYSTEM_INVISIBLE;
    Out.DefaultAction.clear();
    return;
  }
  Out.Located = true;
  Out.Location = OnScreen(FWindow, FForm->GetButtonRect(Icon));
}

HRESULT TQvTitleBarAccessible::DoDefaultAction(long Id) {
  TQvBorderIcon Icon{};
  if (!IconOfChild(Id, Icon) || !Shows(Icon)) return DISP_E_MEMBERNOTFOUND;
  PostMessageA(FWindow, QM_PRESSFRAMEBUTTON, static_cast<WPARAM>(Icon), 0);
  return S_OK;
}

bool AnswerFrameObject(TQvCustomForm& Form, TMessage& Message) {
  // Narrowing to 32 bits first makes a zero-extended 0xFFFFFFFE and its sign-extended form both
  // compare as -2.
  if (static_cast<LONG>(static_cast<DWORD>(Message.LParam)) != OBJID_TITLEBAR || !Form.GetOwnerHandle()) return false;
  Message.Result = TAccessibleObject::Answer(new TQvTitleBarAccessible(Form), Message.WParam);
  return true;
}

bool PressFrameButton(TQvCustomForm& Form, TMessage& Message) {
  Message.Result = 0;
  const auto Icon = static_cast<TQvBorderIcon>(Message.WParam);
  // Pressed as the mouse presses it: only a button the frame shows.
  if (Form.GetBorderIcons().Contains(Icon)) PressCaptionButton(Form, Icon);
  return true;
}
