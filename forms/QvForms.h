// The skinned-form component: dropped on a form, it hooks the form's window
// procedure and takes over the whole non-client area. It tells the system
// where the client area lies and what lies under the mouse, draws the border
// and caption itself into an off-screen bitmap (optionally translucent over a
// capture of the screen, with a drop shadow for popup forms), keeps its own
// window states (maximized, minimized, rolled up, hidden in the notification
// area), and cooperates with MDI frames and children.
//
// The component itself holds the published settings and the message table;
// each concern is a collaborator it owns (forms/README.md tells how a
// message travels through them):
//   render/QvFrameLook.h        the look: layout and painting of the frame
//   render/QvFramePipeline.h    the off-screen bitmap, its caches, region and size
//   forms/QvFrameMouse.h        presses, drags, hot and pressed zones, capture
//   forms/QvFormStates.h        window states and the application's chain
//   forms/QvTrayIcon.h          the notification-area icon and its window
//   forms/QvSysMenu.h           the system menu and its keys
//   forms/QvMDILink.h           MDI parent and child cooperation
// The member functions below that name an operation of the frame forward to
// them; the virtual ones are the points where a descendant changes the frame.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <memory>
#include <string>

#include "classlib/Classes.h"
#include "classlib/ShiftState.h"
#include "classlib/ShortCuts.h"
#include "classlib/SizeConstraints.h"
#include "classlib/TypInfo.h"
#include "classlib/Types.h"
#include "forms/QvCommonConst.h"
#include "forms/QvFormSettings.h"
#include "forms/QvFormPlacement.h"
#include "forms/QvFormStates.h"
#include "forms/QvFormTypes.h"
#include "forms/QvMagnetic.h"
#include "forms/QvFrameMouse.h"
#include "forms/QvMDILink.h"
#include "forms/QvSysMenu.h"
#include "forms/QvTrayIcon.h"
#include "graphics/QvDpiScale.h"
#include "hooks/QvHookComponent.h"
#include "render/QvCaptionResources.h"
#include "render/QvDefaultFrameLook.h"
#include "render/QvFrameLayout.h"
#include "render/QvFrameLook.h"
#include "render/QvFrameMetrics.h"
#include "render/QvFramePipeline.h"

class TCanvas;
class TQvBitmap;
class TCustomForm;
class TForm;
class TQvCustomItem;

using TPaintEvent = TEvent<TCanvas*>;

class TQvCustomForm : public TQvHookComponent {
 public:
  QV_CLASS(TQvCustomForm, TQvHookComponent)
  explicit TQvCustomForm(TComponent* AOwner);
  ~TQvCustomForm() override;
  void Loaded() override;
  void AfterWndProc(TObject* Sender, TMessage& Message, bool& Handled) override;

  // Published settings. Those that change the frame measure it again.
  bool GetBlend() const { return FSettings.Blend; }
  void SetBlend(bool Value) { StoreAndRefresh(FSettings.Blend, Value); }
  int32_t GetBlendValue() const { return FSettings.BlendValue; }
  void SetBlendValue(int32_t Value) { StoreAndRefresh(FSettings.BlendValue, Value); }
  TQvBorderIcons GetBorderIcons() const { return FSettings.BorderIcons; }
  void SetBorderIcons(TQvBorderIcons Value) { StoreAndRefresh(FSettings.BorderIcons, Value); }
  TQvBorderStyle GetBorderStyle() const { return FSettings.BorderStyle; }
  void SetBorderStyle(TQvBorderStyle Value) { StoreAndRefresh(FSettings.BorderStyle, Value); }
  bool GetCanResize() const { return FSettings.CanResize; }
  void SetCanResize(bool Value) { StoreAndRefresh(FSettings.CanResize, Value); }
  bool GetCanMove() const { return FSettings.CanMove; }
  void SetCanMove(bool Value) { StoreAndRefresh(FSettings.CanMove, Value); }
  bool GetMagnetic() const { return FSettings.Magnetic; }
  void SetMagnetic(bool Value) { FSettings.Magnetic = Value; }
  int32_t GetMagneticValue() const { return FSettings.MagneticValue; }
  void SetMagneticValue(int32_t Value) { FSettings.MagneticValue = Value; }
  TSizeConstraints* GetConstraints() const { return FConstraints.get(); }
  // Copies the limits of Value (null leaves them as they are).
  void SetConstraints(TSizeConstraints* Value);
  // The menu bar that carries a maximized MDI child's buttons. Cleared when
  // a component of the same owner with that identity is removed.
  TComponent* GetMenuBar() const { return FMenuBar; }
  void SetMenuBar(TComponent* Value) { FMenuBar = Value; }
  bool GetMinimizeApplication() const { return FSettings.MinimizeApplication; }
  void SetMinimizeApplication(bool Value) { FSettings.MinimizeApplication = Value; }
  TQvAnimation GetShowAnimation() const { return FSettings.ShowAnimation; }
  void SetShowAnimation(TQvAnimation Value) { FSettings.ShowAnimation = Value; }
  int32_t GetShowAnimationTime() const { return FSettings.ShowAnimationTime; }
  void SetShowAnimationTime(int32_t Value) { FSettings.ShowAnimationTime = Value; }
  bool GetStayOnTop() const { return FSettings.StayOnTop; }
  void SetStayOnTop(bool Value);
  // The system menu's popup settings, given to its items each time it is
  // built.
  const TQvPopupSettings& GetSysMenuPopupSettings() const { return FSettings.SysMenuPopup; }
  void SetSysMenuPopupSettings(const TQvPopupSettings& Value) { FSettings.SysMenuPopup = Value; }
  bool GetSysMenuBlend() const { return FSettings.SysMenuPopup.Blend; }
  void SetSysMenuBlend(bool Value) { FSettings.SysMenuPopup.Blend = Value; }
  int32_t GetSysMenuBlendValue() const { return FSettings.SysMenuPopup.BlendValue; }
  void SetSysMenuBlendValue(int32_t Value) { FSettings.SysMenuPopup.BlendValue = Value; }
  bool GetSysMenuDropShadow() const { return FSettings.SysMenuPopup.DropShadow; }
  void SetSysMenuDropShadow(bool Value) { FSettings.SysMenuPopup.DropShadow = Value; }
  int32_t GetSysMenuShadowWidth() const { return FSettings.SysMenuPopup.ShadowWidth; }
  void SetSysMenuShadowWidth(int32_t Value) { FSettings.SysMenuPopup.ShadowWidth = Value; }
  TQvAnimation GetSysMenuShowAnimation() const { return FSettings.SysMenuPopup.ShowAnimation; }
  void SetSysMenuShowAnimation(TQvAnimation Value) { FSettings.SysMenuPopup.ShowAnimation = Value; }
  int32_t GetSysMenuShowAnimationTime() const { return FSettings.SysMenuPopup.ShowAnimationTime; }
  void SetSysMenuShowAnimationTime(int32_t Value) { FSettings.SysMenuPopup.ShowAnimationTime = Value; }
  const TPaintEvent& GetOnPaint() const { return FOnPaint; }
  void SetOnPaint(const TPaintEvent& Value) { FOnPaint = Value; }
  // Published by descendants; setting it only stores and refreshes the frame.
  TQvWindowState GetWindowState() const { return FStates->State(); }
  void SetWindowState(TQvWindowState Value);

  // Makes the system measure and paint the frame again (the form's width
  // changes by one pixel and back).
  void RefreshFrame();
  void UpdateTrayIcon() { FTray->UpdateIcon(); }
  void RemoveTrayIcon() { FTray->Remove(); }
  void SetOwnerBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  void SetOwnerBoundsRect(const TRect& R) { SetOwnerBounds(R.Left, R.Top, R.Width(), R.Height()); }
  void AppMinimize(TObject* Sender) { FStates->AppMinimize(Sender); }
  void AppRestore(TObject* Sender) { FStates->AppRestore(Sender); }

  // Where a descendant changes the frame. Window-relative rectangles, by
  // default the look's and the window states'.
  // An item of the system menu (its root or an entry), of the look's class.
  virtual TQvCustomItem* CreateSysMenuItem(TComponent* AOwner);
  virtual TRect GetButtonRect(TQvBorderIcon Button) { return FLook->ButtonRect(*this, Button); }
  virtual TRect GetClientArea() { return FLook->ClientArea(*this); }
  virtual TRect GetRollupRect() { return FStates->RollupRect(); }
  virtual TRect GetMinimizedRect() { return FStates->MinimizedRect(); }
  virtual TRect GetMaximizedRect() { return FStates->MaximizedRect(); }
  virtual TPoint GetMaxTrackSize();
  virtual TPoint GetMinTrackSize();
  // The region given to the window after a size change; 0 keeps it rectangular.
  // The caller hands it to the system, which owns it from then on.
  virtual HRGN CreateFrameRegion() { return nullptr; }
  virtual void PaintFrame(TQvBitmap* Bitmap) { FLook->PaintFrame(*this, Bitmap); }
  virtual void PaintClient(TQvBitmap* Bitmap);
  virtual TQvHitZone HitTestZone(int32_t X, int32_t Y) { return FMouse->HitTestZone(X, Y); }
  virtual void FrameMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    FMouse->Down(Button, Shift, X, Y);
  }
  virtual void FrameMouseMove(TShiftState Shift, int32_t X, int32_t Y) { FMouse->Move(Shift, X, Y); }
  virtual void FrameMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    FMouse->Up(Button, Shift, X, Y);
  }
  // The caption band above the client area (the whole client area without a
  // caption).
  virtual TRect GetCaptionBand() { return FLook->CaptionBand(*this); }

  // The look the frame is laid out and painted with; the default look until
  // another is installed (null installs it again). The next size
  // calculation and repaint show a new one.
  const IQvFrameLook& Look() const { return *FLook; }
  void SetLook(const IQvFrameLook* Value);

  TRect GetFrameRect() const { return Rect(0, 0, FrameWidth(), FrameHeight()); }
  // The area the window lives in: the parent window's client rectangle, or
  // the desktop work area for a top-level window.
  TRect GetWorkArea() { return WorkAreaOf(GetOwnerHandle()); }
  TPoint ScreenToFrame(TPoint ScreenPoint) { return ScreenToWindowPoint(GetOwnerForm(), ScreenPoint); }
  // Magnetic edges: the proposed bounds (coordinates of GetWorkArea) snapped.
  // MagneticValue is a distance on a 96-DPI desktop; the shadow is already
  // as wide as it is on the screen.
  TRect SnapToEdges(const TRect& R) {
    if (!FSettings.Magnetic) return R;
    return ::SnapToEdges(R, GetWorkArea(), QvScaleToDpi(FSettings.MagneticValue, Dpi()),
                         HasShadow() ? ShadowWidth() : 0);
  }

  // Window states (forms/QvFormStates.h).
  void Maximize() { FStates->Maximize(); }
  void Minimize() { FStates->Minimize(); }
  void Rollup() { FStates->Rollup(); }
  void MinimizeToTray() { FStates->MinimizeToTray(); }
  void Restore() { FStates->Restore(); }
  void CloseOwner() { FStates->CloseOwner(); }
  void ShowContextHelp() { FStates->ShowContextHelp(); }
  // The notification-area window's messages: the icon's clicks, then the
  // message table as if the form had the message.
  void TrayWndProc(TMessage& Message) { FTray->WndProc(Message); }

  // System menu (forms/QvSysMenu.h).
  void BuildSysMenu() { FSysMenuLink->Build(); }
  TQvCustomItem* AddSysMenuItem(const std::string& Caption, TShortCut ShortCut) {
    return FSysMenuLink->AddItem(Caption, ShortCut);
  }
  void SysMenuItemClick(TObject* Sender) { FSysMenuLink->ItemClick(Sender); }
  // False when the program freed this component while its menu was open:
  // the caller must not touch it then.
  bool PopupSysMenu() { return FSysMenuLink->Popup(); }
  // The menu of the last opening; null before the first.
  TQvCustomItem* SysMenu() const { return FSysMenuLink->Menu(); }

  // MDI cooperation (forms/QvMDILink.h).
  TCustomForm* GetMDIParentForm() { return FMDILink->ParentForm(); }
  TQvCustomForm* GetMDIParentSkin() { return FMDILink->ParentSkin(); }
  bool IsMDIChildMaximized() { return FMDILink->IsChildMaximized(); }
  // Whether the hooked form is the active child of its MDI parent: the one
  // whose caption the parent shows merged while it is maximized.
  bool IsActiveMDIChild() { return FMDILink->IsActiveChild(); }
  void UpdateMDICaption() { FMDILink->UpdateCaption(); }
  void RestoreMaximizedChildren() { FMDILink->RestoreMaximizedChildren(); }
  void MDIClientWndProc(TMessage& Message) { FMDILink->ClientWndProc(Message); }

  // Painting (render/QvFramePipeline.h). PaintCaption and PaintCaptionButton
  // paint the default look's caption and buttons, the latter on the bitmap a
  // caption is being painted on and nowhere else.
  void PaintCaption(TQvBitmap* Bitmap) { DefaultFrameLook().PaintFormCaption(*this, Bitmap); }
  void PaintCaptionButton(const TRect& R, TQvBorderIcon Button, bool Pressed) {
    DefaultFrameLook().PaintCaptionButton(*this, FPipeline->PaintCache().CaptionTarget(), R, Button, Pressed);
  }
  // The caption's icon at the size captions show it, copied from its
  // resources once for as long as the icon stays: the menu bar standing in
  // for a maximized child's caption draws the copy its frame draws.
  HICON CaptionIcon() {
    return FPipeline->PaintCache().IconAtSize(CaptionIconOf(GetOwnerForm()), CaptionIconWidth(Dpi()),
                                              CaptionIconHeight(Dpi()));
  }
  void RedrawFrame() { FPipeline->RedrawFrame(); }
  void UpdateFrameBuffer() { FPipeline->UpdateFrameBuffer(); }
  void CaptureBackground(bool WholeScreen) { FPipeline->CaptureBackground(WholeScreen); }
  void PlayShowAnimation() { FPipeline->PlayShowAnimation(); }

  // Read access for the collaborators, the tests and descendants.
  TQvBitmap* FrameBitmap() const { return FPipeline->FrameBitmap(); }
  TQvBitmap* BackgroundBitmap() const { return FPipeline->BackgroundBitmap(); }
  int32_t FrameWidth() const { return FPipeline->FrameWidth(); }
  int32_t FrameHeight() const { return FPipeline->FrameHeight(); }
  int32_t WindowWidth() const { return FPipeline->WindowWidth(); }
  int32_t WindowHeight() const { return FPipeline->WindowHeight(); }
  bool FormActive() const { return FPipeline->FormActive(); }
  bool HasShadow() const { return FPipeline->HasShadow(); }
  int32_t ShadowWidth() const { return FPipeline->ShadowWidth(); }
  HWND TrayWindow() const { return FTray->Window(); }
  const NOTIFYICONDATAA& TrayData() const { return FTray->Data(); }
  // The form this component was placed on, also after the hook let go of it.
  TForm* PlacedOn() const { return FOwnerForm; }
  bool IsOwnerMDIChild() const;
  bool IsOwnerMDIForm() const;
  bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
  bool IsLoading() const { return ComponentState().Contains(csLoading); }
  // The DPI the frame is laid out at: the window's, read once it exists and
  // kept until the window moves to a monitor of another DPI
  // (WM_DPICHANGED); the desktop's before there is a window.
  int32_t Dpi() const;
  // Lays the frame out at Value from now on, measuring it again when that
  // is a change (for a window that knows its DPI before the system tells,
  // such as a popup about to open on another monitor).
  void SetDpi(int32_t Value);
  // The system metrics the default layout follows, at the frame's DPI, kept
  // until the system announces a change of them.
  virtual TQvFrameMetrics FrameMetrics() const { return KeptFrameMetrics(Dpi()); }
  // The settings and size the default layout works from.
  TQvFrameLayoutState LayoutState() const {
    return TQvFrameLayoutState{FSettings.BorderStyle,
                               FSettings.BorderIcons,
                               GetWindowState(),
                               IsOwnerMDIChild(),
                               FrameWidth(),
                               FrameHeight(),
                               Dpi()};
  }

  // The collaborators, for each other and for the tests.
  TQvFramePipeline& Pipeline() const { return *FPipeline; }
  TQvFrameMouse& Mouse() const { return *FMouse; }
  TQvFormStates& States() const { return *FStates; }
  TQvTrayIcon& Tray() const { return *FTray; }
  TQvMDILink& MDILink() const { return *FMDILink; }

 protected:
  // For a form on a top-level window that hears the system's announcements
  // itself and never goes to the tray: the hidden window is made only if the
  // tray asks for it after all.
  struct TWithoutTrayWindow {};
  TQvCustomForm(TComponent* AOwner, TWithoutTrayWindow);

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void HookChanged(bool Hooked) override;
  // Held by a descendant whose hidden window is always sized before it first
  // shows: that size change measures the frame, and until then the refresh
  // that the hooking and every setting ask for (two size changes and a
  // region each) would be done for nothing.
  void HoldFrameRefresh(bool Value) { FFrameRefreshHeld = Value; }

 private:
  template <class T>
  void StoreAndRefresh(T& Field, T Value) {
    Field = Value;
    RefreshFrame();
  }
  void ConstraintsChanged(TObject* Sender);
  bool WMNCActivate(TMessage& Message);
  bool WMDpiChanged(TMessage& Message);

  TComponent* FMenuBar = nullptr;  // borrowed: owned by the form; cleared by Notification
  TQvFormSettings FSettings;
  TPaintEvent FOnPaint;
  std::unique_ptr<TSizeConstraints> FConstraints;
  bool FFrameRefreshHeld = false;
  // 0 until read from the window (or set): see Dpi().
  mutable int32_t FDpi = 0;
  // Borrowed: a look holds no state of its own and lives as long as the
  // program, so one object serves every form that wears it.
  const IQvFrameLook* FLook;
  std::unique_ptr<TQvFramePipeline> FPipeline;
  std::unique_ptr<TQvFrameMouse> FMouse;
  std::unique_ptr<TQvFormStates> FStates;
  std::unique_ptr<TQvTrayIcon> FTray;
  std::unique_ptr<TQvSysMenu> FSysMenuLink;
  std::unique_ptr<TQvMDILink> FMDILink;
};

// Registers the skinned-form class for form descriptions.
void RegisterQvFormClasses();
