// TQvCustomForm: published settings, construction, loading and destruction,
// and the message table that hands each message to its collaborator (listed
// at the top of QvForms.h).
#include "forms/QvForms.h"

#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/Forms.h"
#include "forms/QvFrameAccessible.h"
#include "forms/QvSizeLimits.h"
#include "items/QvItems.h"
#include "render/QvFrameBitmap.h"

namespace {
// None while the component is being destroyed.
TQvSizeConstraints SizeLimitsOf(const TSizeConstraints* C) {
  if (!C) return {};
  return TQvSizeConstraints{C->MinWidth(), C->MinHeight(), C->MaxWidth(), C->MaxHeight()};
}
}  // namespace

const TClassInfo& TQvCustomForm::StaticClassInfo() {
  using T = TQvCustomForm;
  static const TQvFormSettings D;
  static const TClassInfo Info =
      TClassBuilder<T>("TQvCustomForm", TQvHookComponent::StaticClassInfo())
          .Property("Active", &T::GetActive, &T::SetActive)
          .Property("Blend", &T::GetBlend, &T::SetBlend)
          .Default(D.Blend)
          .Property("BlendValue", &T::GetBlendValue, &T::SetBlendValue)
          .Default(D.BlendValue)
          .Property("BorderIcons", &T::GetBorderIcons, &T::SetBorderIcons)
          .Default(D.BorderIcons)
          .Property("BorderStyle", &T::GetBorderStyle, &T::SetBorderStyle)
          .Default(D.BorderStyle)
          .Property("CanResize", &T::GetCanResize, &T::SetCanResize)
          .Default(D.CanResize)
          .Property("CanMove", &T::GetCanMove, &T::SetCanMove)
          .Default(D.CanMove)
          .Property("Constraints", &T::GetConstraints, nullptr)
          .Property("Magnetic", &T::GetMagnetic, &T::SetMagnetic)
          .Default(D.Magnetic)
          .Property("MagneticValue", &T::GetMagneticValue, &T::SetMagneticValue)
          .Default(D.MagneticValue)
          .Property("MenuBar", &T::GetMenuBar, &T::SetMenuBar)
          .Property("MinimizeApplication", &T::GetMinimizeApplication, &T::SetMinimizeApplication)
          .Default(D.MinimizeApplication)
          .Property("ShowAnimation", &T::GetShowAnimation, &T::SetShowAnimation)
          .Default(D.ShowAnimation)
          .Property("ShowAnimationTime", &T::GetShowAnimationTime, &T::SetShowAnimationTime)
          .Default(D.ShowAnimationTime)
          .Property("StayOnTop", &T::GetStayOnTop, &T::SetStayOnTop)
          .Default(D.StayOnTop)
          .Property("SysMenuBlend", &T::GetSysMenuBlend, &T::SetSysMenuBlend)
          .Default(D.SysMenuPopup.Blend)
          .Property("SysMenuBlendValue", &T::GetSysMenuBlendValue, &T::SetSysMenuBlendValue)
          .Default(D.SysMenuPopup.BlendValue)
          .Property("SysMenuDropShadow", &T::GetSysMenuDropShadow, &T::SetSysMenuDropShadow)
          .Default(D.SysMenuPopup.DropShadow)
          .Property("SysMenuShadowWidth", &T::GetSysMenuShadowWidth, &T::SetSysMenuShadowWidth)
          .Default(D.SysMenuPopup.ShadowWidth)
          .Property("SysMenuShowAnimation", &T::GetSysMenuShowAnimation, &T::SetSysMenuShowAnimation)
          .Default(D.SysMenuPopup.ShowAnimation)
          .Property("SysMenuShowAnimationTime", &T::GetSysMenuShowAnimationTime, &T::SetSysMenuShowAnimationTime)
          .Default(D.SysMenuPopup.ShowAnimationTime)
          .Property("OnPaint", &T::GetOnPaint, &T::SetOnPaint);
  return Info;
}

void RegisterQvFormClasses() { RegisterClasses({&TQvCustomForm::StaticClassInfo()}); }

TQvCustomForm::TQvCustomForm(TComponent* AOwner) : TQvCustomForm(AOwner, TWithoutTrayWindow{}) {
  // The hidden window is top-level, so it hears the system's announcements
  // even for a form that is an MDI child.
  FTray->AllocateWindow();
}

TQvCustomForm::TQvCustomForm(TComponent* AOwner, TWithoutTrayWindow)
    : TQvHookComponent(AOwner),
      FConstraints(std::make_unique<TSizeConstraints>()),
      FLook(&DefaultFrameLook()),
      FPipeline(std::make_unique<TQvFramePipeline>(*this)),
      FMouse(std::make_unique<TQvFrameMouse>(*this)),
      FStates(std::make_unique<TQvFormStates>(*this)),
      FSysMenuLink(std::make_unique<TQvSysMenu>(*this)),
      FMDILink(std::make_unique<TQvMDILink>(*this)) {
  FConstraints->SetOnChange([this](TObject* Sender) { ConstraintsChanged(Sender); });
  if (auto* Form = dynamic_cast<TForm*>(AOwner)) {
    Form->SetBorderStyle(bsSizeable);
    Form->SetBorderIcons(TBorderIcons{});
    Form->SetAutoScroll(false);
    FOwnerForm = Form;
    // Told while the form is still whole, before its window goes.
    FreeNotification(Form);
    if (Form->FormStyle() == fsMDIChild) {
      FSettings = TQvFormSettings::ForMDIChild();
    }
  }
  // Made once the owner form is known: the icon is made for a running program only.
  FTray = std::make_unique<TQvTrayIcon>(*this, [this](TMessage& Message) { Dispatch(Message); });
}

TQvCustomForm::~TQvCustomForm() {
  // Constraints may call back into RefreshFrame while going; drop the handler first.
  if (FConstraints) FConstraints->SetOnChange(nullptr);
  FConstraints.reset();
  FStates->UnhookApplicationEvents();
  FTray->Close();
  FMDILink->ReleaseClient();
}

void TQvCustomForm::Loaded() {
  inherited::Loaded();
  FPipeline->Loaded();
  if (!IsDesigning()) FMDILink->SubclassClient();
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
  FPipeline->ForgetSize();
}

void TQvCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMenuBar) FMenuBar = nullptr;
  if (Operation == opRemove && AComponent && AComponent == FOwnerForm) FMDILink->OwnerFormFreed();
}

void TQvCustomForm::SetWindowState(TQvWindowState Value) {
  FStates->SetState(Value);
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
  FSettings.StayOnTop = Value;
  if (IsDesigning()) return;
  if (TForm* Form = GetOwnerForm())
    SetWindowPos(Form->Handle(), Value ? HWND_TOPMOST : HWND_NOTOPMOST, Form->Left(), Form->Top(), FrameWidth(),
                 FrameHeight(), SWP_NOCOPYBITS | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

int32_t TQvCustomForm::Dpi() const {
  if (FDpi != 0) return FDpi;
  // Until the window exists its DPI is not known yet, and is not kept.
  if (!FOwnerForm || !FOwnerForm->HandleAllocated()) return SystemDpi();
  FDpi = DpiOfWindow(FOwnerForm->Handle());
  return FDpi;
}

void TQvCustomForm::SetDpi(int32_t Value) {
  Value = QvUsableDpi(Value);
  if (Value == Dpi()) return;
  FDpi = Value;
  RefreshFrame();
}

bool TQvCustomForm::WMDpiChanged(TMessage& Message) {
  // Taken without the refresh SetDpi makes: the form's window then takes
  // the system's rectangle as it is (which keeps it under the mouse while it
  // is dragged from one monitor to the other) with its frame changed, which
  // measures the frame at the new size; a refresh first would show the old
  // size at the new DPI for a moment. Not consumed: the form carries its
  // controls to the new DPI and moves, and a popup measures its items.
  const int32_t Old = Dpi();
  FDpi = QvUsableDpi(static_cast<int32_t>(Message.WParam & 0xFFFF));
  FMouse->RescaleDrag(Old, FDpi);
  FStates->RescaleRestoreBounds(Old, FDpi);
  if (!Message.LParam) RefreshFrame();
  return false;
}

void TQvCustomForm::SetLook(const IQvFrameLook* Value) { FLook = Value ? Value : &DefaultFrameLook(); }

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

TQvCustomItem* TQvCustomForm::CreateSysMenuItem(TComponent* AOwner) { return New<TQvCustomItem>(AOwner); }
TPoint TQvCustomForm::GetMaxTrackSize() {
  return ::GetMaxTrackSize(GetMaximizedRect(), SizeLimitsOf(FConstraints.get()));
}
TPoint TQvCustomForm::GetMinTrackSize() { return ::GetMinTrackSize(SizeLimitsOf(FConstraints.get())); }

void TQvCustomForm::PaintClient(TQvBitmap* Bitmap) {
  if (Bitmap) Bitmap->FillRect(GetClientArea(), ColorToPixel(FOwnerForm ? FOwnerForm->Color() : clBtnFace, 255));
}

bool TQvCustomForm::IsOwnerMDIChild() const { return FOwnerForm && FOwnerForm->FormStyle() == fsMDIChild; }
bool TQvCustomForm::IsOwnerMDIForm() const { return FOwnerForm && FOwnerForm->FormStyle() == fsMDIForm; }

void TQvCustomForm::Dispatch(TMessage& Message) {
  // Not consumed: the form sees these too.
  if (IsFrameMetricsChange(Message.Msg)) InvalidateFrameMetrics();
  // The collaborators answer whether they consumed the message; it is
  // marked here, after everything they sent to the form.
  bool Consumed = false;
  switch (Message.Msg) {
    case WM_SIZE:
    case WM_SYSKEYDOWN: break;
    case WM_ACTIVATE: FStates->WMActivate(Message); break;
    case WM_PAINT: Consumed = FPipeline->WMPaint(Message); break;
    case WM_ERASEBKGND: Consumed = FPipeline->WMEraseBkgnd(Message); break;
    case WM_WINDOWPOSCHANGING: Consumed = FPipeline->WMWindowPosChanging(Message); break;
    case WM_NCCALCSIZE: Consumed = FPipeline->WMNCCalcSize(Message); break;
    case WM_NCHITTEST: Consumed = FMouse->WMNCHitTest(Message); break;
    case WM_NCPAINT: Consumed = FPipeline->WMNCPaint(Message); break;
    case WM_NCACTIVATE: Consumed = WMNCActivate(Message); break;
    case WM_NCMOUSEMOVE: Consumed = FMouse->WMNCMouseMove(Message); break;
    case WM_NCLBUTTONDOWN: Consumed = FMouse->WMNCLButtonDown(Message); break;
    // Not consumed either when the program freed this component meanwhile.
    case WM_NCLBUTTONUP: Consumed = FMouse->WMNCLButtonUp(Message); break;
    case WM_NCLBUTTONDBLCLK: Consumed = FMouse->WMNCLButtonDblClk(Message); break;
    case WM_NCRBUTTONDOWN: Consumed = FMouse->WMNCRButtonDown(Message); break;
    case WM_NCRBUTTONUP: Consumed = FMouse->WMNCRButtonUp(Message); break;
    case WM_MOUSEMOVE: FMouse->WMMouseMove(Message); break;
    case WM_LBUTTONUP: FMouse->WMLButtonUp(Message); break;
    case WM_CAPTURECHANGED: FMouse->WMCaptureChanged(Message); break;
    case WM_CANCELMODE: FMouse->WMCancelMode(Message); break;
    case WM_KEYDOWN: FSysMenuLink->WMKeyDown(Message); break;
    case WM_SYSCOMMAND: FSysMenuLink->WMSysCommand(Message); break;
    case WM_MDIACTIVATE: FMDILink->WMMDIActivate(Message); break;
    case QM_FRAMECHANGED: Consumed = FPipeline->QMFrameChanged(Message); break;
    case QvWMDpiChanged: Consumed = WMDpiChanged(Message); break;
    // A child window (an MDI child's) is told after its parent moved to a
    // monitor of another DPI: the new DPI when the class library tells, else
    // it reads its own. Not consumed.
    case QvWMDpiChangedAfterParent:
      SetDpi(Message.WParam ? static_cast<int32_t>(Message.WParam) : DpiOfWindow(GetOwnerHandle()));
      break;
    case QM_QUERYBLEND:
      Message.Result = FSettings.Blend ? 1 : 0;
      Consumed = true;
      break;
    case QM_MAXIMIZE:
      Maximize();
      Consumed = true;
      break;
    case WM_GETOBJECT: Consumed = AnswerFrameObject(*this, Message); break;
    case QM_PRESSFRAMEBUTTON: Consumed = PressFrameButton(*this, Message); break;
    default: inherited::Dispatch(Message); break;
  }
  if (Consumed) MarkHandled();
}

bool TQvCustomForm::WMNCActivate(TMessage& Message) {
  // The notification-area window takes the foreground while the tray menu
  // is open; that activation is not the form's.
  if (!FTray->Dispatching()) {
    FPipeline->SetFormActive(Message.WParam != 0);
    if (!FStates->AppEventsHooked() && GetOwnerForm() && FSettings.MinimizeApplication)
      FStates->HookApplicationEvents();
    RedrawFrame();
  }
  Message.Result = 1;
  return true;
}

void TQvCustomForm::AfterWndProc(TObject* Sender, TMessage& Message, bool& Handled) {
  switch (Message.Msg) {
    case WM_SIZE: FMDILink->AfterWMSize(Message); break;
    case WM_GETTEXT: FPipeline->AfterWMGetText(Message); break;
    case WM_SETTEXT: FMDILink->AfterWMSetText(Message); break;
    // Moved and measured at the new DPI by now; the frame is drawn afresh
    // even where its size did not change.
    case QvWMDpiChanged: RedrawFrame(); break;
    case 0x003F:
      // A system-internal message of MDI windows; its default answer would
      // bring back the frame the system draws.
      Message.Result = 0;
      Handled = true;
      break;
    default: break;
  }
}
