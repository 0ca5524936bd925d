// The skinned-form component: dropped on a form, it hooks the form's window
// procedure and takes over the whole non-client area. It tells the system
// where the client area lies and what lies under the mouse, draws the border
// and caption itself into an off-screen bitmap (optionally translucent over a
// capture of the screen, with a drop shadow for popup forms), keeps its own
// window states (maximized, minimized, rolled up, hidden in the notification
// area), and cooperates with MDI frames and children.
//
// The class is large because the frame is one thing to the system; its
// member functions are spread over sources by concern:
//   forms/QvForms.cpp          properties, lifecycle, message table, application chain
//   forms/QvFormsGeometry.cpp  client area, buttons, hit testing, state rectangles
//   forms/QvFormStates.cpp     window states and the notification-area window
//   forms/QvFormMouse.cpp      presses, drags and releases on the frame
//   forms/QvFormMDI.cpp        MDI parent and child cooperation
//   forms/QvFormSysMenu.cpp    the system menu and its keys
//   render/QvFramePaint.cpp    the default look, caption fonts and glyphs
//   render/QvFramePipeline.cpp non-client paint, erase, translucency, shadow, MDI client
//   render/QvShowAnimation.cpp the show animation
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "classlib/Classes.h"
#include "classlib/ShiftState.h"
#include "classlib/ShortCuts.h"
#include "classlib/SizeConstraints.h"
#include "classlib/TypInfo.h"
#include "classlib/Types.h"
#include "forms/QvCommonConst.h"
#include "forms/QvFormTypes.h"
#include "hooks/QvHookComponent.h"
#include "items/QvPopupSettings.h"
#include "render/QvFrameLayout.h"

class IQvMDIButtonBar;
class IQvMenuBarKeys;
class TCanvas;
class TFont;
class TImageList;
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

  // Published settings.
  bool GetBlend() const { return FBlend; }
  void SetBlend(bool Value);
  int32_t GetBlendValue() const { return FBlendValue; }
  void SetBlendValue(int32_t Value);
  TQvBorderIcons GetBorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TQvBorderIcons Value);
  TQvBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TQvBorderStyle Value);
  bool GetCanResize() const { return FCanResize; }
  void SetCanResize(bool Value);
  bool GetCanMove() const { return FCanMove; }
  void SetCanMove(bool Value);
  bool GetMagnetic() const { return FMagnetic; }
  void SetMagnetic(bool Value) { FMagnetic = Value; }
  int32_t GetMagneticValue() const { return FMagneticValue; }
  void SetMagneticValue(int32_t Value) { FMagneticValue = Value; }
  TSizeConstraints* GetConstraints() const { return FConstraints.get(); }
  // Copies the limits of Value (null leaves them as they are).
  void SetConstraints(TSizeConstraints* Value);
  // The menu bar that carries a maximized MDI child's buttons. Cleared when
  // a component of the same owner with that identity is removed.
  TComponent* GetMenuBar() const { return FMenuBar; }
  void SetMenuBar(TComponent* Value) { FMenuBar = Value; }
  bool GetMinimizeApplication() const { return FMinimizeApplication; }
  void SetMinimizeApplication(bool Value) { FMinimizeApplication = Value; }
  TQvAnimation GetShowAnimation() const { return FShowAnimation; }
  void SetShowAnimation(TQvAnimation Value) { FShowAnimation = Value; }
  int32_t GetShowAnimationTime() const { return FShowAnimationTime; }
  void SetShowAnimationTime(int32_t Value) { FShowAnimationTime = Value; }
  bool GetStayOnTop() const { return FStayOnTop; }
  void SetStayOnTop(bool Value);
  // The system menu's popup settings, given to its items each time it is
  // built.
  const TQvPopupSettings& GetSysMenuPopupSettings() const { return FSysMenuPopup; }
  void SetSysMenuPopupSettings(const TQvPopupSettings& Value) { FSysMenuPopup = Value; }
  bool GetSysMenuBlend() const { return FSysMenuPopup.Blend; }
  void SetSysMenuBlend(bool Value) { FSysMenuPopup.Blend = Value; }
  int32_t GetSysMenuBlendValue() const { return FSysMenuPopup.BlendValue; }
  void SetSysMenuBlendValue(int32_t Value) { FSysMenuPopup.BlendValue = Value; }
  bool GetSysMenuDropShadow() const { return FSysMenuPopup.DropShadow; }
  void SetSysMenuDropShadow(bool Value) { FSysMenuPopup.DropShadow = Value; }
  int32_t GetSysMenuShadowWidth() const { return FSysMenuPopup.ShadowWidth; }
  void SetSysMenuShadowWidth(int32_t Value) { FSysMenuPopup.ShadowWidth = Value; }
  TQvAnimation GetSysMenuShowAnimation() const { return FSysMenuPopup.ShowAnimation; }
  void SetSysMenuShowAnimation(TQvAnimation Value) { FSysMenuPopup.ShowAnimation = Value; }
  int32_t GetSysMenuShowAnimationTime() const { return FSysMenuPopup.ShowAnimationTime; }
  void SetSysMenuShowAnimationTime(int32_t Value) { FSysMenuPopup.ShowAnimationTime = Value; }
  const TPaintEvent& GetOnPaint() const { return FOnPaint; }
  void SetOnPaint(const TPaintEvent& Value) { FOnPaint = Value; }
  // Published by descendants; setting it only stores and refreshes the frame.
  TQvWindowState GetWindowState() const { return FWindowState; }
  void SetWindowState(TQvWindowState Value);

  // Makes the system measure and paint the frame again (the form's width
  // changes by one pixel and back).
  void RefreshFrame();
  void UpdateTrayIcon();
  void RemoveTrayIcon();
  void SetOwnerBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  void SetOwnerBoundsRect(const TRect& R);
  void AppMinimize(TObject* Sender);
  void AppRestore(TObject* Sender);

  // Frame layout (window-relative rectangles). Virtual in this order.
  // An item of the system menu (its root or an entry), of the look's class.
  virtual TQvCustomItem* CreateSysMenuItem(TComponent* AOwner);
  virtual TRect GetButtonRect(TQvBorderIcon Button);
  virtual TRect GetClientArea();
  virtual TRect GetRollupRect();
  virtual TRect GetMinimizedRect();
  virtual TRect GetMaximizedRect();
  virtual TPoint GetMaxTrackSize();
  virtual TPoint GetMinTrackSize();
  // The region given to the window after a size change; 0 keeps it rectangular.
  // The caller hands it to the system, which owns it from then on.
  virtual HRGN CreateFrameRegion();
  virtual void PaintFrame(TQvBitmap* Bitmap);
  virtual void PaintClient(TQvBitmap* Bitmap);
  virtual TQvHitZone HitTestZone(int32_t X, int32_t Y);
  virtual void FrameMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void FrameMouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void FrameMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

  // Geometry helpers.
  TRect GetFrameRect() const { return Rect(0, 0, FFrameWidth, FFrameHeight); }
  // The caption band above the client area (the whole client area without a
  // caption); a look with captions of its own size overrides it.
  virtual TRect GetCaptionBand();
  // The area the window lives in: the parent window's client rectangle, or
  // the desktop work area for a top-level window.
  TRect GetWorkArea();
  TPoint ScreenToFrame(TPoint ScreenPoint);

  // Window states.
  void Maximize();
  void Minimize();
  void Rollup();
  void MinimizeToTray();
  void Restore();
  void CloseOwner();
  void ShowContextHelp();
  void TrayWndProc(TMessage& Message);

  // System menu: built afresh from the window state and the border icons
  // each time it opens, shown as one of the suite's popup menus (in the
  // tray at the mouse, otherwise at the client area's top-left corner) and
  // closed again before PopupSysMenu returns. The entries are the string
  // table's texts; a chosen one runs its state operation afterwards, from
  // the application's loop.
  void BuildSysMenu();
  TQvCustomItem* AddSysMenuItem(const std::string& Caption, TShortCut ShortCut);
  void SysMenuItemClick(TObject* Sender);
  // False when the program freed this component while its menu was open:
  // the caller must not touch it then.
  bool PopupSysMenu();
  // The menu of the last opening; null before the first.
  TQvCustomItem* SysMenu() const { return FSysMenu; }

  // MDI cooperation.
  TCustomForm* GetMDIParentForm();
  TQvCustomForm* GetMDIParentSkin();
  bool IsMDIChildMaximized();
  // Whether the hooked form is the active child of its MDI parent: the one
  // whose caption the parent shows merged while it is maximized.
  bool IsActiveMDIChild();
  void UpdateMDICaption();
  void RestoreMaximizedChildren();

  // Magnetic edges: the proposed bounds (coordinates of GetWorkArea) snapped.
  TRect SnapToEdges(const TRect& R);

  // Painting.
  void PaintCaption(TQvBitmap* Bitmap);
  void PaintCaptionButton(const TRect& R, TQvBorderIcon Button, bool Pressed);
  void RedrawFrame();
  void UpdateFrameBuffer();
  void CaptureBackground(bool WholeScreen);
  void PlayShowAnimation();
  void MDIClientWndProc(TMessage& Message);

  // Read access for the painting, the tests and descendants.
  TQvBitmap* FrameBitmap() const { return FFrameBitmap.get(); }
  TQvBitmap* BackgroundBitmap() const { return FBackgroundBitmap.get(); }
  int32_t FrameWidth() const { return FFrameWidth; }
  int32_t FrameHeight() const { return FFrameHeight; }
  int32_t WindowWidth() const { return FWindowWidth; }
  int32_t WindowHeight() const { return FWindowHeight; }
  bool FormActive() const { return FFormActive; }
  bool HasShadow() const { return FHasShadow; }
  int32_t ShadowWidth() const { return FShadowWidth; }
  HWND TrayWindow() const { return FTrayWindow; }
  const NOTIFYICONDATAA& TrayData() const { return FTrayData; }

 protected:
  // For a form on a top-level window that hears the system's announcements
  // itself and never goes to the tray: the hidden window is made only if the
  // tray asks for it after all.
  struct TWithoutTrayWindow {};
  TQvCustomForm(TComponent* AOwner, TWithoutTrayWindow);
  // Makes the hidden window for the tray icon and the announcements, once.
  void AllocateTrayWindow();

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void HookChanged(bool Hooked) override;

  // The system metrics the default layout follows, read again at every call
  // so that a change of the desktop's sizes shows at once.
  virtual TQvFrameMetrics FrameMetrics() const;
  // The settings and size the default layout works from.
  TQvFrameLayoutState LayoutState() const;
  bool IsOwnerMDIChild() const;
  bool IsOwnerMDIForm() const;
  bool IsDesigning() const { return ComponentState().Contains(csDesigning); }

  // Paints the frame bands through Paint, unless nothing they depend on has
  // changed since the last paint of the same Look: then the bands kept from
  // that paint are put back, which costs no more than copying them to the
  // window. Paint gets the client area and the title to show (null without a
  // form); with CaptionOnly the border is still what was kept and only the
  // caption band is painted afresh (an activation change, a press, a title).
  // Looks are told apart by number; the default look is 0.
  using TFramePainter =
      std::function<void(const TRect& ClientArea, const std::string* Title, bool CaptionOnly)>;
  void PaintFrameKept(TQvBitmap* Bitmap, uint8_t Look, const TFramePainter& Paint);
  // The caption in Band: the gradient, the title shortened so that it leaves
  // TitleReserve pixels free up to the frame's right edge, then the close
  // button, the icon and the other buttons through PaintButton, each with its
  // pressed state. While it runs, CaptionTarget is Bitmap.
  using TCaptionButtonPainter = std::function<void(const TRect& R, TQvBorderIcon Button, bool Pressed)>;
  void PaintCaptionIn(TQvBitmap* Bitmap, const std::string* Title, const TRect& Band, int32_t TitleReserve,
                      const TCaptionButtonPainter& PaintButton);
  // The bitmap the caption buttons are being painted on, or null.
  TQvBitmap* CaptionTarget() const { return FCaptionTarget; }
  bool IsLoading() const { return ComponentState().Contains(csLoading); }

  // Message handlers, reached through Dispatch.
  void WMActivate(TMessage& Message);
  void WMPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMWindowPosChanging(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCHitTest(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMNCActivate(TMessage& Message);
  void WMNCMouseMove(TMessage& Message);
  void WMNCLButtonDown(TMessage& Message);
  void WMNCLButtonUp(TMessage& Message);
  void WMNCLButtonDblClk(TMessage& Message);
  void WMNCRButtonDown(TMessage& Message);
  void WMNCRButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMCaptureChanged(TMessage& Message);
  void WMCancelMode(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void WMMDIActivate(TMessage& Message);
  // A maximized MDI child whose form is freed without being restored takes
  // its part of the parent's caption along.
  void OwnerFormFreed();
  void QMFrameChanged(TMessage& Message);
  void QMQueryBlend(TMessage& Message);
  void QMMaximize(TMessage& Message);
  // After the form's own processing: WM_SIZE of an MDI frame.
  void AfterWMSize(TMessage& Message);

  std::unique_ptr<TSizeConstraints> FConstraints;
  TOwned<TQvBitmap> FBackgroundBitmap;
  TOwned<TQvBitmap> FFrameBitmap;
  TPoint FDownPoint;
  TPoint FLastPoint;
  TRect FRestoreBounds;
  TQvWindowState FPrevState = TQvWindowState::qwsNormal;
  NOTIFYICONDATAA FTrayData{};
  HWND FTrayWindow = nullptr;  // owned: made by AllocateHWnd, released by DeallocateHWnd
  TQvCustomItem* FSysMenu = nullptr;  // owned as a component of this one; root item of the system menu
  // Set while the system menu is open: an opening asked for meanwhile (the
  // tray icon is still there to be clicked) would free the menu being shown.
  bool FSysMenuShowing = false;
  // Set while a message of the notification-area window goes through the
  // handlers: its activation (it takes the foreground while the tray menu is
  // open) is not the form's.
  bool FDispatchingTrayMessage = false;
  TNotifyEvent FOldAppRestore;
  TNotifyEvent FOldAppMinimize;
  bool FAppEventsHooked = false;
  int32_t FLastTextLength = 0;
  bool FCapturing = false;
  bool FAnimating = false;
  bool FPaintAllowed = false;
  // An erase arrived while painting was held back; asked for again after.
  bool FEraseHeldBack = false;
  WNDPROC FOldClientProc = nullptr;
  WNDPROC FClientInstance = nullptr;  // owned: released or retired by the destructor
  bool FHasShadow = false;
  int32_t FShadowWidth = 4;
  TQvHitZone FPressedZone = TQvHitZone::qhzClient;
  TQvHitZone FHotZone = TQvHitZone::qhzClient;
  bool FFormActive = false;
  int32_t FFrameWidth = 0;
  int32_t FFrameHeight = 0;
  int32_t FWindowWidth = 0;
  int32_t FWindowHeight = 0;
  TShiftState FMouseShift;
  bool FReleasingCapture = false;
  // Set by a descendant whose hidden window is always sized before it first
  // shows: that size change measures the frame, and until then the refresh
  // that the hooking and every setting ask for (two size changes and a
  // region each) would be done for nothing.
  bool FFrameRefreshHeld = false;

 private:
  struct TAppChainLink;
  struct TClientProcLink;
  void HookApplicationEvents();
  void UnhookApplicationEvents();
  void SubclassMDIClient();
  void ReleaseMDIClient();
  void ConstraintsChanged(TObject* Sender);
  void AfterWMGetText(TMessage& Message);
  void AfterWMSetText(TMessage& Message);
  bool IsButtonPressed(TQvBorderIcon Button) const;
  // Draws translucent frame and shadow pixels over what was behind the window.
  void CompositeFrameBands(const TRect& C);
  void CompositeShadow();
  // Captures the screen behind the window about to appear, hidden meanwhile.
  void CaptureWhatIsBehind();
  // Steps of the window states.
  void TakeRestoreBounds();
  void BoundsBack();
  void LeaveMDIMaximizedLook();
  // The bar that carries the buttons of a maximized MDI child: the menu bar
  // of the parent skin, when it has one that can. Null otherwise.
  IQvMDIButtonBar* ParentMDIButtonBar();
  // The bar the form's keys go to: its own, or for an MDI child without one
  // the frame's, since the active child holds the keyboard. Null when none.
  IQvMenuBarKeys* KeysMenuBar();
  void ShowFromTray();
  void RestoreFromTray();
  void LeaveTrayForAnotherState();
  // A press on the frame activates the window as a press on an undressed
  // frame would.
  void ActivateFromFrame();
  // Ends a drag or a press on the frame without acting on it.
  void CancelFrameMouse();
  void ReleaseOwnCapture();
  // Mouse message points, window-relative.
  TPoint NonClientFramePoint(const TMessage& Message);
  TPoint ClientFramePoint(const TMessage& Message);

  bool FBlend = false;
  int32_t FBlendValue = 150;
  TQvBorderIcons FBorderIcons;
  TQvBorderStyle FBorderStyle = TQvBorderStyle::qbsStandard;
  bool FCanResize = true;
  bool FCanMove = true;
  bool FMagnetic = true;
  int32_t FMagneticValue = 20;
  TComponent* FMenuBar = nullptr;  // borrowed: owned by the form; cleared by Notification
  bool FMinimizeApplication = true;
  TQvAnimation FShowAnimation = TQvAnimation::qaNone;
  int32_t FShowAnimationTime = 400;
  bool FStayOnTop = false;
  TQvPopupSettings FSysMenuPopup = QvContainerPopupDefaults;
  TPaintEvent FOnPaint;
  TQvWindowState FWindowState = TQvWindowState::qwsNormal;
  // Shared with the handlers placed on the application object, which may
  // outlive this component inside another component's saved handlers.
  std::shared_ptr<TAppChainLink> FAppLink;
  // Shared with the MDI client window's procedure, which may outlive this
  // component when another procedure was installed on top of it.
  std::shared_ptr<TClientProcLink> FClientLink;
  // The bitmap PaintCaption is drawing on, for PaintCaptionButton; borrowed.
  TQvBitmap* FCaptionTarget = nullptr;
  // What the default look painted last and what it keeps between paints
  // (render/QvFramePaint.cpp).
  struct TFramePaintCache;
  std::shared_ptr<TFramePaintCache> FPaintCache;
  TFramePaintCache& PaintCache();
  void PaintDefaultCaption(TQvBitmap* Bitmap, const std::string* Title);
};

// Removes the sunken edge of an MDI client window; 0 is allowed.
void RemoveClientEdge(HWND Wnd);

// The frame metrics every skinned form lays out with are read from the system
// once and kept until it announces a change (IsFrameMetricsChange); a program
// that changes them without the announcement calls InvalidateFrameMetrics.
void InvalidateFrameMetrics();
bool IsFrameMetricsChange(uint32_t Msg);

// Registers the skinned-form class for form descriptions.
void RegisterQvFormClasses();

// Unit globals shared by every skinned form: the desktop's caption fonts and
// the caption glyphs of the system menu (indices: close, minimize, maximize,
// restore, roll-up, tray). They exist from the application's initialisation
// (QvSuiteUnits) to program end.
extern TFont* CaptionFont;
extern TFont* SmallCaptionFont;
extern TImageList* CaptionGlyphs;
void CreateCaptionFonts();
void CreateCaptionGlyphs();

namespace QvCaptionGlyph {
inline constexpr int Close = 0;
inline constexpr int Minimize = 1;
inline constexpr int Maximize = 2;
inline constexpr int Restore = 3;
inline constexpr int Rollup = 4;
inline constexpr int Tray = 5;
}  // namespace QvCaptionGlyph
