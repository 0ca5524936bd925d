// TQvCustomForm: published settings, construction, loading and destruction,
// the message table, the application's minimize/restore chain and the
// caption-change path. The rest of the class lives in the sources listed at
// the top of QvForms.h.
#include "forms/QvForms.h"

#include <algorithm>
#include <cstring>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/ObjectInstance.h"
#include "classlib/Screen.h"
#include "render/QvFrameBitmap.h"

// A link in the application's OnMinimize / OnRestore chain. Every component
// that joins the chain keeps the handlers it replaced; a later component keeps
// this link's handlers in turn. When the component goes away the link stays
// and only passes the calls on to what it replaced, so the chain never calls
// into a freed component and later members stay in it.
struct TQvCustomForm::TAppChainLink {
  TQvCustomForm* Owner = nullptr;  // borrowed; null once the component is gone
  TNotifyEvent OldMinimize;
  TNotifyEvent OldRestore;
};

// What the MDI client window's replacement procedure reaches.
struct TQvCustomForm::TClientProcLink {
  TQvCustomForm* Owner = nullptr;  // borrowed; null once the component is gone
  WNDPROC OldProc = nullptr;
  HWND Wnd = nullptr;
};

namespace {
const TQvBorderIcons AllBorderIcons{TQvBorderIcon::qbiClose,    TQvBorderIcon::qbiSystemMenu,
                                    TQvBorderIcon::qbiMinimize, TQvBorderIcon::qbiMaximize,
                                    TQvBorderIcon::qbiRollup,   TQvBorderIcon::qbiTray};
const TQvBorderIcons MDIChildBorderIcons = AllBorderIcons - TQvBorderIcon::qbiTray;
constexpr TQvPopupSettings SysMenuDefaults = QvContainerPopupDefaults;
}  // namespace

const TClassInfo& TQvCustomForm::StaticClassInfo() {
  using T = TQvCustomForm;
  static const TClassInfo Info =
      TClassBuilder<T>("TQvCustomForm", TQvHookComponent::StaticClassInfo())
          .Property("Active", &T::GetActive, &T::SetActive)
          .Property("Blend", &T::GetBlend, &T::SetBlend).Default(0)
          .Property("BlendValue", &T::GetBlendValue, &T::SetBlendValue).Default(150)
          .Property("BorderIcons", &T::GetBorderIcons, &T::SetBorderIcons).Default(AllBorderIcons)
          .Property("BorderStyle", &T::GetBorderStyle, &T::SetBorderStyle).Default(TQvBorderStyle::qbsStandard)
          .Property("CanResize", &T::GetCanResize, &T::SetCanResize).Default(1)
          .Property("CanMove", &T::GetCanMove, &T::SetCanMove).Default(1)
          .Property("Constraints", &T::GetConstraints, nullptr)
          .Property("Magnetic", &T::GetMagnetic, &T::SetMagnetic).Default(1)
          .Property("MagneticValue", &T::GetMagneticValue, &T::SetMagneticValue).Default(20)
          .Property("MenuBar", &T::GetMenuBar, &T::SetMenuBar)
          .Property("MinimizeApplication", &T::GetMinimizeApplication, &T::SetMinimizeApplication).Default(1)
          .Property("ShowAnimation", &T::GetShowAnimation, &T::SetShowAnimation).Default(TQvAnimation::qaNone)
          .Property("ShowAnimationTime", &T::GetShowAnimationTime, &T::SetShowAnimationTime).Default(400)
          .Property("StayOnTop", &T::GetStayOnTop, &T::SetStayOnTop).Default(0)
          .Property("SysMenuBlend", &T::GetSysMenuBlend, &T::SetSysMenuBlend).Default(SysMenuDefaults.Blend)
          .Property("SysMenuBlendValue", &T::GetSysMenuBlendValue, &T::SetSysMenuBlendValue)
          .Default(SysMenuDefaults.BlendValue)
          .Property("SysMenuDropShadow", &T::GetSysMenuDropShadow, &T::SetSysMenuDropShadow)
          .Default(SysMenuDefaults.DropShadow)
          .Property("SysMenuShadowWidth", &T::GetSysMenuShadowWidth, &T::SetSysMenuShadowWidth)
          .Default(SysMenuDefaults.ShadowWidth)
          .Property("SysMenuShowAnimation", &T::GetSysMenuShowAnimation, &T::SetSysMenuShowAnimation)
          .Default(SysMenuDefaults.ShowAnimation)
          .Property("SysMenuShowAnimationTime", &T::GetSysMenuShowAnimationTime, &T::SetSysMenuShowAnimationTime)
          .Default(SysMenuDefaults.ShowAnimationTime)
          .Property("OnPaint", &T::GetOnPaint, &T::SetOnPaint);
  return Info;
}

void RegisterQvFormClasses() { RegisterClasses({&TQvCustomForm::StaticClassInfo()}); }

TQvCustomForm::TQvCustomForm(TComponent* AOwner) : TQvCustomForm(AOwner, TWithoutTrayWindow{}) {
  // The hidden window is top-level, so it hears the system's announcements
  // even for a form that is an MDI child.
  AllocateTrayWindow();
}

TQvCustomForm::TQvCustomForm(TComponent* AOwner, TWithoutTrayWindow) : TQvHookComponent(AOwner) {
  FBorderIcons = AllBorderIcons;
  FConstraints = std::make_unique<TSizeConstraints>();
  FConstraints->SetOnChange([this](TObject* Sender) { ConstraintsChanged(Sender); });
  FShadowWidth = 4;
  FBackgroundBitmap.reset(New<TQvBitmap>());
  FFrameBitmap.reset(New<TQvBitmap>());

  if (auto* Form = dynamic_cast<TForm*>(AOwner)) {
    Form->SetBorderStyle(bsSizeable);
    Form->SetBorderIcons(TBorderIcons{});
    Form->SetAutoScroll(false);
    FOwnerForm = Form;
    // Told while the form is still whole, before its window goes.
    FreeNotification(Form);
    if (Application && Application->MainForm() == Form) FMinimizeApplication = true;
    if (Form->FormStyle() == fsMDIChild) {
      FMinimizeApplication = false;
      FMagneticValue = 9;
      FBorderIcons = MDIChildBorderIcons;
    }
  }

  if (!IsDesigning()) {
    std::memset(&FTrayData, 0, sizeof(FTrayData));
    FTrayData.cbSize = NOTIFYICONDATAA_V1_SIZE;
    FTrayData.uID = static_cast<UINT>(reinterpret_cast<uintptr_t>(this));
    FTrayData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    FTrayData.uCallbackMessage = QM_TRAYNOTIFY;
  }
  FPaintAllowed = true;
}

void TQvCustomForm::AllocateTrayWindow() {
  if (FTrayWindow) return;
  FTrayWindow = AllocateHWnd([this](TMessage& Message) {
    if (IsFrameMetricsChange(Message.Msg)) InvalidateFrameMetrics();
    TrayWndProc(Message);
  });
  if (!IsDesigning()) FTrayData.hWnd = FTrayWindow;
}

TQvCustomForm::~TQvCustomForm() {
  // Constraints may call back into RefreshFrame while going; drop the handler first.
  if (FConstraints) FConstraints->SetOnChange(nullptr);
  FConstraints.reset();
  UnhookApplicationEvents();
  if (!IsDesigning() && FTrayWindow) Shell_NotifyIconA(NIM_DELETE, &FTrayData);
  DeallocateHWnd(FTrayWindow);
  FTrayWindow = nullptr;
  ReleaseMDIClient();
  FFrameBitmap.reset();
  FBackgroundBitmap.reset();
}

void TQvCustomForm::Loaded() {
  inherited::Loaded();
  if (FBlend || FHasShadow) {
    if (FCanMove)
      FBackgroundBitmap->SetSize(Screen->Width(), Screen->Height());
    else
      FBackgroundBitmap->SetSize(FWindowWidth, FWindowHeight);
  }
  if (!IsDesigning()) SubclassMDIClient();
  RefreshFrame();
  UpdateTrayIcon();
}

void TQvCustomForm::HookChanged(bool Hooked) {
  // A form description hooks while it is read and Loaded measures the frame
  // afterwards; a form hooked or unhooked in code on a window that exists
  // must have its frame measured now, or the system's client rectangle and
  // frame stay those of the other party until the next size change.
  if (IsLoading() || IsDesigning() || !FOwnerForm || !FOwnerForm->HandleAllocated()) return;
  if (Hooked) {
    RefreshFrame();
    return;
  }
  HWND Wnd = FOwnerForm->Handle();
  SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
  // Measured afresh when the frame is taken over again.
  FFrameWidth = FFrameHeight = FWindowWidth = FWindowHeight = 0;
}

void TQvCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMenuBar) FMenuBar = nullptr;
  if (Operation == opRemove && AComponent && AComponent == FOwnerForm) OwnerFormFreed();
}

// ---------------------------------------------------------------------------
// Settings.

void TQvCustomForm::SetBlend(bool Value) {
  FBlend = Value;
  RefreshFrame();
}

void TQvCustomForm::SetBlendValue(int32_t Value) {
  FBlendValue = Value;
  RefreshFrame();
}

void TQvCustomForm::SetBorderIcons(TQvBorderIcons Value) {
  FBorderIcons = Value;
  RefreshFrame();
}

void TQvCustomForm::SetBorderStyle(TQvBorderStyle Value) {
  FBorderStyle = Value;
  RefreshFrame();
}

void TQvCustomForm::SetCanResize(bool Value) {
  FCanResize = Value;
  RefreshFrame();
}

void TQvCustomForm::SetCanMove(bool Value) {
  FCanMove = Value;
  RefreshFrame();
}

void TQvCustomForm::SetWindowState(TQvWindowState Value) {
  FWindowState = Value;
  RefreshFrame();
}

void TQvCustomForm::SetConstraints(TSizeConstraints* Value) {
  if (Value) FConstraints->Assign(Value);
}

void TQvCustomForm::ConstraintsChanged(TObject*) {
  if (TForm* Form = GetOwnerForm()) {
    if (FConstraints->MinWidth() != 0 && Form->Width() < FConstraints->MinWidth())
      Form->SetWidth(FConstraints->MinWidth());
    if (FConstraints->MinHeight() != 0 && Form->Height() < FConstraints->MinHeight())
      Form->SetHeight(FConstraints->MinHeight());
  }
  RefreshFrame();
}

void TQvCustomForm::SetStayOnTop(bool Value) {
  FStayOnTop = Value;
  if (IsDesigning()) return;
  if (TForm* Form = GetOwnerForm())
    SetWindowPos(Form->Handle(), Value ? HWND_TOPMOST : HWND_NOTOPMOST, Form->Left(), Form->Top(), FFrameWidth,
                 FFrameHeight, SWP_NOCOPYBITS | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

// ---------------------------------------------------------------------------
// Operations on the owner form.

void TQvCustomForm::RefreshFrame() {
  if (!GetActive() || FFrameRefreshHeld) return;
  TForm* Form = GetOwnerForm();
  if (!Form) return;
  int32_t OldWidth = Form->Width();
  Form->SetWidth(OldWidth + 1);
  Form->SetWidth(OldWidth);
}

void TQvCustomForm::SetOwnerBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (TForm* Form = GetOwnerForm()) Form->SetBoundsRect(Bounds(ALeft, ATop, AWidth, AHeight));
}

void TQvCustomForm::SetOwnerBoundsRect(const TRect& R) {
  SetOwnerBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

void TQvCustomForm::UpdateTrayIcon() {
  TForm* Form = GetOwnerForm();
  HICON Icon = Form && Form->Icon() ? Form->Icon() : (Application ? Application->Icon() : nullptr);
  FTrayData.hIcon = Icon;
  Shell_NotifyIconA(NIM_MODIFY, &FTrayData);
}

void TQvCustomForm::RemoveTrayIcon() { Shell_NotifyIconA(NIM_DELETE, &FTrayData); }

// ---------------------------------------------------------------------------
// The application's minimize/restore chain.

void TQvCustomForm::HookApplicationEvents() {
  if (FAppEventsHooked || !Application) return;
  FAppLink = std::make_shared<TAppChainLink>();
  FAppLink->Owner = this;
  FOldAppMinimize = FAppLink->OldMinimize = Application->GetOnMinimize();
  FOldAppRestore = FAppLink->OldRestore = Application->GetOnRestore();
  std::shared_ptr<TAppChainLink> Link = FAppLink;
  // The events carry this component as their data so that the destructor can
  // tell whether the application still holds them directly.
  Application->SetOnMinimize(TNotifyEvent(
      [Link](TObject* Sender) {
        if (Link->Owner)
          Link->Owner->AppMinimize(Sender);
        else
          Link->OldMinimize(Sender);
      },
      this, nullptr));
  Application->SetOnRestore(TNotifyEvent(
      [Link](TObject* Sender) {
        if (Link->Owner)
          Link->Owner->AppRestore(Sender);
        else
          Link->OldRestore(Sender);
      },
      this, nullptr));
  FAppEventsHooked = true;
}

void TQvCustomForm::UnhookApplicationEvents() {
  if (!FAppEventsHooked || !FAppLink) return;
  FAppLink->Owner = nullptr;
  // Last in the chain: give the application back what it had. Otherwise a
  // later member holds this link and it keeps passing calls through.
  if (Application) {
    if (Application->GetOnMinimize().Data() == this) Application->SetOnMinimize(FAppLink->OldMinimize);
    if (Application->GetOnRestore().Data() == this) Application->SetOnRestore(FAppLink->OldRestore);
  }
  FAppLink.reset();
}

void TQvCustomForm::AppMinimize(TObject* Sender) {
  if (FWindowState != TQvWindowState::qwsMinimized && FWindowState != TQvWindowState::qwsTray &&
      FMinimizeApplication)
    Minimize();
  FOldAppMinimize(Sender);
}

void TQvCustomForm::AppRestore(TObject* Sender) {
  if (FWindowState == TQvWindowState::qwsMinimized && FMinimizeApplication) {
    Restore();
    RedrawFrame();
  }
  FOldAppRestore(Sender);
}

// ---------------------------------------------------------------------------
// Messages.

void TQvCustomForm::Dispatch(TMessage& Message) {
  // Not consumed: the form sees these too.
  if (IsFrameMetricsChange(Message.Msg)) InvalidateFrameMetrics();
  switch (Message.Msg) {
    case WM_SIZE:
    case WM_SYSKEYDOWN:
      break;
    case WM_ACTIVATE: WMActivate(Message); break;
    case WM_PAINT: WMPaint(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_WINDOWPOSCHANGING: WMWindowPosChanging(Message); break;
    case WM_NCCALCSIZE: WMNCCalcSize(Message); break;
    case WM_NCHITTEST: WMNCHitTest(Message); break;
    case WM_NCPAINT: WMNCPaint(Message); break;
    case WM_NCACTIVATE: WMNCActivate(Message); break;
    case WM_NCMOUSEMOVE: WMNCMouseMove(Message); break;
    case WM_NCLBUTTONDOWN: WMNCLButtonDown(Message); break;
    case WM_NCLBUTTONUP: WMNCLButtonUp(Message); break;
    case WM_NCLBUTTONDBLCLK: WMNCLButtonDblClk(Message); break;
    case WM_NCRBUTTONDOWN: WMNCRButtonDown(Message); break;
    case WM_NCRBUTTONUP: WMNCRButtonUp(Message); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    case WM_CAPTURECHANGED: WMCaptureChanged(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case WM_SYSCOMMAND: WMSysCommand(Message); break;
    case WM_MDIACTIVATE: WMMDIActivate(Message); break;
    case QM_FRAMECHANGED: QMFrameChanged(Message); break;
    case QM_QUERYBLEND: QMQueryBlend(Message); break;
    case QM_MAXIMIZE: QMMaximize(Message); break;
    default: inherited::Dispatch(Message); break;
  }
}

void TQvCustomForm::WMNCActivate(TMessage& Message) {
  if (FDispatchingTrayMessage) {
    Message.Result = 1;
    MarkHandled();
    return;
  }
  FFormActive = Message.WParam != 0;
  if (!FAppEventsHooked && GetOwnerForm() && FMinimizeApplication) HookApplicationEvents();
  RedrawFrame();
  Message.Result = 1;
  MarkHandled();
}

void TQvCustomForm::QMFrameChanged(TMessage& Message) {
  if (Message.WParam == QvFrameChangedRestoreCaption) {
    if (HWND Wnd = GetOwnerHandle()) SetWindowLongA(Wnd, GWL_STYLE, GetWindowLongA(Wnd, GWL_STYLE) | WS_CAPTION);
  }
  RedrawFrame();
  MarkHandled();
}

void TQvCustomForm::QMQueryBlend(TMessage& Message) {
  Message.Result = FBlend ? 1 : 0;
  MarkHandled();
}

void TQvCustomForm::QMMaximize(TMessage& Message) {
  Maximize();
  MarkHandled();
}

void TQvCustomForm::AfterWndProc(TObject* Sender, TMessage& Message, bool& Handled) {
  switch (Message.Msg) {
    case WM_SIZE: AfterWMSize(Message); break;
    case WM_GETTEXT: AfterWMGetText(Message); break;
    case WM_SETTEXT: AfterWMSetText(Message); break;
    case 0x003F:
      // A system-internal message of MDI windows; its default answer would
      // bring back the frame the system draws.
      Message.Result = 0;
      Handled = true;
      break;
    default: break;
  }
}

void TQvCustomForm::AfterWMGetText(TMessage& Message) {
  if (Message.Result == FLastTextLength) return;
  HWND Wnd = GetOwnerHandle();
  if (!Wnd) return;
  // The system repaints its own caption while the text changes when the
  // window has a caption style; without the style nothing is drawn until the
  // posted message puts it back and the frame is repainted by us. A window
  // without the style (a popup menu's) must not get it from us.
  const LONG Style = GetWindowLongA(Wnd, GWL_STYLE);
  if ((Style & WS_CAPTION) == WS_CAPTION) {
    SetWindowLongA(Wnd, GWL_STYLE, Style & ~static_cast<LONG>(WS_CAPTION));
    PostMessageA(Wnd, QM_FRAMECHANGED, QvFrameChangedRestoreCaption, 0);
  }
  FLastTextLength = static_cast<int32_t>(Message.Result);
  // Only the active child's caption is the frame's to show: a child behind
  // it whose text is read after a rename must not take its place.
  if (IsOwnerMDIChild() && IsMDIChildMaximized() && IsActiveMDIChild()) UpdateMDICaption();
  Message.Result = 0;
}

void TQvCustomForm::AfterWMSetText(TMessage&) {
  // The frame shows the caption of its active maximized child: waiting for
  // someone to read the child's new text would leave the old one there.
  if (IsOwnerMDIChild() && FWindowState == TQvWindowState::qwsMaximized && IsActiveMDIChild()) UpdateMDICaption();
}

// ---------------------------------------------------------------------------
// The MDI client window of an MDI frame.

void TQvCustomForm::SubclassMDIClient() {
  if (FClientInstance) return;
  TForm* Form = GetOwnerForm();
  if (!Form || Form->FormStyle() != fsMDIForm) return;
  HWND Client = Form->ClientHandle();
  if (!Client) return;
  FClientLink = std::make_shared<TClientProcLink>();
  FClientLink->Owner = this;
  FClientLink->Wnd = Client;
  std::shared_ptr<TClientProcLink> Link = FClientLink;
  FClientInstance = MakeObjectInstance([Link](TMessage& Message) {
    if (Link->Owner)
      Link->Owner->MDIClientWndProc(Message);
    else
      Message.Result = CallWindowProcA(Link->OldProc, Link->Wnd, Message.Msg, Message.WParam, Message.LParam);
  });
  FOldClientProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Client, GWLP_WNDPROC));
  FClientLink->OldProc = FOldClientProc;
  SetWindowLongPtrA(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FClientInstance));
}

void TQvCustomForm::ReleaseMDIClient() {
  if (!FClientInstance) return;
  HWND Client = FClientLink->Wnd;
  FClientLink->Owner = nullptr;
  if (!IsWindow(Client)) {
    FreeObjectInstance(FClientInstance);
  } else if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Client, GWLP_WNDPROC)) == FClientInstance) {
    SetWindowLongPtrA(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldClientProc));
    FreeObjectInstance(FClientInstance);
  }
  // Otherwise someone subclassed the client window after us and still calls
  // our procedure: it stays, forwarding to the procedure it replaced.
  FClientInstance = nullptr;
  FOldClientProc = nullptr;
  FClientLink.reset();
}
