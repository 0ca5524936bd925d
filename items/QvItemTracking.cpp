// TQvItemView: the menu in use, its modal loop and its navigation. The rest
// of the class is in items/QvItemView.cpp.
//
// Every open level runs Track inside the call that opened it (the bar's or a
// popup's OpenSubmenu), so the levels form a chain on the call stack and only
// the innermost loop reads messages. A level that wants another to act posts
// it a key or QM_OPENSUBMENU to its window; whichever loop takes the message
// out acts on its own view. A message posted to a popup that closes first is
// thrown away with its window, so a command meant for a level that is gone
// does nothing and the others reach their levels in order as the loops
// unwind.
//
// Each pass first looks at the next message without taking it: a quit, a
// press on a window frame, or a press outside every level ends the menu and
// stays queued for whoever comes after it. Only then is the message taken
// out and handled.
//
// The runtime hands the mouse to whichever window the display stacks under
// it, and the display's order can put another window above a popup that is
// on top for the program. A mouse message at a point on an open popup is
// therefore the popup's, whichever window it came for, a frame included.
//
// A message a loop dispatches may free what the loops below it work on (a
// timer freeing the form whose menu is open): each loop checks after every
// message that its view still exists and still has its item and its opener,
// and a loop whose view is gone returns without touching it.
//
// While a menu is in use, a hook on the messages sent to the thread's
// windows ends it when another program becomes the active one or when the
// mode of the menu's windows is cancelled, as the platform's menus end.
#include <windows.h>

#include <utility>
#include <vector>

#include "classlib/Application.h"
#include "classlib/ComponentWatch.h"
#include "classlib/Controls.h"
#include "classlib/MessageParams.h"
#include "classlib/PlatformRect.h"
#include "forms/QvCommonConst.h"
#include "items/QvItemView.h"
#include "items/QvMenuEvents.h"
#include "items/QvPopupPlacement.h"

TPoint LastMousePos;

namespace {

// What the loop does after a message: go on, or leave Track at once. After
// a look, Taken means the message has already been taken out and handled.
enum class TNext : uint8_t { Go, Leave, Taken };

// How often a press that chose waits to look at the button again, should its
// release not come as a message, and how long it waits for it at most.
constexpr DWORD ReleaseCheckMilliseconds = 20;
constexpr DWORD ReleaseWaitMilliseconds = 1000;

// The primary button, read as it is now: the physical button the user made
// the primary one, which is the right one with swapped buttons.
bool PrimaryButtonDown() { return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0; }

HWND WindowOf(const TQvItemView* View) {
  auto* Control = View ? dynamic_cast<TWinControl*>(View->GetControl()) : nullptr;
  return Control && Control->HandleAllocated() ? Control->Handle() : nullptr;
}

void PostKey(const TQvItemView* View, WPARAM Key) {
  if (HWND Wnd = WindowOf(View)) PostMessageA(Wnd, WM_KEYDOWN, Key, 0);
}

void PostOpenSubmenu(const TQvItemView* View) {
  if (HWND Wnd = WindowOf(View)) PostMessageA(Wnd, QM_OPENSUBMENU, 0, 0);
}

TQvItemView* TopOf(TQvItemView* View) {
  while (View->GetParentView()) View = View->GetParentView();
  return View;
}

// The point of a mouse message, from its window's client coordinates to the
// screen's.
TPoint ScreenPointOf(const MSG& Msg) {
  POINT P = ToPOINT(PointFromLParam(Msg.lParam));
  ClientToScreen(Msg.hwnd, &P);
  return FromPOINT(P);
}

bool IsClientMouse(UINT M) { return M >= WM_MOUSEMOVE && M <= WM_MBUTTONDBLCLK; }
bool IsFrameMouse(UINT M) { return M >= WM_NCMOUSEMOVE && M <= WM_NCMBUTTONDBLCLK; }

// Where a mouse message happened on the screen; frame messages carry screen
// coordinates already.
TPoint MouseScreenPoint(const MSG& Msg) {
  if (!IsFrameMouse(Msg.message)) return ScreenPointOf(Msg);
  return PointFromLParam(Msg.lParam);
}

// The window of the innermost open popup of View's menu that covers
// ScreenPt, or null. A submenu lies above its opener, so the innermost one
// wins where they overlap.
HWND PopupWindowAt(TQvItemView* View, TPoint ScreenPt) {
  HWND Found = nullptr;
  for (TQvItemView* V = TopOf(View); V; V = V->GetChildView()) {
    HWND Wnd = V->GetMenuBarMode() ? nullptr : WindowOf(V);
    RECT R{};
    if (Wnd && IsWindowVisible(Wnd) && GetWindowRect(Wnd, &R) && PtInRect(&R, POINT{ScreenPt.X, ScreenPt.Y}))
      Found = Wnd;
  }
  return Found;
}

// Msg as its popup would have had it: a client message of the popup's
// window at the same screen point.
MSG AsPopupMessage(const MSG& Msg, HWND Popup, TPoint ScreenPt) {
  MSG On = Msg;
  On.hwnd = Popup;
  if (IsFrameMouse(Msg.message)) {
    On.message = Msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    On.wParam = 0;
  }
  POINT P = ToPOINT(ScreenPt);
  ScreenToClient(Popup, &P);
  On.lParam = LParamFromPoint(FromPOINT(P));
  return On;
}

// Whether ScreenPt is on View's selected item; a view without a selection
// has nothing to be on.
bool OnSelectedItem(TQvItemView* View, TPoint ScreenPt) {
  TQvCustomItem* Selected = View->GetSelected();
  TControl* Control = View->GetControl();
  if (!Selected || !Control) return false;
  return View->GetItemRect(Selected).Contains(Control->ScreenToClient(ScreenPt));
}

bool OnSelectedItemUpFrom(TQvItemView* View, TPoint ScreenPt) {
  for (; View; View = View->GetParentView())
    if (OnSelectedItem(View, ScreenPt)) return true;
  return false;
}

bool IsSelectable(const TQvCustomItem* Item) { return Item && Item->GetVisible() && !Item->IsSeparator(); }

// The next selectable child after Current in Direction (+1 or -1), wrapping
// round; from no selection the first or the last. One pass over the list at
// most: null when no child can be selected.
TQvCustomItem* NextSelectable(const TQvCustomItem& Parent, const TQvCustomItem* Current, int Direction) {
  const int Count = Parent.Count();
  int Index = Current ? Parent.IndexOf(Current) : -1;
  if (Index < 0) Index = Direction > 0 ? -1 : Count;
  for (int I = 0; I < Count; ++I) {
    Index = (Index + Direction + Count) % Count;
    if (IsSelectable(Parent.Items(Index))) return Parent.Items(Index);
  }
  return nullptr;
}

// Ends the menu: this level and every level above it stop tracking and
// forget their selection; each loop notices at its next check and returns,
// the innermost first.
void CancelTracking(TQvItemView* View) {
  for (; View; View = View->GetParentView()) {
    View->SetTracking(false);
    View->SetSelected(nullptr);
    View->SetDropped(false);
    View->Redraw();
  }
}

// The loops that run now, the outermost first, each with the watch on its
// view. The outermost level holds the hook that ends the menu from outside.
struct TTrackingLevel {
  TQvItemView* View;
  const TComponentWatch* Watch;
};
std::vector<TTrackingLevel> TrackingLevels;

// Counts the ends of the menu in use by the hook, so that a wait can tell
// that the menu's mode was cancelled meanwhile.
unsigned ModeCancels = 0;

// Whether Wnd is a window of the menu in use, or the one whose activation it
// keeps (its popups are never activated): such a window's cancelled mode is
// the menu's.
bool IsMenuWindow(HWND Wnd) {
  if (Wnd && Wnd == GetActiveWindow()) return true;
  for (const TTrackingLevel& Level : TrackingLevels) {
    HWND Own = Level.Watch->Alive() ? WindowOf(Level.View) : nullptr;
    if (Own && (Own == Wnd || GetAncestor(Own, GA_ROOT) == Wnd)) return true;
  }
  return false;
}

// Ends every level of the menu in use and wakes the innermost loop, which
// may be asleep waiting for a message.
void CancelMode() {
  ++ModeCancels;
  for (const TTrackingLevel& Level : TrackingLevels)
    if (Level.Watch->Alive()) CancelTracking(Level.View);
  PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

LRESULT CALLBACK MenuModeHook(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION) {
    const auto* Sent = reinterpret_cast<const CWPSTRUCT*>(LParam);
    const bool Deactivated = Sent->message == WM_ACTIVATEAPP && !Sent->wParam;
    try {
      if (Deactivated || (Sent->message == WM_CANCELMODE && IsMenuWindow(Sent->hwnd))) CancelMode();
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
    }
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// Registers a running loop for as long as it runs; the first one hooks the
// thread's sent messages, the last one to go unhooks them.
class TLevelScope {
 public:
  TLevelScope(TQvItemView& View, const TComponentWatch& Watch) {
    if (TrackingLevels.empty()) FHook = SetWindowsHookExW(WH_CALLWNDPROC, &MenuModeHook, nullptr, GetCurrentThreadId());
    TrackingLevels.push_back(TTrackingLevel{&View, &Watch});
  }
  ~TLevelScope() {
    TrackingLevels.pop_back();
    if (FHook) UnhookWindowsHookEx(FHook);
  }
  TLevelScope(const TLevelScope&) = delete;
  TLevelScope& operator=(const TLevelScope&) = delete;

 private:
  HHOOK FHook = nullptr;  // owned by the outermost level
};

// One level's loop and its handling of the messages it takes out.
class TTracker {
 public:
  TTracker(TQvItemView& View, const TComponentWatch& Alive) : FView(View), FAlive(Alive) {}

  // Looks at the message that is next without taking it out.
  TNext Peek(const MSG& Msg);
  // Handles the message taken out.
  TNext Handle(MSG& Msg);

 private:
  TNext KeyDown(MSG& Msg);
  TNext Press(TPoint ScreenPt, bool Queued);
  void AwaitRelease();
  void Choose();
  TNext CloseLevel();
  // A character typed (a UTF-16 unit of a wide window's WM_CHAR): a pair
  // comes as two messages and is joined before it is looked for.
  void CharacterTyped(char16_t Unit);
  void Accelerator(char32_t Key);
  TNext MouseMove(const MSG& Msg);
  void ButtonUp(const MSG& Msg);

  TQvItemView& FView;
  const TComponentWatch& FAlive;  // whether FView still exists
  char16_t FHighSurrogate = 0;
};

TNext TTracker::Peek(const MSG& Msg) {
  if (IsClientMouse(Msg.message) || IsFrameMouse(Msg.message)) {
    const TPoint P = MouseScreenPoint(Msg);
    HWND Popup = PopupWindowAt(&FView, P);
    if (Popup && Popup != Msg.hwnd) {
      // Taken out by its own window and number: no other message may go in
      // its place.
      MSG Taken;
      if (!PeekMessageW(&Taken, Msg.hwnd, Msg.message, Msg.message, PM_REMOVE | PM_NOYIELD)) return TNext::Taken;
      MSG On = AsPopupMessage(Taken, Popup, P);
      if (On.message == WM_LBUTTONDOWN) return Press(P, false);
      return Handle(On) == TNext::Leave ? TNext::Leave : TNext::Taken;
    }
  }
  if (Msg.message == WM_QUIT || (Msg.message >= WM_NCLBUTTONDOWN && Msg.message <= WM_NCMBUTTONDBLCLK)) {
    // Left queued: the program quits, or the frame gets its press, once the
    // menu has closed.
    CancelTracking(&FView);
    return TNext::Go;
  }
  if (Msg.message == WM_LBUTTONDOWN) return Press(ScreenPointOf(Msg), true);
  return TNext::Go;
}

// A press at ScreenPt, still in the queue or already taken out.
TNext TTracker::Press(TPoint ScreenPt, bool Queued) {
  const bool OnSelected = OnSelectedItem(&FView, ScreenPt);
  if (!OnSelected && !OnSelectedItemUpFrom(&FView, ScreenPt)) {
    // Still queued, a press outside the menu reaches the window under the
    // mouse; one already taken out was a popup's, and the popup goes.
    CancelTracking(&FView);
    return TNext::Leave;
  }
  // A press on the selected item chooses it; a press on the item whose
  // submenu is open changes nothing. The press is taken out first: left
  // queued, it would be seen again on the next pass, and an item that
  // cannot be chosen would be chosen again forever. Chosen at once rather
  // than through a posted Enter, since keys are ignored while the button
  // is down.
  MSG Taken;
  if (Queued) PeekMessageW(&Taken, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE | PM_NOYIELD);
  if (OnSelected) {
    Choose();
    if (!FAlive.Alive()) return TNext::Leave;
    if (!FView.GetTracking()) AwaitRelease();
  }
  return TNext::Taken;
}

// The menu chosen by a press closes once the button is up. The release goes
// to the window that had the press; gone with the popup, it may be lost
// altogether (an X server drops it over its bare root), and the system then
// takes the button for held until the next press, so that every later menu
// ignores its keys. The release comes within the click: it is waited for no
// longer than a while, nor after the menu's mode was cancelled, since one
// that never comes (another program holding the pointer, a button held
// down) would stop the program with its popups on the screen. Meanwhile
// only what needs painting is handled; nothing else is taken from the queue.
void TTracker::AwaitRelease() {
  const DWORD Start = GetTickCount();
  const unsigned CancelsBefore = ModeCancels;
  MSG Msg;
  while (PrimaryButtonDown() && ModeCancels == CancelsBefore && GetTickCount() - Start < ReleaseWaitMilliseconds) {
    if (PeekMessageW(&Msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE | PM_NOYIELD)) return;
    // One at a time: a window that leaves itself invalid would otherwise
    // keep the wait busy for good.
    if (PeekMessageW(&Msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&Msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ReleaseCheckMilliseconds, QS_MOUSEBUTTON | QS_PAINT);
  }
  PeekMessageW(&Msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE | PM_NOYIELD);
}

TNext TTracker::Handle(MSG& Msg) {
  const UINT M = Msg.message;
  if (M == WM_CONTEXTMENU) return TNext::Go;
  if (M >= WM_KEYFIRST && M <= WM_SYSDEADCHAR) {
    // The button as it is now, not as this thread last read it from its
    // queue: a release that reached another program's window does not
    // leave the menu deaf to keys.
    if (PrimaryButtonDown()) return TNext::Go;
    if (M == WM_KEYDOWN || M == WM_SYSKEYDOWN) return KeyDown(Msg);
    if (M == WM_CHAR || M == WM_SYSCHAR) CharacterTyped(static_cast<char16_t>(Msg.wParam));
    return TNext::Go;
  }
  if (M >= WM_MOUSEFIRST && M <= WM_MOUSEWHEEL) {
    if (M == WM_MOUSEMOVE) return MouseMove(Msg);
    if (M == WM_LBUTTONUP) ButtonUp(Msg);
    return TNext::Go;
  }
  if (M == QM_OPENSUBMENU) {
    FView.OpenSubmenu();
    return TNext::Go;
  }
  // Painting and everything else the program's windows need go on. A click
  // chosen here is posted, and tracking is over before it is read: it runs
  // from the program's own loop.
  DispatchMessageW(&Msg);
  return TNext::Go;
}

TNext TTracker::KeyDown(MSG& Msg) {
  const bool Bar = FView.GetMenuBarMode();
  TQvItemView* Parent = FView.GetParentView();
  switch (Msg.wParam) {
    case VK_TAB:
    case VK_SPACE: return TNext::Go;
    case VK_RETURN: Choose(); return TNext::Go;
    case VK_MENU:
    case VK_F10: CancelTracking(&FView); return TNext::Go;
    case VK_ESCAPE: return CloseLevel();
    case VK_LEFT:
      if (Bar) {
        FView.SelectPrev();
      } else if (Parent && Parent->GetMenuBarMode()) {
        // The bar moves to its previous entry and opens that one's popup.
        PostKey(Parent, VK_LEFT);
        return TNext::Leave;
      } else if (Parent) {
        PostKey(&FView, VK_ESCAPE);
      }
      return TNext::Go;
    case VK_RIGHT: {
      if (Bar) {
        FView.SelectNext();
        return TNext::Go;
      }
      if (FView.OpenSubmenu() || !Parent) return TNext::Go;
      // Nothing to open here: every popup closes and the top view opens
      // the popup of its next entry.
      for (TQvItemView* V = &FView; V->GetParentView(); V = V->GetParentView()) PostKey(V, VK_ESCAPE);
      TQvItemView* Top = TopOf(&FView);
      // Only the selection moves now; the posted command opens its popup
      // once the popups below have closed. Opened from inside this loop, it
      // would appear for a moment and take the first of the keys above.
      const bool Dropped = Top->GetDropped();
      Top->SetDropped(false);
      Top->SelectNext();
      Top->SetDropped(Dropped);
      PostOpenSubmenu(Top);
      return TNext::Leave;
    }
    case VK_UP:
      if (!Bar) FView.SelectPrev();
      return TNext::Go;
    case VK_DOWN:
      if (Bar)
        FView.OpenSubmenu();
      else
        FView.SelectNext();
      return TNext::Go;
    default:
      // Its character comes next, for the accelerators.
      TranslateMessage(&Msg);
      return TNext::Go;
  }
}

void TTracker::Choose() {
  TQvCustomItem* Item = FView.GetSelected();
  // A hidden item is not there to be chosen, whatever selected it.
  if (!IsSelectable(Item)) return;
  // A leaf that can be chosen posts its click; anything else does nothing.
  // Without a click handler to post to, the click runs at once, and may
  // free the menu.
  Item->Click();
  if (!FAlive.Alive() || FView.OpenSubmenu()) return;
  Item = FView.GetSelected();
  if (Item && !Item->IsSeparator() && Item->GetEnabled()) CancelTracking(&FView);
}

TNext TTracker::CloseLevel() {
  // The opener keeps its item selected, without a submenu to follow it.
  if (TQvItemView* Parent = FView.GetParentView()) Parent->SetDropped(false);
  FView.SetSelected(nullptr);
  FView.Redraw();
  return TNext::Leave;
}

void TTracker::CharacterTyped(char16_t Unit) {
  if (Unit >= 0xD800 && Unit <= 0xDBFF) {
    FHighSurrogate = Unit;
    return;
  }
  const char16_t High = std::exchange(FHighSurrogate, 0);
  if (Unit >= 0xDC00 && Unit <= 0xDFFF) {
    if (High) Accelerator(0x10000 + ((static_cast<char32_t>(High) - 0xD800) << 10) + (Unit - 0xDC00));
    return;
  }
  Accelerator(Unit);
}

void TTracker::Accelerator(char32_t Key) {
  TQvCustomItem* Item = FView.GetItem() ? FView.GetItem()->FindAccelItem(Key) : nullptr;
  if (!IsSelectable(Item)) return;
  FView.SetSelected(Item);
  FView.Redraw();
  // Chosen, or its submenu opened, on the next pass.
  PostKey(&FView, VK_RETURN);
}

TNext TTracker::MouseMove(const MSG& Msg) {
  const TPoint P = ScreenPointOf(Msg);
  if (P == LastMousePos) return TNext::Go;
  // Outer levels are tracking too, so each keeps its selection while the
  // mouse is over none of its items.
  for (TQvItemView* V = TopOf(&FView); V; V = V->GetChildView()) {
    TQvCustomItem* Old = V->GetSelected();
    V->SelectItemAt(P);
    if (V->GetSelected() != Old && V != &FView) {
      // The mouse went to another item of an outer level: the levels below
      // it close one by one, then it opens the submenu of its new item.
      for (TQvItemView* W = &FView; W && W != V; W = W->GetParentView()) PostKey(W, VK_ESCAPE);
      PostOpenSubmenu(V);
      return TNext::Leave;
    }
  }
  // Hovering over an item with children opens its submenu at once.
  if (!FView.GetMenuBarMode()) FView.OpenSubmenu();
  LastMousePos = P;
  return TNext::Go;
}

void TTracker::ButtonUp(const MSG& Msg) {
  const TPoint P = ScreenPointOf(Msg);
  if (OnSelectedItem(&FView, P)) {
    PostKey(&FView, VK_RETURN);
    return;
  }
  if (OnSelectedItemUpFrom(FView.GetParentView(), P)) return;
  CancelTracking(&FView);
}

}  // namespace

std::vector<TQvItemView*> TQvItemView::TrackingViews() {
  std::vector<TQvItemView*> Views;
  for (const TTrackingLevel& Level : TrackingLevels)
    if (Level.Watch->Alive()) Views.push_back(Level.View);
  return Views;
}

bool TQvItemView::Track() {
  // Nothing of this view is touched once the watch says it is gone.
  const TComponentWatch Self(this);
  const TLevelScope Level(*this, Self);
  struct TEndTracking {
    TQvItemView& View;
    const TComponentWatch& Self;
    ~TEndTracking() {
      if (Self.Alive()) View.FTracking = false;
      ReleaseCapture();
    }
  } EndTracking{*this, Self};

  POINT Cursor{};
  // Where the mouse rests now counts as handled. The system repeats that
  // position whenever a window appears or goes away; taken for a move from
  // wherever the last menu saw the mouse, it would open again the submenu
  // that Escape just closed.
  if (GetCursorPos(&Cursor)) LastMousePos = Point(Cursor.x, Cursor.y);
  // Painted once more only when the state differs from what a popup painted
  // as it showed.
  const TQvCustomItem* PaintedSelection = FSelected;
  const bool PaintedTracking = std::exchange(FTracking, true);
  PrepareTracking();
  if (FItem && FItem->Count() > 0 && (!PaintedTracking || FSelected != PaintedSelection)) Redraw();
  // Assistive tools hear that the level opened and where it starts, and
  // that it ended once the loop returns.
  const TQvMenuEventScope Events(*this);

  // A level whose item, or whose opener, was freed by a message it handled
  // has nothing left to show: the menu ends.
  const bool Opened = FParentView != nullptr;
  auto Gone = [&] { return !Self.Alive(); };
  auto Orphaned = [&] { return !FItem || (Opened && !FParentView); };
  TTracker Tracker(*this, Self);
  bool FirstPass = true;
  while (FTracking) {
    // Asleep until something arrives: the loop never polls.
    if (!FirstPass) WaitMessage();
    FirstPass = false;
    MSG Msg;
    for (;;) {
      // Whatever the last message moved, on any level.
      AnnounceMenuFocus();
      // Looking at the queue also runs what other threads send.
      const bool Present = PeekMessageW(&Msg, nullptr, 0, 0, PM_NOREMOVE);
      if (Gone()) return true;
      if (!FTracking || !Present) break;
      const TNext AfterLook = Tracker.Peek(Msg);
      if (Gone() || AfterLook == TNext::Leave) return true;
      if (AfterLook == TNext::Go && FTracking) {
        // The message looked at, not one posted meanwhile ahead of it.
        if (!PeekMessageW(&Msg, nullptr, Msg.message, Msg.message, PM_REMOVE | PM_NOYIELD)) continue;
        const TNext AfterHandling = Tracker.Handle(Msg);
        if (Gone() || AfterHandling == TNext::Leave) return true;
      }
      if (Orphaned()) {
        CancelTracking(this);
        return true;
      }
    }
  }
  return true;
}

void TQvItemView::PrepareTracking() {
  FTracking = true;
  // A submenu follows the selection only once this menu opens one.
  FDropped = false;
  if (!FItem || FItem->Count() == 0) return;
  // The first item that can be selected (none when every child is hidden),
  // unless the mouse rests on an item.
  FSelected = NextSelectable(*FItem, nullptr, +1);
  POINT Cursor{};
  if (!FControl || !GetCursorPos(&Cursor)) return;
  const TPoint P = ScreenToControl(Point(Cursor.x, Cursor.y));
  if (TQvCustomItem* Hit =
          ItemAt(*FItem, P, LayoutParams(), [this](TQvCustomItem& Child) { return MeasureChild(Child); }))
    FSelected = Hit;
}

bool TQvItemView::OpenSubmenu() {
  TQvCustomItem* Item = FSelected;
  if (!Item || Item->Count() == 0) return false;
  FDropped = true;
  TRect R = GetItemRect(Item);
  if (FControl) {
    const TPoint TopLeft = FControl->ClientToScreen(Point(R.Left, R.Top));
    const TPoint BottomRight = FControl->ClientToScreen(Point(R.Right, R.Bottom));
    R = Rect(TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y);
  }
  const TPoint P = SubmenuAnchor(FMenuBarMode, R);
  Item->Popup(this, P.X, P.Y, R);
  return true;
}

// With nothing that can be selected, nothing is: a hidden item left
// selected would still be chosen by Enter.
void TQvItemView::SelectNext() {
  if (!FItem) return;
  FSelected = NextSelectable(*FItem, FSelected, +1);
  Redraw();
  if (FDropped) OpenSubmenu();
}

void TQvItemView::SelectPrev() {
  if (!FItem) return;
  FSelected = NextSelectable(*FItem, FSelected, -1);
  Redraw();
  if (FDropped) OpenSubmenu();
}
