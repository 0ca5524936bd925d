// The suite's buffered windowed control, the base of the menu bar. It never
// paints straight onto its window: its whole picture lives in an off-screen
// bitmap that is rebuilt only when something changed and copied to the
// window on erase and paint. On top of that it can let its parent's
// background (and the sibling controls) show through, or lay its picture
// over that background at an opacity of its own. Descendants draw in two
// steps, DrawBackground and DrawContent, into the bitmap.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib/Classes.h"
#include "classlib/Controls.h"
#include "graphics/QvBitmap.h"

// Every suite control consumes this message without doing anything, so that
// the number stays the suite's own; nothing sends it.
inline constexpr UINT QM_CONTROLRESERVED = 0x0638;

class TQvCustomControl : public TWinControl {
 public:
  QV_CLASS(TQvCustomControl, TWinControl)
  explicit TQvCustomControl(TComponent* AOwner);
  ~TQvCustomControl() override;

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  // Rebuilds the picture at once, then has the window repainted.
  void Invalidate() override;

  // Published settings.
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool GetBlend() const { return FBlend; }
  void SetBlend(bool Value);
  // The opacity over the background; only its low byte counts.
  int32_t GetBlendValue() const { return FBlendValue; }
  void SetBlendValue(int32_t Value);
  const TNotifyEvent& GetOnMouseEnter() const { return FOnMouseEnter; }
  void SetOnMouseEnter(const TNotifyEvent& Value) { FOnMouseEnter = Value; }
  const TNotifyEvent& GetOnMouseLeave() const { return FOnMouseLeave; }
  void SetOnMouseLeave(const TNotifyEvent& Value) { FOnMouseLeave = Value; }

  bool MouseInControl() const { return FMouseInControl; }

  // Whether the owner form says its skin is translucent (never while
  // designing, and not without an owner form that has a window).
  bool IsFormBlended();
  // Rebuilds the bitmap when the picture is stale.
  void RenderBitmap();
  // Sizes the bitmaps to the control in steps of FBitmapStep: a bitmap
  // grows as soon as the control outgrows it and shrinks only when it is
  // more than one step too large.
  void UpdateBitmapSize();

 protected:
  void Dispatch(TMessage& Message) override;
  void Loaded() override;
  // A new window sits on a background the picture has not seen yet.
  void CreateWnd() override;
  TColor DefaultColor() const override { return clBtnFace; }

  // The control's colour over the whole bitmap, or for a transparent
  // control the parent's background (unless RenderBitmap has laid it there
  // already).
  virtual void DrawBackground();
  virtual void DrawContent() {}

  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void FocusEnter();
  virtual void FocusLeave();

  bool IsDesigning() const { return ComponentState().Contains(csDesigning); }

  TOwned<TQvBitmap> FBitmap;      // the picture; its (0, 0) is the client's (0, 0)
  TOwned<TQvBitmap> FBackBitmap;  // the parent's background, while Blend is on
  int32_t FBitmapStep = 30;
  bool FFocused = false;
  bool FRedrawNeeded = false;
  bool FTransparent = false;
  bool FBlend = false;
  int32_t FBlendValue = 150;
  bool FMouseInControl = false;
  TNotifyEvent FOnMouseEnter;
  TNotifyEvent FOnMouseLeave;
  // The size last given by SetBounds or a window position change, which may
  // be ahead of Width and Height while the window is being moved.
  int32_t FPaintWidth = 0;
  int32_t FPaintHeight = 0;
  // While set, what would rebuild the picture at once (Invalidate, a size
  // change) only marks it stale: a descendant that changes several things
  // in one go renders once at the end. Erasing still renders a stale picture.
  bool FRenderHeld = false;
  // RenderBitmap, unless renders are held.
  void RenderUnlessHeld();

 private:
  void WMWindowPosChanging(TMessage& Message);
  void WMPaint(TMessage& Message);
  bool HasPaintSize() const { return FPaintWidth > 0 && FPaintHeight > 0; }

  // Set while the picture is being rebuilt: painting the parent's background
  // lets sibling controls paint themselves, and a transparent sibling paints
  // its own background with this control in it.
  bool FRendering = false;
  // Set while the drawing steps run on a picture that holds the parent's
  // background already.
  bool FBackgroundLaid = false;
};

// Paints what lies behind Control into DC, in Control's client coordinates:
// the parent's client background (a skinned parent form recognizes the
// request by its tag and paints its own picture), the parent's non-windowed
// controls, and unless SkipSiblings (or while designing) the parent's other
// visible windowed controls. Nothing without a parent window.
void PaintParentBackground(TWinControl* Control, HDC DC, bool SkipSiblings);

// Registers the suite's control classes for form descriptions.
void RegisterQvControlClasses();
