// Controls: TControl, the visual component with a parent, bounds, alignment,
// anchors, visibility, colour and font; and TWinControl, the control with a
// window of its own. A windowed control creates its window on demand through
// CreateParams / CreateWnd, receives its messages through a window procedure
// bound to the object (GetWindowLongPtrW(GWLP_WNDPROC) is that procedure, so
// others can subclass on top of it and call it as the previous procedure),
// dispatches them by number (the class's Dispatch, then its ancestors') and
// hands what nobody handles to the window's default procedure. Every window is
// a wide one (its class and procedures are the platform's W kind), so the
// text in its messages is UTF-16 and no caption goes through the ANSI code
// page; the control converts at that boundary to the UTF-8 it keeps.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib/Classes.h"
#include "classlib/Color.h"
#include "classlib/Font.h"
#include "classlib/SizeConstraints.h"
#include "classlib/Types.h"

class TWinControl;

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using enum TAlign;
enum class TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using enum TAnchorKind;
using TAnchors = TSet<TAnchorKind>;

// Messages the class library sends to its own controls.
inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 3;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
// The mouse came over a windowed control's client area, or left it (also
// for a child window that covers it): only the innermost window under the
// mouse counts as entered.
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 22;
inline constexpr UINT CM_RECREATEWND = CM_BASE + 51;

// What CreateParams fills in before the window is created.
struct TCreateParams {
  std::string Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSW WindowClass{};  // lpfnWndProc: the window's default procedure
  std::string WinClassName;
};

// What a new control is, and what a form description leaves out.
struct TControlDefaults {
  static constexpr TAlign Align = alNone;
  static constexpr TAnchors Anchors{akLeft, akTop};
  static constexpr bool Enabled = true;
};

class TControl : public TComponent {
 public:
  QV_CLASS(TControl, TComponent)
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  void BeforeDestruction() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Bounds in the parent's client coordinates (screen coordinates for a
  // top-level window, the MDI client's for an MDI child).
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }
  // The client area in the control's own coordinates.
  virtual TRect GetClientRect() const;
  int32_t ClientWidth() const { return GetClientRect().Right; }
  int32_t ClientHeight() const { return GetClientRect().Bottom; }
  virtual void SetClientWidth(int32_t Value);
  virtual void SetClientHeight(int32_t Value);
  // The screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(TPoint P);
  TPoint ScreenToClient(TPoint P);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  // Whether the control would show its hint. The class library has no hint
  // window: the setting is only kept and streamed for those who publish it.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  // The background colour (a windowed control erases with it).
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // Owned by the control; change it in place or with Assign.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }

  // The control's text (a windowed control keeps it in its window).
  virtual std::string GetText() const;
  virtual void SetText(const std::string& Value);

  // Sends a message straight to WndProc, without the window.
  intptr_t Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
  virtual void WndProc(TMessage& Message);
  virtual void Invalidate();
  void Update();
  void Repaint() {
    Invalidate();
    Update();
  }

  const TNotifyEvent& GetOnResize() const { return FOnResize; }
  void SetOnResize(const TNotifyEvent& Value) { FOnResize = Value; }

 protected:
  void Dispatch(TMessage& Message) override;
  // The bounds were changed: tell the parent to realign and run OnResize.
  virtual void Resize();
  void RequestAlign();
  // The window's own opinion of the bounds, after the system moved it.
  void UpdateBoundsFields(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  virtual void ConstraintsChanged();
  void Loaded() override;
  // Whether Visible is written to a form description (controls: when hidden).
  virtual bool VisibleStored() const;
  // The colour a control of this class has unless told otherwise.
  virtual TColor DefaultColor() const { return clWindow; }
  virtual bool ColorStored() const { return FColor != DefaultColor(); }
  virtual void ColorChanged() { Invalidate(); }
  virtual void FontChanged();
  // The place written to a form description (a form placed by the system
  // writes the place it was designed with).
  virtual int32_t StreamedLeft() const { return FLeft; }
  virtual int32_t StreamedTop() const { return FTop; }
  // Whether Width and Height are written (forms write their client size).
  virtual bool SizeStored() const { return true; }

  int32_t FLeft = 0;
  int32_t FTop = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  bool FVisible = true;
  bool FEnabled = TControlDefaults::Enabled;
  bool FShowHint = false;
  std::string FText;

 private:
  friend class TWinControl;
  TWinControl* FParent = nullptr;  // borrowed: the parent lists this control and unlinks it on free
  TAlign FAlign = TControlDefaults::Align;
  TAnchors FAnchors = TControlDefaults::Anchors;
  // Anchor distances to the parent's right and bottom edges, kept while the
  // parent resizes.
  int32_t FAnchorRight = 0;
  int32_t FAnchorBottom = 0;
  std::unique_ptr<TSizeConstraints> FConstraints;
  std::unique_ptr<TFont> FFont;
  TColor FColor = clWindow;
  TNotifyEvent FOnResize;
};

class TWinControl : public TControl {
 public:
  QV_CLASS(TWinControl, TControl)
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  void BeforeDestruction() override;

  // The window, created first when it does not exist yet.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // Destroys the window and makes a new one for the same object.
  void RecreateWnd();
  void DestroyHandle();

  // Every child control, windowed or not, in insertion order.
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;
  bool ContainsControl(const TControl* Control) const;

  void WndProc(TMessage& Message) override;
  // The window's default processing: the procedure of its window class (or
  // the one it had when the class library bound itself to it). Never goes
  // through GetWindowLongPtrW(GWLP_WNDPROC), so a subclasser may call it.
  virtual void DefWndProc(TMessage& Message);
  void DefaultHandler(TMessage& Message) override;

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  TRect GetClientRect() const override;
  TPoint ClientOrigin() override;
  void SetVisible(bool Value) override;
  void SetEnabled(bool Value) override;
  std::string GetText() const override;
  void SetText(const std::string& Value) override;
  void Invalidate() override;

  // Paints the window and its children into DC at (X, Y) as they are now.
  void PaintTo(HDC DC, int32_t X, int32_t Y);
  // Paints the visible non-windowed children into DC, starting with First
  // (null: all of them).
  void PaintControls(HDC DC, TControl* First);
  // WM_PAINT: the window's own painting, then its non-windowed children.
  void PaintHandler(TMessage& Message);
  void SetFocus();
  bool Focused() const;
  // Brings the window to the top of its siblings.
  virtual void BringToFront();
  bool Showing() const;
  // Lays the aligned children out in the client area again.
  void Realign();

  // The control that owns the window Wnd, or null.
  static TWinControl* FindControl(HWND Wnd);

  // A form description holds each control in the block of its parent.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  void Dispatch(TMessage& Message) override;
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  // Creates the windows of the windowed children after this one exists.
  virtual void CreateHandleChildren();
  virtual void PaintWindow(HDC DC);
  void FontChanged() override;
  // Places the aligned and anchored children inside Rect (client coordinates).
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  // The rectangle the aligned children share (the client area by default).
  virtual TRect GetAlignRect();
  // Reads the bounds back from the window after the system moved it.
  void UpdateBounds();
  // The object-bound procedure that the window calls.
  WNDPROC ObjectInstance() const { return FObjectInstance; }
  // The window's default procedure (set from CreateParams' window class).
  WNDPROC DefaultWindowProc() const { return FDefWndProc; }
  void SetDefaultWindowProc(WNDPROC Proc) { FDefWndProc = Proc; }
  // Binds a window that the system has just created to this object: stores
  // the handle and subclasses the window with the object's procedure.
  void AttachHandle(HWND Wnd);
  // For a window the system creates on this control's behalf (an MDI child
  // made by its client window): its first message binds it to this control.
  void SetCreationControl();
  static void ClearCreationControl();
  void Loaded() override;

  HWND FHandle = nullptr;  // owned: destroyed by DestroyWnd

 private:
  friend class TControl;
  friend LRESULT CALLBACK InitWndProc(HWND, UINT, WPARAM, LPARAM);
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  void MainWndProc(TMessage& Message);
  void ShowingChanged();
  // The first mouse move asks the system for WM_MOUSELEAVE and announces
  // CM_MOUSEENTER; the leave announces CM_MOUSELEAVE.
  void TrackMouse();
  void MouseLeft();

  WNDPROC FObjectInstance = nullptr;  // owned: FreeObjectInstance in the destructor
  WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;  // borrowed: the children unlink themselves
  int FAlignLevel = 0;
  TSize FLastAlignSize{};  // client size at the last layout, for anchors
  bool FRecreating = false;
  bool FDestroyingHandle = false;
  bool FMouseTracked = false;  // the system reports the mouse leaving the window
};

// Registers the class library's control classes for form descriptions.
void RegisterControlClasses();
