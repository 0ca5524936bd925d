/*
 * Turns a form description stored in the program's resources into a window, and runs that window
 * through showing, modal use, closing and destruction. AfterConstruction reads the description,
 * fires OnCreate and then shows the form; while a description is being read, the size setters just
 * record values, and Loaded applies them once the rest is known. Dispatch keeps the window state,
 * the DPI and the MDI links in step with what the system reports. A change of border or form style
 * on a live window makes the window again. An MDI frame caches its children in z-order and each
 * listed child points back at that frame, so both ends of the link must change together.
 */
#include "classlib/Forms.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/MessageParams.h"
#include "classlib/Screen.h"
#include "classlib/TypInfo.h"
#include "classlib/Utf8.h"
#include "graphics/QvDpiScale.h"
#include "classlib/Reader.h"

QV_ENUM_NAMES(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop");
QV_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
              "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter");
QV_ENUM_NAMES(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin");
QV_ENUM_NAMES(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp");
QV_ENUM_NAMES(TWindowState, "wsNormal", "wsMinimized", "wsMaximized");
QV_ENUM_NAMES(TTileMode, "tbHorizontal", "tbVertical");

// ClientWidth and ClientHeight are read through the Stored getters, so writing a form whose size
// the system chose gives back the designed size, not the one on screen.
const TClassInfo& TCustomForm::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TCustomForm>("TCustomForm", TWinControl::StaticClassInfo())
          .Property("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll)
          .Default(TFormDefaults::AutoScroll)
          .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
          .Default(TFormDefaults::BorderIcons)
          .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
          .Default(TFormDefaults::BorderStyle)
          .Property("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption)
          .Property("ClientHeight", &TCustomForm::StoredClientHeight, &TCustomForm::SetClientHeight)
          .Property("ClientWidth", &TCustomForm::StoredClientWidth, &TCustomForm::SetClientWidth)
          .Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle)
          .Default(TFormDefaults::FormStyle)
          .Property("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder)
          .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition)
          .Default(TFormDefaults::Position)
          .Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
          .Property("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight)
          .Property("TileMode", &TCustomForm::TileMode, &TCustomForm::SetTileMode)
          .Default(TFormDefaults::TileMode)
          .Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState)
          .Default(TFormDefaults::WindowState)
          .Property("OnActivate", &TCustomForm::GetOnActivate, &TCustomForm::SetOnActivate)
          .Property("OnClose", &TCustomForm::GetOnClose, &TCustomForm::SetOnClose)
          .Property("OnCloseQuery", &TCustomForm::GetOnCloseQuery, &TCustomForm::SetOnCloseQuery)
          .Property("OnCreate", &TCustomForm::GetOnCreate, &TCustomForm::SetOnCreate)
          .Property("OnDeactivate", &TCustomForm::GetOnDeactivate, &TCustomForm::SetOnDeactivate)
          .Property("OnDestroy", &TCustomForm::GetOnDestroy, &TCustomForm::SetOnDestroy)
          .Property("OnHide", &TCustomForm::GetOnHide, &TCustomForm::SetOnHide)
          .Property("OnPaint", &TCustomForm::GetOnPaint, &TCustomForm::SetOnPaint)
          .Property("OnShow", &TCustomForm::GetOnShow, &TCustomForm::SetOnShow);
  return Info;
}

const TClassInfo& TForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TForm>("TForm", TCustomForm::StaticClassInfo());
  return Info;
}

void RegisterFormClasses() { RegisterClasses({&TCustomForm::StaticClassInfo(), &TForm::StaticClassInfo()}); }

namespace {
// Runs while the program's static objects are initialised. The comma expression registers the
// control classes before the form classes built on them, then yields true as the value of the
// constant.
const bool GFormClassesRegistered = (RegisterControlClasses(), RegisterFormClasses(), true);

// What ShowModal hands to the enumeration through its LPARAM: the modal form's own window to leave
// out, and the windows found so far.
struct TWindowList {
  HWND Except;
  std::vector<HWND> Windows;
};

// Takes windows that are enabled now and leaves out those already disabled, so that ShowModal,
// which enables the collected ones again, does not wake a window somebody else had disabled. TRUE
// keeps the enumeration going.
BOOL CALLBACK CollectEnabledWindows(HWND Wnd, LPARAM Data) {
  auto* List = reinterpret_cast<TWindowList*>(Data);
  if (Wnd != List->Except && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd)) List->Windows.push_back(Wnd);
  return TRUE;
}
}  // namespace

// A form starts hidden, 320 by 240 with its frame included, and joins the Screen's list at once;
// the destructor takes it off again.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  FVisible = false;
  SetColor(clBtnFace);
  FWidth = 320;
  FHeight = 240;
  Screen->AddForm(this);
}

// FCreatedNew makes AfterConstruction skip the stored description, so a form class without a
// resource can be made this way without EResNotFound.
TCustomForm::TCustomForm(TComponent* AOwner, TCreateNewForm) : TCustomForm(AOwner) { FCreatedNew = true; }

// The window goes first, then both ends of the MDI links. A frame still listing this form, or
// children still pointing at it as their frame, would otherwise be left with pointers to freed
// memory.
TCustomForm::~TCustomForm() {
  DestroyHandle();
  MDIChildGone();
  ForgetMDIChildren();
  Screen->RemoveForm(this);
}

void TCustomForm::AfterConstruction() {
  inherited::AfterConstruction();
  {
    // While fsCreating is set, SetVisible just records its value and Loaded does not show the
    // form, so nothing appears before OnCreate has run.
    FFormState.Include(fsCreating);
    // Clears the flag when the block is left, also when reading the description throws.
    struct TClear {
      TFormState& State;
      ~TClear() { State.Exclude(fsCreating); }
    } Clear{FFormState};
    if (!FCreatedNew) ReadStoredDescription();
  }
  // An exception in OnCreate is reported and goes no further: the form stays constructed and is
  // still shown if it was meant to be.
  try {
    FOnCreate(this);
  } catch (...) {
    Application->HandleException(this);
  }
  if (FVisible) {
    // A stored Visible = True only recorded the wish while loading.
    FVisible = false;
    // With the flag cleared first, SetVisible sees a change and goes on to OnShow even where
    // making the window already put it on screen, as happens with an MDI child.
    SetVisible(true);
  }
}

// OnDestroy runs before the inherited step, while the form is still whole. An exception in it is
// reported here, so destruction carries on.
void TCustomForm::BeforeDestruction() {
  try {
    FOnDestroy(this);
  } catch (...) {
    Application->HandleException(this);
  }
  inherited::BeforeDestruction();
}

// Looks for an RCDATA resource named after the form's actual class in capitals: a class TMainForm
// reads TMAINFORM. Derived classes therefore each need a resource of their own name.
void TCustomForm::ReadStoredDescription() {
  std::string Name = ClassName();
  for (char& C : Name) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  // A null name means the executable of the process, so a form class living in a DLL has its
  // description looked up in the program, not in the DLL.
  HMODULE Module = GetModuleHandleW(nullptr);
  HRSRC Resource = FindResourceW(Module, Utf8ToWide(Name).c_str(), reinterpret_cast<LPCWSTR>(RT_RCDATA));
  if (!Resource) {
    // A bare form is made in code; every form class of its own has a description.
    if (&ClassInfo() == &TForm::StaticClassInfo() || &ClassInfo() == &TCustomForm::StaticClassInfo()) return;
    throw EResNotFound("Resource " + Name + " not found");
  }
  HGLOBAL Loaded = LoadResource(Module, Resource);
  const char* Data = Loaded ? static_cast<const char*>(LockResource(Loaded)) : nullptr;
  if (!Data) throw EResNotFound("Resource " + Name + " not found");
  // The view points straight into the loaded resource and takes its length from the resource size,
  // as the data need not end in a null character.
  std::string_view Text(Data, SizeofResource(Module, Resource));
  try {
    ReadComponentText(this, Text);
  } catch (const EReadError& E) {
    // The program learns which of its descriptions is wrong, not only where.
    if (!E.File().empty()) throw;
    throw EReadError(Name, E.Line(), E.Column(), E.Reason());
  }
}

// Two forms of one class under one owner read the same name from their description. While a form
// reads its own, a taken name gets a number: with MainForm and MainForm_1 present, the next
// becomes MainForm_2. At other times the name goes to the inherited setter unchanged.
void TCustomForm::SetName(const std::string& NewName) {
  std::string Name = NewName;
  bool ReadingOwnDescription = FFormState.Contains(fsCreating) && ComponentState().Contains(csReading);
  if (ReadingOwnDescription && Owner() && !Name.empty()) {
    // The number is added to the name as asked for, not to the previous try, so suffixes do not
    // pile up. A name this form already holds counts as free.
    for (int I = 1;; ++I) {
      TComponent* Existing = Owner()->FindComponent(Name);
      if (!Existing || Existing == this) break;
      Name = NewName + "_" + IntToStr(I);
    }
  }
  inherited::SetName(Name);
}

namespace {
// A control's place and font carried from one DPI to another, and those of
// every control inside it.
void RescaleControl(TControl& Control, int32_t From, int32_t To) {
  Control.SetBounds(QvRescaleDpi(Control.Left(), From, To), QvRescaleDpi(Control.Top(), From, To),
                    QvRescaleDpi(Control.Width(), From, To), QvRescaleDpi(Control.Height(), From, To));
  if (TFont* Font = Control.Font()) Font->SetHeight(QvRescaleDpi(Font->GetHeight(), From, To));
  if (auto* Parent = dynamic_cast<TWinControl*>(&Control))
    for (int I = 0; I < Parent->ControlCount(); ++I)
      if (TControl* Child = Parent->Controls(I)) RescaleControl(*Child, From, To);
}

// EnumChildWindows also visits the children of children, so one enumeration reaches windows at any
// depth and this callback need not descend itself.
BOOL CALLBACK TellChildDpi(HWND Child, LPARAM Dpi) {
  SendMessageW(Child, QvWMDpiChangedAfterParent, static_cast<WPARAM>(Dpi), 0);
  return TRUE;
}
}  // namespace

// Carries the form's font and its controls, but not the form's own bounds: those come from the
// rectangle in the DPI message, or from the client size of the description. A DPI of zero or less,
// or no change, leaves everything as it is.
void TCustomForm::RescaleControls(int32_t From, int32_t To) {
  if (From <= 0 || To <= 0 || From == To) return;
  if (TFont* Own = Font()) Own->SetHeight(QvRescaleDpi(Own->GetHeight(), From, To));
  for (int I = 0; I < ControlCount(); ++I)
    if (TControl* Child = Controls(I)) RescaleControl(*Child, From, To);
  // Sizes are now in pixels of the new DPI. A later rescale starts from this value, so leaving the
  // old one would scale the controls twice.
  FPixelsPerInch = To;
}

// Converts the client size read from the description before Loaded applies it. A client width of
// 400 designed at 96 DPI becomes 500 at 120. The pending and the design value change together, so
// a form written again states a size that fits its new PixelsPerInch.
void TCustomForm::RescaleDescription(int32_t ToDpi) {
  const int32_t From = FPixelsPerInch;
  if (From <= 0 || ToDpi <= 0 || From == ToDpi) return;
  // A negative pending size means the description gave none, so there is nothing to convert.
  if (FPendingClientWidth >= 0) FPendingClientWidth = FDesignClientWidth = QvRescaleDpi(FPendingClientWidth, From, ToDpi);
  if (FPendingClientHeight >= 0)
    FPendingClientHeight = FDesignClientHeight = QvRescaleDpi(FPendingClientHeight, From, ToDpi);
  FTextHeight = QvRescaleDpi(FTextHeight, From, ToDpi);
  RescaleControls(From, ToDpi);
}

void TCustomForm::WMDpiChanged(TMessage& Message) {
  // The window moved to a monitor of another scale (or the scale changed):
  // what is inside it is carried to the new DPI, so it looks the same there,
  // and MDI children go with their frame. The rectangle the system suggests
  // keeps the window where the user dragged it at its new size; its frame
  // is measured again even where the size stays.
  const int32_t From = FWindowDpi > 0 ? FWindowDpi : FPixelsPerInch;
  const int32_t To = LowWord(Message.WParam);
  // A message repeating the DPI the window already has must not scale the contents again; the
  // suggested rectangle below is applied all the same.
  if (To > 0 && To != From) {
    RescaleControls(From, To);
    FWindowDpi = To;
    if (FFormStyle == fsMDIForm)
      for (int I = 0; I < MDIChildCount(); ++I)
        if (TCustomForm* Child = MDIChildren(I)) {
          // The suggested rectangle speaks of the frame alone, so each MDI child has its own
          // bounds scaled here as well as its contents. Its recorded DPI is set too, as the
          // message is sent to top-level windows and not to it.
          Child->SetBounds(QvRescaleDpi(Child->Left(), From, To), QvRescaleDpi(Child->Top(), From, To),
                           QvRescaleDpi(Child->Width(), From, To), QvRescaleDpi(Child->Height(), From, To));
          Child->RescaleControls(From, To);
          Child->FWindowDpi = To;
        }
  }
  if (const auto* Suggested = reinterpret_cast<const RECT*>(Message.LParam))
    SetWindowPos(FHandle, nullptr, Suggested->left, Suggested->top, Suggested->right - Suggested->left,
                 Suggested->bottom - Suggested->top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Every window inside learns the new DPI, as the system tells them where
  // it can: a system or runtime that does not leaves them at the old one.
  EnumChildWindows(FHandle, TellChildDpi, static_cast<LPARAM>(To));
  Message.Result = 0;
}

void TCustomForm::Loaded() {
  inherited::Loaded();
  // A description made on a desktop of another scale: its sizes and fonts
  // are carried to this desktop's, so the form looks as designed rather
  // than shrunk, and writing it again stores the DPI its sizes are at.
  if (std::exchange(FPixelsPerInchRead, false)) RescaleDescription(SystemDpi());
  // Where the system picks the size, the client size read from the description is not applied; the
  // design copies keep it for StoredClientWidth and StoredClientHeight.
  bool SystemSize = FPosition == poDefault || FPosition == poDefaultSizeOnly;
  // The pending values are taken and reset to -1 in one step. Left in place, they would go on
  // hiding the real client size from the Stored getters.
  int32_t W = std::exchange(FPendingClientWidth, -1);
  int32_t H = std::exchange(FPendingClientHeight, -1);
  if (!SystemSize) {
    // The setters resize the form just when IsLoading is false, and would store the value as
    // pending again otherwise; hence inherited::Loaded comes first.
    if (W >= 0) SetClientWidth(W);
    if (H >= 0) SetClientHeight(H);
  }
  // A description read into a form that is already constructed shows it
  // now; during construction AfterConstruction does it.
  if (FVisible && !FFormState.Contains(fsCreating)) {
    FVisible = false;
    SetVisible(true);
  }
}

// What the frame adds to the client area. A live window is measured. Without one, the styles from
// CreateParams are tried on a client area of 100 by 100: if that grows to 116 by 139, the frame
// takes 16 by 39.
TSize TCustomForm::NonClientSize() const {
  if (FHandle) {
    RECT Window, Client;
    GetWindowRect(FHandle, &Window);
    ::GetClientRect(FHandle, &Client);
    // A client rectangle starts at 0,0, so its right and bottom are already its width and height.
    return TSize{(Window.right - Window.left) - Client.right, (Window.bottom - Window.top) - Client.bottom};
  }
  TCreateParams Params;
  const_cast<TCustomForm*>(this)->CreateParams(Params);
  RECT R{0, 0, 100, 100};
  AdjustWindowRectEx(&R, Params.Style, FALSE, Params.ExStyle);
  return TSize{(R.right - R.left) - 100, (R.bottom - R.top) - 100};
}

// Without a window the client area is worked out from the outer size: 320 by 240 with a frame of
// 16 by 39 gives 304 by 201. It never goes below zero, even when the form is smaller than its
// frame.
TRect TCustomForm::GetClientRect() const {
  if (FHandle) return inherited::GetClientRect();
  TSize Frame = NonClientSize();
  return Rect(0, 0, std::max(FWidth - Frame.cx, 0), std::max(FHeight - Frame.cy, 0));
}

namespace {
// poDefault leaves both place and size to the system, so it passes both of these tests.
bool SystemPlaced(TPosition P) { return P == poDefault || P == poDefaultPosOnly; }
bool SystemSized(TPosition P) { return P == poDefault || P == poDefaultSizeOnly; }
}  // namespace

// The width a description should state. A value not yet applied comes first, then the designed one
// if the system chose the size, else the real one. A form designed 400 wide that the system opened
// at 800 is still written as 400.
int32_t TCustomForm::StoredClientWidth() const {
  if (FPendingClientWidth >= 0) return FPendingClientWidth;
  if (SystemSized(FPosition) && FDesignClientWidth >= 0) return FDesignClientWidth;
  return ClientWidth();
}

int32_t TCustomForm::StoredClientHeight() const {
  if (FPendingClientHeight >= 0) return FPendingClientHeight;
  if (SystemSized(FPosition) && FDesignClientHeight >= 0) return FDesignClientHeight;
  return ClientHeight();
}

// A place the system chose is not written back: the form reports the place its description gave.
// Without one read, the current place has to do.
int32_t TCustomForm::StreamedLeft() const { return SystemPlaced(FPosition) && FDesignPlaceRead ? FDesignLeft : FLeft; }

int32_t TCustomForm::StreamedTop() const { return SystemPlaced(FPosition) && FDesignPlaceRead ? FDesignTop : FTop; }

// Bounds set during loading are also kept as the design place, because the system may put the
// window elsewhere once it is made.
void TCustomForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (IsLoading()) {
    FDesignLeft = ALeft;
    FDesignTop = ATop;
    FDesignPlaceRead = true;
  }
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The outer width depends on the frame, and the border style may not have been read yet while
// loading. The value therefore waits for Loaded, which calls this again when the frame can be
// worked out.
void TCustomForm::SetClientWidth(int32_t Value) {
  if (IsLoading()) {
    FPendingClientWidth = FDesignClientWidth = Value;
    return;
  }
  SetWidth(CheckedAdd(NonClientSize().cx, Value));
}

void TCustomForm::SetClientHeight(int32_t Value) {
  if (IsLoading()) {
    FPendingClientHeight = FDesignClientHeight = Value;
    return;
  }
  SetHeight(CheckedAdd(NonClientSize().cy, Value));
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  FFormStyle = Value;
  // The lists name the forms of MDI child style among the windows.
  ForgetMDIChildren();
  // The frame that lists this form must drop its list as well, since membership depends on the
  // form style.
  if (FMDIListedIn) FMDIListedIn->ForgetMDIChildren();
  // A window can sit in a frame's client without being listed, for instance when its form had
  // another style until now. That frame is found through the window's parent.
  if (FHandle)
    if (TCustomForm* Frame = FrameOfClient(GetParent(FHandle))) Frame->ForgetMDIChildren();
  if (Value == fsMDIChild) FVisible = true;  // MDI children always show
  // Until the new window is made, FCreatedStyle still holds the old style, which
  // DestroyWindowHandle needs to take the old window down the right way.
  if (FHandle && !IsLoading()) RecreateWnd();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The frame is fixed by CreateParams when the window is made, so a live window is made again.
  // While loading, the value just waits to be used.
  if (FHandle && !IsLoading()) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  if (FHandle && !IsLoading()) RecreateWnd();
}

// Keeps the handle as well as sending it, because CreateWnd has to give the icon to each window
// made later.
void TCustomForm::SetIcon(HICON Value) {
  FIcon = Value;
  if (FHandle) SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FIcon));
}

// For a window not on screen the state is just remembered, and CMShowingChanged or CreateParams
// uses it later.
void TCustomForm::SetWindowState(TWindowState Value) {
  if (FWindowState == Value) return;
  FWindowState = Value;
  if (!FHandle || IsLoading() || !IsWindowVisible(FHandle)) return;
  // The MDI client keeps track of the maximised child, so maximising and restoring go through it.
  // Minimising works on the child window directly, below.
  if (FCreatedStyle == fsMDIChild && Value != wsMinimized) {
    HWND Client = GetParent(FHandle);
    SendMessageA(Client, Value == wsMaximized ? WM_MDIMAXIMIZE : WM_MDIRESTORE, reinterpret_cast<WPARAM>(FHandle), 0);
    return;
  }
  ShowWindow(FHandle, Value == wsMaximized ? SW_MAXIMIZE : Value == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

// Finds the frame a new MDI child goes into: the owner if it is an MDI frame, else the main form.
// Either must already have its client window, as that becomes the child's parent. Null makes
// CreateWindowHandle throw.
TCustomForm* TCustomForm::MDIParentForm() const {
  if (auto* OwnerForm = dynamic_cast<TCustomForm*>(Owner()))
    if (OwnerForm->FFormStyle == fsMDIForm && OwnerForm->FClientHandle) return OwnerForm;
  TCustomForm* Main = Application->MainForm();
  if (Main && Main != this && Main->FFormStyle == fsMDIForm && Main->FClientHandle) return Main;
  return nullptr;
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // The inherited styles describe a control inside a parent; a form is a window of its own and
  // must not be created visible, as SetVisible places it and fires OnShow first.
  Params.Style &= ~static_cast<DWORD>(WS_CHILD | WS_GROUP | WS_TABSTOP | WS_VISIBLE);
  Params.Style |= WS_CLIPCHILDREN;
  Params.WndParent = nullptr;
  // Forms other than MDI children are owned by the application's window, so they stay above it and
  // are hidden when it is minimised.
  if (FFormStyle != fsMDIChild && Application && Application->Handle()) Params.WndParent = Application->Handle();
  // An assignment, not an added flag: class styles set by the inherited call are dropped and
  // double clicks remain.
  Params.WindowClass.style = CS_DBLCLKS;

  TFormBorderStyle Border = FBorderStyle;
  // An MDI child without a border is given a sizeable one; FBorderStyle itself keeps the value
  // that was set.
  if (FFormStyle == fsMDIChild && Border == bsNone) Border = bsSizeable;
  switch (Border) {
    case bsNone: Params.Style |= WS_POPUP; break;
    case bsSingle:
    case bsToolWindow: Params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable:
    case bsSizeToolWin: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (Border == bsToolWindow || Border == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
  // The buttons in the caption need the system menu style to appear, so without biSystemMenu the
  // other icons are ignored. Dialogs and tool windows get no minimise or maximise box whatever the
  // set contains.
  if (Border != bsNone && FBorderIcons.Contains(biSystemMenu)) {
    Params.Style |= WS_SYSMENU;
    if (Border != bsDialog && Border != bsToolWindow && Border != bsSizeToolWin) {
      if (FBorderIcons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
      if (FBorderIcons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    }
    // Windows does not combine the help button with the minimise and maximise boxes. A dialog
    // never gets those boxes here, so its help icon counts even when the set names them.
    if (FBorderIcons.Contains(biHelp) &&
        (Border == bsDialog || !(FBorderIcons.Contains(biMinimize) || FBorderIcons.Contains(biMaximize))))
      Params.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  if (FFormStyle == fsMDIChild) {
    Params.ExStyle |= WS_EX_MDICHILD;
    Params.Style |= WS_CLIPSIBLINGS;
    if (FWindowState == wsMaximized) Params.Style |= WS_MAXIMIZE;
    if (FWindowState == wsMinimized) Params.Style |= WS_MINIMIZE;
  }

  // Place and size are left to the system independently of each other. NonClientSize also calls
  // this method without making a window, but uses just the styles, so these values do not disturb
  // its measuring.
  bool DefaultPos = FPosition == poDefault || FPosition == poDefaultPosOnly;
  bool DefaultSize = FPosition == poDefault || FPosition == poDefaultSizeOnly;
  if (DefaultPos) Params.X = Params.Y = static_cast<int>(CW_USEDEFAULT);
  if (DefaultSize) {
    Params.Width = static_cast<int>(CW_USEDEFAULT);
    Params.Height = static_cast<int>(CW_USEDEFAULT);
  }
}

void TCustomForm::CreateWnd() {
  // At the first showing fsVisible is not yet set, so the window is made hidden and SetVisible
  // shows it after placing it and firing OnShow. On a later re-creation the flag is set and the
  // window reappears here.
  inherited::CreateWnd();
  // A window made again for a form on screen shows like the one it replaces.
  if (FVisible && FFormState.Contains(fsVisible) && FCreatedStyle != fsMDIChild)
    ShowWindow(FHandle, FWindowState == wsMaximized   ? SW_SHOWMAXIMIZED
                        : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                      : SW_SHOWNORMAL);
  if (FIcon) SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FIcon));
}

void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
  // Remembers the style the window was really made with. FFormStyle can change before the window
  // is made again, so code that handles the existing window tests this field instead.
  FCreatedStyle = FFormStyle;
  if (FFormStyle == fsMDIChild) {
    TCustomForm* Frame = MDIParentForm();
    if (!Frame) throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
    FFormState.Include(fsCreatedMDIChild);
    HWND Wnd = nullptr;
    {
      // The creation control is cleared when the block is left, also if converting the strings
      // throws, so that a later window is not taken for this form.
      struct TReset {
        ~TReset() { TWinControl::ClearCreationControl(); }
      } Reset;
      SetCreationControl();
      Wnd = CreateMDIWindowW(Utf8ToWide(Params.WinClassName).c_str(), Utf8ToWide(Params.Caption).c_str(), Params.Style,
                             Params.X, Params.Y, Params.Width, Params.Height, Frame->FClientHandle,
                             Params.WindowClass.hInstance, reinterpret_cast<LPARAM>(Params.Param));
    }
    // Messages sent during creation may already have bound the window to this form; it is attached
    // here just when they have not.
    if (Wnd && !FHandle) AttachHandle(Wnd);
    MDIChildMoved();
    return;
  }
  inherited::CreateWindowHandle(Params);
  if (FFormStyle == fsMDIForm && FHandle) {
    // The frame gets a new, empty client window, so a list read from an earlier one no longer
    // holds.
    ForgetMDIChildren();
    CLIENTCREATESTRUCT Client{nullptr, 0xFF00};
    RECT R;
    ::GetClientRect(FHandle, &R);
    // No scroll-bar styles: the MDI client shows its bars itself once a
    // child reaches beyond it; created with them, an empty client shows two
    // idle bars.
    FClientHandle = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
        WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES, 0, 0,
        R.right, R.bottom, FHandle, nullptr, Params.WindowClass.hInstance, &Client);
  }
}

void TCustomForm::DestroyWindowHandle() {
  if (FHandle && FCreatedStyle == fsMDIChild) {
    // The MDI client keeps its own list of children and the active one.
    HWND Client = GetParent(FHandle);
    if (Client) SendMessageA(Client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(FHandle), 0);
  }
  // MDIChildGone is called after this even though WM_NCDESTROY calls it too: it returns at once
  // when the form is no longer listed. The client window goes with the frame, so its handle is
  // just forgotten.
  inherited::DestroyWindowHandle();
  MDIChildGone();
  FClientHandle = nullptr;
  ForgetMDIChildren();
}

void TCustomForm::DefWndProc(TMessage& Message) {
  if (!FHandle) return;
  switch (FCreatedStyle) {
    // An MDI child must end in this procedure, not the ordinary default one: it handles
    // activation, maximising and keyboard moves between children together with the client.
    case fsMDIChild: Message.Result = DefMDIChildProcW(FHandle, Message.Msg, Message.WParam, Message.LParam); return;
    case fsMDIForm:
      // The client window's place is AlignControls', after the aligned
      // controls: told of a size change, the frame procedure would first
      // stretch the client over the whole client area (over a top-aligned
      // menu bar) for AlignControls to move it back at once, painted twice.
      Message.Result = DefFrameProcW(FHandle, Message.Msg == WM_SIZE ? nullptr : FClientHandle, Message.Msg,
                                     Message.WParam, Message.LParam);
      return;
    default: inherited::DefWndProc(Message);
  }
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
  // The inherited call comes first because it reduces Rect to the space left over. With a 30 pixel
  // bar at the top, the client then starts at 30.
  inherited::AlignControls(AControl, Rect);
  // The MDI client takes what the aligned controls leave.
  if (FClientHandle)
    SetWindowPos(FClientHandle, HWND_BOTTOM, Rect.Left, Rect.Top, std::max(Rect.Right - Rect.Left, 0),
                 std::max(Rect.Bottom - Rect.Top, 0), SWP_NOACTIVATE);
}

void TCustomForm::PaintWindow(HDC DC) { FOnPaint(this); }

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // Does not reach the default procedure, which would destroy the window at once; Close asks
    // first and may hide, minimise or keep the form.
    case WM_CLOSE:
      Close();
      Message.Result = 0;
      return;
    case WM_SIZE:
      // The state is recorded before the inherited handling, so code run by it already sees the
      // new one. SIZE_RESTORED also comes with plain resizing; values not listed leave the state
      // alone.
      switch (Message.WParam) {
        case SIZE_MAXIMIZED: FWindowState = wsMaximized; break;
        case SIZE_MINIMIZED: FWindowState = wsMinimized; break;
        case SIZE_RESTORED: FWindowState = wsNormal; break;
      }
      inherited::Dispatch(Message);
      return;
    case WM_ACTIVATE:
      // The system's own handling, which moves the focus, comes before the event, so a handler
      // that sets the focus has the last word.
      DefaultHandler(Message);
      // The high word tells whether the window is minimised, so the low word alone is compared.
      if (LowWord(Message.WParam) != WA_INACTIVE) {
        FFormState.Include(fsActivated);
        FOnActivate(this);
      } else {
        FOnDeactivate(this);
      }
      return;
    case WM_MDIACTIVATE:
      DefaultHandler(Message);
      // A child gets this message on gaining and on losing activation: LPARAM names the window
      // becoming active, WPARAM the one giving way.
      if (FHandle && reinterpret_cast<HWND>(Message.LParam) == FHandle) {
        FFormState.Include(fsActivated);
        FOnActivate(this);
      } else if (FHandle && reinterpret_cast<HWND>(Message.WParam) == FHandle) {
        FOnDeactivate(this);
      }
      return;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off: 0xF022
      // counts as SC_MINIMIZE, 0xF020. Minimising the main form minimises the whole application.
      if ((Message.WParam & 0xFFF0) == SC_MINIMIZE && Application->MainForm() == this && FCreatedStyle != fsMDIChild) {
        Application->Minimize();
        Message.Result = 0;
        return;
      }
      inherited::Dispatch(Message);
      return;
    case QvWMDpiChanged: WMDpiChanged(Message); return;
    case WM_CREATE:
      // The DPI the window starts at is the base from which WMDpiChanged scales for the first
      // time.
      FWindowDpi = DpiOfWindow(FHandle);
      // The new window is in its parent's z-order from here on; an MDI
      // child's frame lists it before anything the creation runs asks.
      if (FFormStyle == fsMDIChild) MDIChildMoved();
      inherited::Dispatch(Message);
      return;
    case WM_WINDOWPOSCHANGED:
      if (FFormStyle == fsMDIChild || FMDIListedIn) {
        // A window given another parent lands on top of its new siblings,
        // but the only news of it is the hide and the show around the move,
        // which say nothing of the z-order: the parent itself tells.
        const bool ZOrderChanged = !(reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags & SWP_NOZORDER);
        // An unlisted form is compared with null, so one found inside a parent is looked at as
        // well, even when the z-order flag reports no change.
        if (ZOrderChanged || GetParent(FHandle) != (FMDIListedIn ? FMDIListedIn->FClientHandle : nullptr))
          MDIChildMoved();
      }
      inherited::Dispatch(Message);
      return;
    case WM_NCDESTROY:
      inherited::Dispatch(Message);
      // Unbound from its window now, as the frame's list must say.
      MDIChildGone();
      FClientHandle = nullptr;
      ForgetMDIChildren();
      return;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); return;
    default: inherited::Dispatch(Message);
  }
}

void TCustomForm::SetVisible(bool Value) {
  // Refused for an MDI child, except while loading or being destroyed, when the flag may be
  // cleared.
  if (!Value && FFormStyle == fsMDIChild && !IsLoading() && !ComponentState().Contains(csDestroying))
    throw EInvalidOperation("Cannot hide an MDI Child Form");
  bool Changed = FVisible != Value;
  FVisible = Value;
  // Here the wish is just recorded; AfterConstruction or Loaded calls again when the form is
  // ready.
  if (IsLoading() || FFormState.Contains(fsCreating)) return;
  if (Value) {
    HandleNeeded();
    // Showing a form already on screen does nothing more. If its window was hidden some other way,
    // the flag says visible but the test fails, and it is shown again.
    if (!Changed && IsWindowVisible(FHandle)) return;
    // Placed before OnShow, so bounds set by the handler stand, and before the window appears, so
    // it does not jump on screen.
    ApplyPosition();
    FOnShow(this);
    Perform(CM_SHOWINGCHANGED, 0, 0);
    FFormState.Include(fsVisible);
  } else {
    if (!Changed) return;
    // OnHide runs while the window is still on screen; the message after it does the hiding.
    FOnHide(this);
    if (FHandle) Perform(CM_SHOWINGCHANGED, 0, 0);
    FFormState.Exclude(fsVisible);
  }
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
}

void TCustomForm::CMShowingChanged(TMessage& Message) {
  Message.Result = 0;
  if (!FHandle) return;
  if (!FVisible) {
    ShowWindow(FHandle, SW_HIDE);
    return;
  }
  // Uses the remembered state, so a form set to maximised while hidden opens maximised.
  int Command = FWindowState == wsMaximized   ? SW_SHOWMAXIMIZED
                : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                              : SW_SHOWNORMAL;
  ShowWindow(FHandle, Command);
  // Showing does not activate a child window; an MDI child that appears
  // becomes the active one, as the ones the client window shows itself do.
  if (FCreatedStyle == fsMDIChild) BringToFront();
}

void TCustomForm::ApplyPosition() {
  // The position counts for the first showing alone. A form the user moved, then hid and showed
  // again, stays where it was left.
  if (FPositioned) return;
  FPositioned = true;
  if (FFormStyle == fsMDIChild) return;
  TCustomForm* Around = nullptr;
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter: break;
    case poMainFormCenter: Around = Application->MainForm(); break;
    case poOwnerFormCenter:
      Around = dynamic_cast<TCustomForm*>(Owner());
      if (!Around) Around = Application->MainForm();
      break;
    default: return;
  }
  // A main form set to centre on the main form would measure against itself; it is centred on the
  // screen instead.
  if (Around == this) Around = nullptr;
  if (Around) {
    // Half the difference in size goes on each side: a form 320 wide around one at 100 that is 800
    // wide gets 100 + 240 = 340. A form larger than the other sticks out equally on both sides.
    SetBounds(Around->Left() + (Around->Width() - FWidth) / 2, Around->Top() + (Around->Height() - FHeight) / 2, FWidth,
              FHeight);
  } else {
    SetBounds((Screen->Width() - FWidth) / 2, (Screen->Height() - FHeight) / 2, FWidth, FHeight);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::BringToFront() {
  if (!FHandle) return;
  if (FCreatedStyle == fsMDIChild) {
    SendMessageA(GetParent(FHandle), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FHandle), 0);
    return;
  }
  // No SWP_NOACTIVATE is given, so the window is activated as well as raised.
  SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A frame asks its MDI children before itself. The first refusal ends the round: neither the
// remaining children nor the frame's own OnCloseQuery are asked.
bool TCustomForm::CloseQuery() {
  if (FFormStyle == fsMDIForm) {
    for (int I = 0, N = MDIChildCount(); I < N; ++I)
      if (!MDIChildren(I)->CloseQuery()) return false;
  }
  bool CanClose = true;
  FOnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::DoClose(TCloseAction& Action) { FOnClose(this, Action); }

void TCustomForm::Close() {
  // A modal form is not closed here. The result ends the wait in ShowModal, whose loop calls
  // CloseModal to ask the same questions.
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction Action = caHide;
  // An MDI child cannot be hidden, so by default it is minimised if it has the button for it, else
  // left open. OnClose can choose another action.
  if (FFormStyle == fsMDIChild) Action = FBorderIcons.Contains(biMinimize) ? caMinimize : caNone;
  DoClose(Action);
  // caNone is settled before the main form is considered, so an OnClose handler can keep the
  // program running.
  switch (Action) {
    case caNone: return;
    default: break;
  }
  // Closing the main form ends the program, whichever other action was chosen.
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (Action) {
    case caHide:
      // An OnClose handler may still ask to hide an MDI child; this is passed over, as SetVisible
      // would throw.
      if (FFormStyle != fsMDIChild) Hide();
      break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    case caNone: break;
  }
}

// ShowModal still reads the form after CloseModal has called this, so ReleaseForm must not delete
// it on the spot.
void TCustomForm::Release() { Application->ReleaseForm(this); }

// Decides whether a modal result stands. A refusal by CloseQuery, or caNone from OnClose, puts the
// result back to mrNone and the loop in ShowModal goes on; other actions let it end.
void TCustomForm::CloseModal() {
  TCloseAction Action = caNone;
  if (CloseQuery()) {
    Action = caHide;
    DoClose(Action);
  }
  switch (Action) {
    case caNone: FModalResult = mrNone; break;
    case caFree: Release(); break;
    default: break;
  }
}

TModalResult TCustomForm::ShowModal() {
  if (FVisible || !Enabled() || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation("Cannot make a visible window modal");
  // Ends a drag or other mouse capture in progress, whose window is about to be disabled and would
  // not see the button released.
  if (GetCapture()) SendMessageA(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  HWND ActiveBefore = GetActiveWindow();
  FFormState.Include(fsModal);
  // Handle() makes the window if need be before the enumeration, so the form's own window can be
  // recognised and left out.
  TWindowList Disabled{Handle(), {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindows, reinterpret_cast<LPARAM>(&Disabled));
  for (HWND Wnd : Disabled.Windows) EnableWindow(Wnd, FALSE);
  // Undoes the modal state when ShowModal is left, by an exception too. The windows are enabled
  // before the former one is activated, because a disabled window cannot take activation. Each is
  // checked first, as it may have been destroyed meanwhile.
  struct TRestore {
    TCustomForm* Form;
    TWindowList& List;
    HWND Active;
    ~TRestore() {
      for (HWND Wnd : List.Windows)
        if (IsWindow(Wnd)) EnableWindow(Wnd, TRUE);
      if (Active && IsWindow(Active)) SetActiveWindow(Active);
      Form->FFormState.Exclude(fsModal);
    }
  } Restore{this, Disabled, ActiveBefore};
  Show();
  // Cleared after Show, so a result left from an earlier run cannot end the loop; values set from
  // here on count.
  FModalResult = mrNone;
  // Once the application is terminating, the loop ends with mrCancel and no questions. Otherwise a
  // result set by a handler goes to CloseModal: if OnCloseQuery refuses an mrCancel, it turns back
  // into mrNone and messages are handled again.
  do {
    Application->HandleMessage();
    if (Application->Terminated())
      FModalResult = mrCancel;
    else if (FModalResult != mrNone)
      CloseModal();
  } while (FModalResult == mrNone);
  if (FVisible) Hide();
  return FModalResult;
}

TCustomForm* TCustomForm::ActiveMDIChild() {
  if (FFormStyle != fsMDIForm || !FClientHandle) return nullptr;
  // The client window itself keeps track of the active child, so it is asked rather than the
  // cached list.
  auto Wnd = reinterpret_cast<HWND>(SendMessageA(FClientHandle, WM_MDIGETACTIVE, 0, 0));
  return dynamic_cast<TCustomForm*>(FindControl(Wnd));
}

// Reads the list on first need and keeps it until ForgetMDIChildren. The reference is to the cache
// itself: making, raising or closing a child can change it under a caller that is still walking
// it.
const std::vector<TCustomForm*>& TCustomForm::MDIChildList() {
  static const std::vector<TCustomForm*> None;
  if (FFormStyle != fsMDIForm) return None;
  if (!FMDIChildren.Known()) {
    // One walk over the client's windows, top of the z-order first.
    std::vector<TCustomForm*> List;
    if (FClientHandle)
      for (HWND Wnd = GetWindow(FClientHandle, GW_CHILD); Wnd; Wnd = GetWindow(Wnd, GW_HWNDNEXT))
        if (auto* Form = dynamic_cast<TCustomForm*>(FindControl(Wnd)); Form && Form->FFormStyle == fsMDIChild) {
          // A child that came from another frame is taken off that frame's list, so it is listed
          // in one place at a time.
          if (Form->FMDIListedIn && Form->FMDIListedIn != this) Form->FMDIListedIn->FMDIChildren.Remove(Form);
          Form->FMDIListedIn = this;
          List.push_back(Form);
        }
    FMDIChildren.Assign(std::move(List));
  }
  return FMDIChildren.Items();
}

int TCustomForm::MDIChildCount() { return static_cast<int>(MDIChildList().size()); }

// Index 0 is the topmost child, and raising a child changes the numbering. An index outside the
// list throws.
TCustomForm* TCustomForm::MDIChildren(int Index) {
  const std::vector<TCustomForm*>& List = MDIChildList();
  if (Index < 0 || Index >= static_cast<int>(List.size())) throw EListError(ListIndexError(Index));
  return List[static_cast<size_t>(Index)];
}

// The parent of a client window counts as its frame just when that form names the same window as
// its client; a form sitting in some other window gives null.
TCustomForm* TCustomForm::FrameOfClient(HWND Client) {
  if (!Client) return nullptr;
  auto* Frame = dynamic_cast<TCustomForm*>(FindControl(GetParent(Client)));
  return Frame && Frame->FClientHandle == Client ? Frame : nullptr;
}

// Keeps the frame's list in order after a child was made, raised or given another parent, without
// walking all windows again.
void TCustomForm::MDIChildMoved() {
  TCustomForm* Frame = FHandle && FFormStyle == fsMDIChild ? FrameOfClient(GetParent(FHandle)) : nullptr;
  // The child left the frame that listed it, so that link is cut before the new place is looked
  // up.
  if (FMDIListedIn && FMDIListedIn != Frame) MDIChildGone();
  // A list not read yet needs no upkeep; MDIChildList will find this child in its place.
  if (!Frame || !Frame->FMDIChildren.Known()) return;
  // Its place is below the nearest listed child above its window. A child
  // of the frame above it that is not listed yet (its window is being made)
  // leaves the place unknown: the frame reads its list again.
  TCustomForm* Above = nullptr;
  for (HWND Wnd = GetWindow(FHandle, GW_HWNDPREV); Wnd; Wnd = GetWindow(Wnd, GW_HWNDPREV)) {
    auto* Form = dynamic_cast<TCustomForm*>(FindControl(Wnd));
    if (!Form || Form->FFormStyle != fsMDIChild) continue;
    if (Form->FMDIListedIn != Frame) {
      Frame->ForgetMDIChildren();
      return;
    }
    Above = Form;
    break;
  }
  // With A, B and C listed from the top and C raised to just under A, the walk up from C stops at
  // A, giving A, C, B. Above stays null when this child is on top.
  Frame->FMDIChildren.PlaceBelow(this, Above);
  FMDIListedIn = Frame;
}

void TCustomForm::MDIChildGone() {
  if (!FMDIListedIn) return;
  FMDIListedIn->FMDIChildren.Remove(this);
  FMDIListedIn = nullptr;
}

// The children dropped from the list lose their link back, or they would count as listed in a list
// that no longer holds them. One already listed by another frame keeps its link.
void TCustomForm::ForgetMDIChildren() {
  for (TCustomForm* Child : FMDIChildren.Forget())
    if (Child->FMDIListedIn == this) Child->FMDIListedIn = nullptr;
}

void TCustomForm::Tile() {
  if (FFormStyle != fsMDIForm || !FClientHandle) return;
  SendMessageA(FClientHandle, WM_MDITILE, FTileMode == tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

void TCustomForm::Cascade() {
  if (FFormStyle == fsMDIForm && FClientHandle) SendMessageA(FClientHandle, WM_MDICASCADE, 0, 0);
}

void TCustomForm::ArrangeIcons() {
  if (FFormStyle == fsMDIForm && FClientHandle) SendMessageA(FClientHandle, WM_MDIICONARRANGE, 0, 0);
}

void TCustomForm::Next() {
  // A zero WPARAM starts from the active child; LPARAM gives the direction, zero for the next and
  // nonzero for the previous one.
  if (FFormStyle == fsMDIForm && FClientHandle) SendMessageA(FClientHandle, WM_MDINEXT, 0, 0);
}

void TCustomForm::Previous() {
  if (FFormStyle == fsMDIForm && FClientHandle) SendMessageA(FClientHandle, WM_MDINEXT, 0, 1);
}
