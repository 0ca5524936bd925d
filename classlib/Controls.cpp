/*
 * Implements the base of visual controls, both those that draw on their parent's window and those
 * with a window of their own. A window is made on demand, parents first, and bound to its object
 * during creation; its messages then run through MainWndProc, WndProc and Dispatch to the default
 * handler. The position fields follow the real window, which is read back when it moves. A parent
 * keeps its children in a list, lays out the aligned and anchored ones in Realign, and frees them
 * when it goes.
 */
#include "classlib/Controls.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "classlib/ObjectInstance.h"
#include "classlib/PlatformRect.h"
#include "classlib/TypInfo.h"
#include "classlib/Utf8.h"

QV_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom");
QV_ENUM_NAMES(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom");

namespace {

// Windows bound to controls. A map rather than window properties: nothing to
// remove from a window the system has already destroyed.
std::unordered_map<HWND, TWinControl*>& ControlsByWindow() {
  // The map is never deleted, so a control that goes during static destruction can still erase its
  // entry.
  static auto* Map = new std::unordered_map<HWND, TWinControl*>;
  return *Map;
}

// The control whose window CreateWindowEx is making right now. The window's
// first message (before CreateWindowEx returns) binds it.
TWinControl* GCreationControl = nullptr;

// An ANSI subclasser that fills the buffer of WM_GETTEXT and answers 0 loses
// the text on its way back to a wide caller: the platform converts only the
// length it was told. Asked in ANSI, such a subclasser hands the buffer over
// as it filled it, in the user's code page.
std::string AnsiWindowText(HWND Wnd, size_t Length) {
  // Two bytes for each character plus the closing zero: a length of 10 gives 21 bytes, enough for
  // a double-byte code page.
  std::string Text(Length * 2 + 1, '\0');
  SendMessageA(Wnd, WM_GETTEXT, Text.size(), reinterpret_cast<LPARAM>(Text.data()));
  Text.resize(std::char_traits<char>::length(Text.c_str()));
  if (Text.empty()) return Text;
  // One wide unit for each byte is enough room, as a character never takes more UTF-16 units than
  // it had bytes.
  std::wstring Wide(Text.size(), L'\0');
  const int Count = MultiByteToWideChar(CP_ACP, 0, Text.data(), static_cast<int>(Text.size()), Wide.data(),
                                        static_cast<int>(Wide.size()));
  Wide.resize(static_cast<size_t>(std::max(Count, 0)));
  return WideToUtf8(Wide);
}

}  // namespace

// The procedure of every window class the class library registers. It runs
// only for the first message of a new window: it binds the window to the
// control being created and subclasses it with the control's own procedure.
LRESULT CALLBACK InitWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWinControl* Control = GCreationControl;
  if (!Control) return DefWindowProcW(Wnd, Msg, WParam, LParam);
  // Cleared before the control sees its first message, so that a window created while handling it
  // is not bound to this control as well.
  GCreationControl = nullptr;
  Control->AttachHandle(Wnd);
  // The system has already picked this procedure for the current message, so it is passed on by
  // hand; later ones go straight to the control's own procedure.
  return CallWindowProcW(Control->FObjectInstance, Wnd, Msg, WParam, LParam);
}

// ---------------------------------------------------------------------------
// TControl

const TClassInfo& TControl::StaticClassInfo() {
  // Constraints and Font have no setter: the control owns both objects for its whole life, and
  // they are changed in place.
  static const TClassInfo Info = TClassBuilder<TControl>("TControl", TComponent::StaticClassInfo())
                                     .Property("Left", &TControl::StreamedLeft, &TControl::SetLeft)
                                     .Property("Top", &TControl::StreamedTop, &TControl::SetTop)
                                     .Property("Width", &TControl::Width, &TControl::SetWidth)
                                     .Stored(&TControl::SizeStored)
                                     .Property("Height", &TControl::Height, &TControl::SetHeight)
                                     .Stored(&TControl::SizeStored)
                                     .Property("Align", &TControl::Align, &TControl::SetAlign)
                                     .Default(TControlDefaults::Align)
                                     .Property("Anchors", &TControl::Anchors, &TControl::SetAnchors)
                                     .Default(TControlDefaults::Anchors)
                                     .Property("Color", &TControl::Color, &TControl::SetColor)
                                     .Idents(ColorIdents())
                                     .Stored(&TControl::ColorStored)
                                     .Property("Constraints", &TControl::Constraints, nullptr)
                                     .Property("Font", &TControl::Font, nullptr)
                                     .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled)
                                     .Default(TControlDefaults::Enabled)
                                     .Property("Visible", &TControl::Visible, &TControl::SetVisible)
                                     .Stored(&TControl::VisibleStored)
                                     .Property("OnResize", &TControl::GetOnResize, &TControl::SetOnResize);
  return Info;
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints(std::make_unique<TSizeConstraints>(this)), FFont(std::make_unique<TFont>()) {
  // Both callbacks capture this, which holds because the control owns the two objects and they go
  // with it.
  FConstraints->SetOnChange([this](TObject*) { ConstraintsChanged(); });
  FFont->SetOnChange([this](TObject*) { FontChanged(); });
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  ColorChanged();
}

void TControl::FontChanged() { Invalidate(); }

TControl::~TControl() {
  // FParent is null here if BeforeDestruction has run, as RemoveControl clears it; this serves a
  // control destroyed without that step.
  if (FParent) FParent->RemoveControl(this);
}

void TControl::BeforeDestruction() {
  inherited::BeforeDestruction();
  // Done while the object is still whole: RemoveControl uses dynamic_cast to find a windowed
  // control, and in TControl's destructor that cast would no longer succeed.
  if (FParent) FParent->RemoveControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  // A null Value, or one that is no windowed control, leaves the parent as it is, since the cast
  // gives null for both.
  if (auto* WinControl = dynamic_cast<TWinControl*>(Value)) SetParent(WinControl);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // Walks up from the new parent. If this control were among its ancestors, the link would close a
  // loop and walks such as ContainsControl would never end. The checks come before the removal, so
  // a refused parent leaves the control where it was.
  for (TWinControl* P = AParent; P; P = P->Parent())
    if (P == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // The floor of zero comes after the constraints, so a constrained width of -5 becomes 0.
  AWidth = std::max(FConstraints->ConstrainWidth(AWidth), 0);
  AHeight = std::max(FConstraints->ConstrainHeight(AHeight), 0);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // Called before and after the change because Invalidate works from the fields: first the old
  // rectangle is marked for repainting, then the new one.
  Invalidate();
  UpdateBoundsFields(ALeft, ATop, AWidth, AHeight);
  Invalidate();
}

// Records bounds without moving a window; TWinControl also calls it with what its window reports.
// A new position or size asks the parent for a layout, and only a new size leads to Resize.
void TControl::UpdateBoundsFields(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  bool Resized = AWidth != FWidth || AHeight != FHeight;
  // One move can be reported by several messages (WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE); repeats
  // with equal bounds end here without another layout or OnResize.
  if (!Resized && ALeft == FLeft && ATop == FTop) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  RequestAlign();
  if (Resized) Resize();
}

void TControl::Resize() {
  // While a description is read, Width and Height arrive one after the other, so the event would
  // see half-set sizes.
  if (!ComponentState().Contains(csLoading)) FOnResize(this);
}

void TControl::RequestAlign() {
  // An alNone control takes no room from its siblings, so moving it needs no new layout.
  if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::ConstraintsChanged() {
  int32_t W = FConstraints->ConstrainWidth(FWidth);
  int32_t H = FConstraints->ConstrainHeight(FHeight);
  // A width of 300 under a new maximum of 200 goes through SetBounds as 200; bounds that already
  // fit are left alone.
  if (W != FWidth || H != FHeight) SetBounds(FLeft, FTop, W, H);
}

TRect TControl::GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// The difference between outer and client width is the frame, which is added to the wanted value:
// outer 200 with client 184 and a Value of 300 gives a width of 316.
void TControl::SetClientWidth(int32_t Value) { SetWidth(CheckedAdd(FWidth - GetClientRect().Right, Value)); }

void TControl::SetClientHeight(int32_t Value) { SetHeight(CheckedAdd(FHeight - GetClientRect().Bottom, Value)); }

TPoint TControl::ClientOrigin() {
  if (!FParent) throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
  // A control without a window counts from its parent's client area. Asking can create the
  // parent's window, as TWinControl::ClientOrigin goes through Handle.
  TPoint Origin = FParent->ClientOrigin();
  return Point(Origin.X + FLeft, Origin.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint P) {
  TPoint Origin = ClientOrigin();
  return Point(P.X + Origin.X, P.Y + Origin.Y);
}

TPoint TControl::ScreenToClient(TPoint P) {
  TPoint Origin = ClientOrigin();
  return Point(P.X - Origin.X, P.Y - Origin.Y);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  TAlign Old = FAlign;
  FAlign = Value;
  if (FParent && (Old != alNone || Value != alNone)) FParent->Realign();
}

// Nothing moves now: AlignControls reads the anchors when the parent's client size next changes.
void TControl::SetAnchors(TAnchors Value) { FAnchors = Value; }

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  // Needed both ways: a hidden control's place must show what lies beneath it, and a shown one
  // must be drawn.
  Invalidate();
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
  Invalidate();
}

std::string TControl::GetText() const { return FText; }

void TControl::SetText(const std::string& Value) {
  if (FText == Value) return;
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
  Invalidate();
}

// Calls WndProc directly instead of sending to a window, so it also works for controls without a
// handle. The answer is what the handlers leave in Result, 0 if none sets it.
intptr_t TControl::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  TMessage Message{Msg, WParam, LParam, 0};
  WndProc(Message);
  return Message.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

void TControl::Dispatch(TMessage& Message) { inherited::Dispatch(Message); }

void TControl::Invalidate() {
  if (!FParent || !FParent->HandleAllocated()) return;
  RECT R{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
  // The control draws on the parent's surface, so the parent's background is erased under it first
  // (TRUE).
  InvalidateRect(FParent->FHandle, &R, TRUE);
}

void TControl::Update() {
  if (FParent && FParent->HandleAllocated()) UpdateWindow(FParent->FHandle);
}

void TControl::Loaded() { inherited::Loaded(); }

// Only a hidden control needs the property written.
bool TControl::VisibleStored() const { return !FVisible; }

// ---------------------------------------------------------------------------
// TWinControl

const TClassInfo& TWinControl::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TWinControl>("TWinControl", TControl::StaticClassInfo());
  return Info;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  // A window procedure gets no object pointer, so each control has a callable entry of its own
  // that leads to its MainWndProc. It must outlive the window.
  FObjectInstance = MakeObjectInstance([this](TMessage& Message) { MainWndProc(Message); });
}

TWinControl::~TWinControl() {
  // Repeats the steps of BeforeDestruction for an object destroyed without it; otherwise the
  // window and the children are already gone. The object instance is freed last because
  // DestroyHandle still brings messages through it.
  Destroying();
  DestroyHandle();
  while (!FControls.empty()) TObject::Free(FControls.back());
  if (FParent) FParent->RemoveControl(this);
  FreeObjectInstance(FObjectInstance);
}

void TWinControl::BeforeDestruction() {
  // The loop at the end stops because each freed child takes itself off FControls through
  // RemoveControl.
  inherited::BeforeDestruction();
  // The window goes while the whole object is still there, so its last
  // messages reach the most derived class.
  DestroyHandle();
  // A parent frees its children, whoever owns them.
  while (!FControls.empty()) TObject::Free(FControls.back());
}

// Finds only windows bound by AttachHandle; null or a foreign window gives null.
TWinControl* TWinControl::FindControl(HWND Wnd) {
  if (!Wnd) return nullptr;
  auto& Map = ControlsByWindow();
  auto It = Map.find(Wnd);
  return It == Map.end() ? nullptr : It->second;
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) throw EListError(ListIndexError(Index));
  return FControls[static_cast<size_t>(Index)];
}

// A control contains itself by this test, and null is contained by nothing.
bool TWinControl::ContainsControl(const TControl* Control) const {
  for (const TControl* C = Control; C; C = C->FParent)
    if (C == this) return true;
  return false;
}

void TWinControl::InsertControl(TControl* Control) {
  FControls.push_back(Control);
  // The link is set before the child's window is made, because CreateParams takes the parent
  // window from FParent.
  Control->FParent = this;
  auto* WinControl = dynamic_cast<TWinControl*>(Control);
  if (WinControl) {
    if (WinControl->HandleAllocated()) {
      // Moving an existing window between parents: a new window with the
      // new parent is the clean way (styles depend on the parent).
      WinControl->DestroyHandle();
    }
    // Without a parent window, or while the parent is loading, the child's window waits until
    // CreateHandleChildren or the first use of Handle.
    if (HandleAllocated() && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDestroying))
      WinControl->HandleNeeded();
  } else {
    Control->Invalidate();
  }
  if (Control->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* Control) {
  // From the back: a parent frees its children last first, and so does a
  // failed read, which would otherwise search the whole list for each.
  auto It = std::find(FControls.rbegin(), FControls.rend(), Control);
  if (It == FControls.rend()) return;
  // Comes before FParent is cleared: a control without a window needs the parent's window to mark
  // its area.
  Control->Invalidate();
  // Turns the reverse iterator into the forward one for the same element. For a control at index
  // 2, base() alone would point at index 3.
  FControls.erase(std::next(It).base());
  Control->FParent = nullptr;
  if (auto* WinControl = dynamic_cast<TWinControl*>(Control)) WinControl->DestroyHandle();
  if (Control->FAlign != alNone) Realign();
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  // Creating the parent's window also creates those of its children, so the call above may already
  // have given this control its handle. Without the second test it would get two windows.
  if (!FHandle) CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Caption = FText;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FVisible) Params.Style |= WS_VISIBLE;
  if (!FEnabled) Params.Style |= WS_DISABLED;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // Handle creates the parent's window when there is none yet.
  if (FParent) Params.WndParent = FParent->Handle();
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // Not the procedure the class is registered with: CreateWnd keeps this one in FDefWndProc, where
  // messages the control does not handle end up, and registers InitWndProc instead.
  Params.WindowClass.lpfnWndProc = DefWindowProcW;
  Params.WindowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  Params.WindowClass.hInstance = GetModuleHandleW(nullptr);
  Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  TCreateParams Params;
  CreateParams(Params);
  // The system would refuse a child window without a parent; this check gives an error that names
  // the control.
  if ((Params.Style & WS_CHILD) && !Params.WndParent)
    throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
  FDefWndProc = Params.WindowClass.lpfnWndProc;
  HINSTANCE Instance = Params.WindowClass.hInstance;
  const std::wstring ClassName = Utf8ToWide(Params.WinClassName);
  WNDCLASSW Existing{};
  bool Registered = GetClassInfoW(Instance, ClassName.c_str(), &Existing) != 0;
  // Windows of a class with another procedure would not reach InitWndProc, so the class is
  // registered anew.
  if (Registered && Existing.lpfnWndProc != InitWndProc) {
    UnregisterClassW(ClassName.c_str(), Instance);
    Registered = false;
  }
  if (!Registered) {
    WNDCLASSW Class = Params.WindowClass;
    Class.lpfnWndProc = InitWndProc;
    Class.lpszClassName = ClassName.c_str();
    if (!RegisterClassW(&Class)) throw EOutOfResources("Error creating window class");
  }
  CreateWindowHandle(Params);
  if (!FHandle) throw EOutOfResources("Error creating window");
  // The system may have chosen other bounds than those asked for, so the fields take over the real
  // ones.
  UpdateBounds();
  SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->GetHandle()), 0);
  // The children need this window as their parent, and the layout comes last so that it moves
  // windows that exist.
  CreateHandleChildren();
  Realign();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  GCreationControl = this;
  HWND Wnd = CreateWindowExW(Params.ExStyle, Utf8ToWide(Params.WinClassName).c_str(),
                             Utf8ToWide(Params.Caption).c_str(), Params.Style, Params.X, Params.Y, Params.Width,
                             Params.Height, Params.WndParent, nullptr, Params.WindowClass.hInstance, Params.Param);
  // If creation failed before the first message, InitWndProc has not cleared the pointer, and the
  // next new window would be bound to this control.
  GCreationControl = nullptr;
  // A window whose class does not use InitWndProc is still unbound at this point.
  if (Wnd && !FHandle) AttachHandle(Wnd);
}

// Names the control InitWndProc binds to the next new window. ClearCreationControl has to follow,
// or a failed creation leaves the pointer to an unrelated window.
void TWinControl::SetCreationControl() { GCreationControl = this; }

void TWinControl::ClearCreationControl() { GCreationControl = nullptr; }

// The handle and the map entry are set before the procedure is switched, as messages reach the
// control from then on. The count made here is given back once, in WM_NCDESTROY or in
// DestroyWindowHandle.
void TWinControl::AttachHandle(HWND Wnd) {
  FHandle = Wnd;
  ControlsByWindow()[Wnd] = this;
  THandleCounter::Created(THandleKind::Window);
  SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FObjectInstance));
}

void TWinControl::CreateHandleChildren() {
  // Copy: creating a window may make a child re-parent itself.
  std::vector<TControl*> Children = FControls;
  for (TControl* C : Children)
    if (auto* W = dynamic_cast<TWinControl*>(C)) W->HandleNeeded();
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // The window holds the current text; it is saved while the window can still be asked, and
  // CreateParams gives it to the next one as its caption.
  FText = GetText();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  if (!FHandle) return;
  TFlagScope Guard(FDestroyingHandle);
  // WM_NCDESTROY clears FHandle during DestroyWindow. The copy lets the test below see whether
  // that happened, so the count is not released twice.
  HWND Wnd = FHandle;
  DestroyWindow(Wnd);
  // Normally WM_NCDESTROY has unbound the window by now; a window that was
  // already gone (or whose last message someone swallowed) is unbound here.
  if (FHandle == Wnd) {
    ControlsByWindow().erase(Wnd);
    THandleCounter::Released(THandleKind::Window);
    FHandle = nullptr;
  }
}

// Applies settings that only CreateParams can express. The children's windows go too and come back
// through CreateHandleChildren, with their text kept in FText. Without a window there is nothing
// to do, as the next one is created with the current settings.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  TFlagScope Guard(FRecreating);
  DestroyHandle();
  HandleNeeded();
}

void TWinControl::MainWndProc(TMessage& Message) {
  // An exception must not travel through the system's frames that called the window procedure, so
  // it is reported here and the message answers with what Result holds by then.
  try {
    WndProc(Message);
  } catch (...) {
    ReportWindowProcException(this);
  }
}

void TWinControl::WndProc(TMessage& Message) { inherited::WndProc(Message); }

void TWinControl::DefWndProc(TMessage& Message) {
  // Perform also reaches this without a window; Result then stays as it was.
  if (!FHandle) return;
  WNDPROC Proc = FDefWndProc ? FDefWndProc : DefWindowProcW;
  Message.Result = CallWindowProcW(Proc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::DefaultHandler(TMessage& Message) { DefWndProc(Message); }

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: PaintHandler(Message); return;
    case WM_WINDOWPOSCHANGED:
      // The default procedure sends WM_SIZE and WM_MOVE from within this call, so those cases have
      // usually run before UpdateBounds is reached.
      DefaultHandler(Message);
      UpdateBounds();
      return;
    case WM_SIZE:
      // The fields are brought up to date first, so an OnResize fired from here runs before
      // Realign places the children.
      UpdateBounds();
      DefaultHandler(Message);
      Realign();
      return;
    case WM_MOVE:
      UpdateBounds();
      DefaultHandler(Message);
      return;
    case WM_GETMINMAXINFO: {
      DefaultHandler(Message);
      auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
      if (!Info) return;
      const TSizeConstraints* C = Constraints();
      // Zero stands for no limit and keeps the system's own value.
      if (C->MinWidth() > 0) Info->ptMinTrackSize.x = C->MinWidth();
      if (C->MinHeight() > 0) Info->ptMinTrackSize.y = C->MinHeight();
      if (C->MaxWidth() > 0) Info->ptMaxTrackSize.x = C->MaxWidth();
      if (C->MaxHeight() > 0) Info->ptMaxTrackSize.y = C->MaxHeight();
      return;
    }
    case WM_ERASEBKGND: {
      auto DC = reinterpret_cast<HDC>(Message.WParam);
      if (!DC || Color() == clNone) {
        DefaultHandler(Message);
        return;
      }
      RECT R;
      ::GetClientRect(FHandle, &R);
      // A system colour is looked up at each erase, so a changed colour scheme shows at the next
      // repaint.
      TBrushHandle Brush(CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color()))));
      FillRect(DC, &R, Brush.Get());
      // Nonzero tells the system that the background has been erased.
      Message.Result = 1;
      return;
    }
    case WM_MOUSEMOVE:
      TrackMouse();
      DefaultHandler(Message);
      return;
    case WM_MOUSELEAVE:
      MouseLeft();
      DefaultHandler(Message);
      return;
    case WM_DESTROY:
      // Children's windows go with the parent's: keep their text.
      if (FHandle) FText = GetText();
      DefaultHandler(Message);
      return;
    case WM_SYSCOMMAND:
      // Alt with a letter while a control has the keyboard: its default
      // would look for a menu of the system's on the top-level window and
      // never tell the form. The form hears it as if it had the keyboard
      // itself, and its default does what the control's would have done.
      if ((Message.WParam & 0xFFF0) == SC_KEYMENU && FParent) {
        // The mask above drops the low four bits, which the system uses itself: 0xF102 becomes
        // 0xF100, SC_KEYMENU. A control without a parent does not come here, so the top-level
        // window does not forward the message to itself.
        TWinControl* Form = FParent;
        while (Form->Parent()) Form = Form->Parent();
        if (Form->HandleAllocated()) {
          Message.Result = SendMessageA(Form->Handle(), WM_SYSCOMMAND, Message.WParam, Message.LParam);
          return;
        }
      }
      inherited::Dispatch(Message);
      return;
    case WM_NCDESTROY: {
      // Must come before FHandle is cleared, as DefWndProc does nothing without a handle. This is
      // the last message a window gets.
      DefaultHandler(Message);
      if (FHandle) {
        ControlsByWindow().erase(FHandle);
        THandleCounter::Released(THandleKind::Window);
        FHandle = nullptr;
      }
      // A new window for this control starts untracked.
      FMouseTracked = false;
      return;
    }
    default: inherited::Dispatch(Message);
  }
}

void TWinControl::TrackMouse() {
  if (FMouseTracked || !FHandle) return;
  // The system tracks one window at a time: the window under the mouse,
  // which is the one receiving its moves. Moving on to a child window or a
  // sibling ends the tracking here with a WM_MOUSELEAVE.
  TRACKMOUSEEVENT Track{};
  Track.cbSize = sizeof Track;
  Track.dwFlags = TME_LEAVE;
  Track.hwndTrack = FHandle;
  // A refused request leaves the flag clear, so the next mouse move tries again.
  if (!::TrackMouseEvent(&Track)) return;
  // Set before the announcement, so that a move arriving while it is handled does not report the
  // mouse entering twice.
  FMouseTracked = true;
  Perform(CM_MOUSEENTER, 0, 0);
}

void TWinControl::MouseLeft() {
  // A leave that was already reported (or left over from a window that no
  // longer tracks) is not announced twice.
  if (!FMouseTracked) return;
  FMouseTracked = false;
  Perform(CM_MOUSELEAVE, 0, 0);
}

void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT R;
  // A minimized window would report its iconic place; the normal position is what it returns to.
  if (IsIconic(FHandle)) {
    WINDOWPLACEMENT Placement{};
    Placement.length = sizeof Placement;
    GetWindowPlacement(FHandle, &Placement);
    R = Placement.rcNormalPosition;
  } else {
    GetWindowRect(FHandle, &R);
    // GetWindowRect answers in screen coordinates, but a child's bounds count from its parent's
    // client area. With that area at 100,50 on the screen, a left edge of 130 becomes 30. The
    // rectangle is mapped as two points in one call.
    if (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD)
      MapWindowPoints(nullptr, GetParent(FHandle), reinterpret_cast<POINT*>(&R), 2);
  }
  UpdateBoundsFields(R.left, R.top, R.right - R.left, R.bottom - R.top);
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(Constraints()->ConstrainWidth(AWidth), 0);
  AHeight = std::max(Constraints()->ConstrainHeight(AHeight), 0);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // Without a window, or with a minimized one, only the fields change.
  if (FHandle && !IsIconic(FHandle)) {
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // The window may have refused or a hook may have swallowed the
    // notification: the window is the truth.
    UpdateBounds();
    return;
  }
  bool Resized = AWidth != FWidth || AHeight != FHeight;
  UpdateBoundsFields(ALeft, ATop, AWidth, AHeight);
  // No WM_SIZE comes on this path, so the children are laid out here.
  if (Resized) Realign();
}

TRect TWinControl::GetClientRect() const {
  // Without a window there is no frame to subtract, so the outer size serves as the client size.
  if (!FHandle) return inherited::GetClientRect();
  RECT R;
  ::GetClientRect(FHandle, &R);
  return FromRECT(R);
}

TPoint TWinControl::ClientOrigin() {
  POINT P{0, 0};
  ::ClientToScreen(Handle(), &P);
  return Point(P.x, P.y);
}

void TWinControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  // While loading only the field changes; CreateParams turns it into WS_VISIBLE when the window is
  // made.
  if (ComponentState().Contains(csLoading)) return;
  ShowingChanged();
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  if (FParent && Align() != alNone) FParent->Realign();
}

void TWinControl::ShowingChanged() {
  if (FHandle) {
    SetWindowPos(
        FHandle, nullptr, 0, 0, 0, 0,
        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (FVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  } else if (FVisible && FParent && FParent->HandleAllocated()) {
    // A control shown for the first time under a parent that has its window gets its own now,
    // created visible.
    HandleNeeded();
  }
}

// IsWindowVisible also asks the ancestors, so a control with Visible set is not showing inside a
// hidden parent.
bool TWinControl::Showing() const { return FHandle && IsWindowVisible(FHandle); }

void TWinControl::SetEnabled(bool Value) {
  if (Enabled() == Value) return;
  FEnabled = Value;
  if (FHandle) EnableWindow(FHandle, Value);
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

std::string TWinControl::GetText() const {
  if (!FHandle) return FText;
  // The length comes from WM_GETTEXTLENGTH and the text ends at its zero:
  // a subclasser may fill the buffer of WM_GETTEXT and still answer 0.
  auto Length = SendMessageW(FHandle, WM_GETTEXTLENGTH, 0, 0);
  if (Length <= 0) return std::string();
  std::wstring Text(static_cast<size_t>(Length) + 1, L'\0');
  SendMessageW(FHandle, WM_GETTEXT, Text.size(), reinterpret_cast<LPARAM>(Text.data()));
  Text.resize(std::char_traits<wchar_t>::length(Text.c_str()));
  // The window reported a length but the wide buffer came back empty, so the text is asked for
  // once more in ANSI.
  if (Text.empty()) return AnsiWindowText(FHandle, static_cast<size_t>(Length));
  return WideToUtf8(Text);
}

void TWinControl::SetText(const std::string& Value) {
  // Compared with the window's own text, as FText may be out of date while a window exists.
  if (GetText() == Value) return;
  FText = Value;
  if (FHandle) SetWindowTextW(FHandle, Utf8ToWide(Value).c_str());
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TWinControl::Invalidate() {
  if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

// Called by PaintHandler before the graphic children are drawn; there is nothing to draw at this
// level.
void TWinControl::PaintWindow(HDC DC) {}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto Start = FControls.begin();
  if (First) {
    // Painting starts at First and goes on to the children after it, which lie above it. A First
    // that is not a child paints nothing.
    Start = std::find(FControls.begin(), FControls.end(), First);
    if (Start == FControls.end()) return;
  }
  for (auto It = Start; It != FControls.end(); ++It) {
    TControl* C = *It;
    // Windowed children are left out because they get a WM_PAINT of their own.
    if (dynamic_cast<TWinControl*>(C) || !C->Visible() || C->Width() <= 0 || C->Height() <= 0) continue;
    RECT Clip{C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height()};
    RECT Box;
    // Skips a child outside the area being painted; if the clip box cannot be had, the child is
    // painted anyway.
    if (GetClipBox(DC, &Box) != ERROR && !IntersectRect(&Box, &Box, &Clip)) continue;
    TSaveDC Saved(DC);
    POINT Origin;
    GetViewportOrgEx(DC, &Origin);
    // Lets the child draw with its own corner as 0,0: an origin of 10,10 and a child at 30,5 give
    // 40,15. The saved state undoes the shift and the clipping before the next child.
    SetViewportOrgEx(DC, Origin.x + C->Left(), Origin.y + C->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, C->Width(), C->Height());
    C->Perform(WM_PAINT, reinterpret_cast<uintptr_t>(DC), 0);
  }
}

void TWinControl::PaintHandler(TMessage& Message) {
  auto Paint = [this](HDC DC) {
    {
      // The inner scope brings the clip region back before PaintControls; otherwise the children
      // would be shut out of their own areas.
      TSaveDC Saved(DC);
      // The window's own painting does not draw over its graphic children.
      for (TControl* C : FControls)
        if (!dynamic_cast<TWinControl*>(C) && C->Visible())
          ExcludeClipRect(DC, C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height());
      PaintWindow(DC);
    }
    PaintControls(DC, nullptr);
  };
  // PaintTo passes its DC in WParam, and then the window's own paint DC is not used.
  if (Message.WParam) {
    Paint(reinterpret_cast<HDC>(Message.WParam));
  } else if (FHandle) {
    TPaintDC DC(FHandle);
    Paint(DC.Get());
  }
  Message.Result = 0;
}

void TWinControl::PaintTo(HDC DC, int32_t X, int32_t Y) {
  HWND Wnd = Handle();
  TSaveDC Saved(DC);
  // The client area sits inside the frame: paint it where it shows.
  RECT Window;
  GetWindowRect(Wnd, &Window);
  POINT ClientTopLeft{0, 0};
  ::ClientToScreen(Wnd, &ClientTopLeft);
  // With X 0, a window at 100 and its client area at 108 on the screen, CX is 8, the width of the
  // left frame. The frame itself is not drawn.
  int32_t CX = X + ClientTopLeft.x - Window.left;
  int32_t CY = Y + ClientTopLeft.y - Window.top;
  POINT Origin;
  GetViewportOrgEx(DC, &Origin);
  SetViewportOrgEx(DC, Origin.x + CX, Origin.y + CY, nullptr);
  RECT Client;
  ::GetClientRect(Wnd, &Client);
  IntersectClipRect(DC, 0, 0, Client.right, Client.bottom);
  // Erasing and painting are asked for in the order the system uses, both on the caller's DC.
  Perform(WM_ERASEBKGND, reinterpret_cast<uintptr_t>(DC), 0);
  Perform(WM_PAINT, reinterpret_cast<uintptr_t>(DC), 0);
  // Each child adds its offset to the DC's origin itself, so the shift is taken back first. The
  // clipping stays, which cuts the children to this client area.
  SetViewportOrgEx(DC, Origin.x, Origin.y, nullptr);
  for (TControl* C : FControls) {
    auto* W = dynamic_cast<TWinControl*>(C);
    if (W && W->Visible() && W->HandleAllocated()) W->PaintTo(DC, CX + W->Left(), CY + W->Top());
  }
}

void TWinControl::FontChanged() {
  if (FHandle) SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->GetHandle()), TRUE);
  Invalidate();
}

void TWinControl::BringToFront() {
  // Changes only the order of the windows; FControls keeps its own.
  if (FHandle) SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SetFocus() { ::SetFocus(Handle()); }

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

TRect TWinControl::GetAlignRect() { return GetClientRect(); }

void TWinControl::Realign() {
  // Moving an aligned child calls RequestAlign, which leads back here; the level ends that
  // recursion. It is lowered on an exception too, or this control would never be laid out again.
  if (FAlignLevel > 0 || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  ++FAlignLevel;
  try {
    TRect R = GetAlignRect();
    AlignControls(nullptr, R);
  } catch (...) {
    --FAlignLevel;
    throw;
  }
  --FAlignLevel;
}

// Gives out the area in a fixed order: top, bottom, left, right, then client, each strip being cut
// from Rect. In a 200 by 100 area, a top bar 20 high and a left panel 50 wide leave the alClient
// child 150 by 80 at 50,20. Anchored children come last and work from the change in size instead.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  TRect Client = Rect;
  // Anchored children follow the parent's right and bottom edges by the
  // change of the client size since the last layout.
  int32_t DX = FLastAlignSize.cx ? (Client.Right - Client.Left) - FLastAlignSize.cx : 0;
  // A last size of zero gives no shift, as there is nothing to compare with: a change from 280 to
  // 300 gives 20, but from 0 to 300 gives 0.
  int32_t DY = FLastAlignSize.cy ? (Client.Bottom - Client.Top) - FLastAlignSize.cy : 0;
  bool HadSize = FLastAlignSize.cx != 0 || FLastAlignSize.cy != 0;
  FLastAlignSize = TSize{Client.Right - Client.Left, Client.Bottom - Client.Top};

  auto Collect = [this](TAlign Kind) {
    std::vector<TControl*> List;
    // Hidden children take no room, which is why SetVisible asks the parent for a new layout.
    for (TControl* C : FControls)
      if (C->FAlign == Kind && C->FVisible) List.push_back(C);
    return List;
  };
  auto Top = Collect(alTop);
  // The current positions decide the stacking order, and children at equal positions keep their
  // order in the list.
  std::stable_sort(Top.begin(), Top.end(), [](TControl* A, TControl* B) { return A->FTop < B->FTop; });
  for (TControl* C : Top) {
    C->SetBounds(Rect.Left, Rect.Top, Rect.Right - Rect.Left, C->FHeight);
    // Read after SetBounds, as constraints may have changed the height.
    Rect.Top += C->FHeight;
  }
  auto Bottom = Collect(alBottom);
  // The child with the lowest bottom edge comes first and gets the place at the parent's edge;
  // alRight works the same way with the right edge.
  std::stable_sort(Bottom.begin(), Bottom.end(),
                   [](TControl* A, TControl* B) { return A->FTop + A->FHeight > B->FTop + B->FHeight; });
  for (TControl* C : Bottom) {
    C->SetBounds(Rect.Left, Rect.Bottom - C->FHeight, Rect.Right - Rect.Left, C->FHeight);
    Rect.Bottom -= C->FHeight;
  }
  auto Left = Collect(alLeft);
  std::stable_sort(Left.begin(), Left.end(), [](TControl* A, TControl* B) { return A->FLeft < B->FLeft; });
  for (TControl* C : Left) {
    // Top and bottom strips can use up more than there is: 30 and 30 in a height of 50 leave -10,
    // which becomes 0.
    C->SetBounds(Rect.Left, Rect.Top, C->FWidth, std::max(Rect.Bottom - Rect.Top, 0));
    Rect.Left += C->FWidth;
  }
  auto Right = Collect(alRight);
  std::stable_sort(Right.begin(), Right.end(),
                   [](TControl* A, TControl* B) { return A->FLeft + A->FWidth > B->FLeft + B->FWidth; });
  for (TControl* C : Right) {
    C->SetBounds(Rect.Right - C->FWidth, Rect.Top, C->FWidth, std::max(Rect.Bottom - Rect.Top, 0));
    Rect.Right -= C->FWidth;
  }
  // Several alClient children all get the same rectangle and lie over each other.
  for (TControl* C : Collect(alClient))
    C->SetBounds(Rect.Left, Rect.Top, std::max(Rect.Right - Rect.Left, 0), std::max(Rect.Bottom - Rect.Top, 0));

  // The first layout only records the size, so anchored children keep the bounds they were given.
  if (!HadSize || (DX == 0 && DY == 0)) return;
  for (TControl* C : FControls) {
    // Visibility is not asked here: hidden anchored children follow along and are in place when
    // shown.
    if (C->FAlign != alNone) continue;
    TAnchors A = C->FAnchors;
    int32_t L = C->FLeft, T = C->FTop, W = C->FWidth, H = C->FHeight;
    // With DX 20, a child anchored left and right grows by 20, one anchored only right moves by
    // 20, and one without akRight stays. Bottom and top work the same way with DY.
    if (A.Contains(akRight)) {
      if (A.Contains(akLeft))
        W += DX;
      else
        L += DX;
    }
    if (A.Contains(akBottom)) {
      if (A.Contains(akTop))
        H += DY;
      else
        T += DY;
    }
    C->SetBounds(L, T, std::max(W, 0), std::max(H, 0));
  }
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // The controls come first and then what the root owns that has no parent,
  // so that reading the description back creates the controls before the
  // components that work on them. A control owned by another component is
  // written with that component, not here.
  for (TControl* C : FControls)
    if (C->Owner() == Root) Proc(C);
  inherited::GetChildren(Proc, Root);
}

void TWinControl::Loaded() {
  inherited::Loaded();
  // Realign returns at once while csLoading is set, so the layouts passed over during reading are
  // made up for here.
  Realign();
}

void RegisterControlClasses() { RegisterClasses({&TControl::StaticClassInfo(), &TWinControl::StaticClassInfo()}); }
