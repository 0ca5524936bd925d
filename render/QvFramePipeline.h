// The way a skinned form's drawn frame reaches the screen. The pipeline owns
// the window-sized off-screen bitmap the look paints the frame and the client
// background into, the capture of what was behind the window, the kept bands
// and caption pieces (QvFramePaintCache), and the sizes the form measured in
// WM_WINDOWPOSCHANGING. Translucent pixels and the drop shadow are
// composited over the capture, and only the frame bands are copied to the
// window; the client background goes through WM_ERASEBKGND.
//
// Its message handlers answer whether they consumed the message; the form's
// message table marks it handled then.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib/Classes.h"
#include "classlib/Handles.h"
#include "forms/QvHitTest.h"
#include "render/QvFramePaintCache.h"

class TQvBitmap;
class TQvCustomForm;
class TWinControl;

class TQvFramePipeline {
 public:
  explicit TQvFramePipeline(TQvCustomForm& Form);
  ~TQvFramePipeline();
  TQvFramePipeline(const TQvFramePipeline&) = delete;
  TQvFramePipeline& operator=(const TQvFramePipeline&) = delete;

  TQvBitmap* FrameBitmap() const { return FFrameBitmap.get(); }
  TQvBitmap* BackgroundBitmap() const { return FBackgroundBitmap.get(); }
  // For a test whose capture must fail: the background becomes Bitmap.
  void ReplaceBackgroundBitmap(TQvBitmap* Bitmap);
  TQvFramePaintCache& PaintCache() { return FPaintCache; }

  // The drawn frame, and the window with the shadow at the right and bottom.
  int32_t FrameWidth() const { return FFrameWidth; }
  int32_t FrameHeight() const { return FFrameHeight; }
  int32_t WindowWidth() const { return FWindowWidth; }
  int32_t WindowHeight() const { return FWindowHeight; }
  // The window and the frame measured as W × H without a shadow.
  void SetFrameSize(int32_t W, int32_t H);
  // The drawn frame alone, for a window whose size is still to be worked out
  // from it.
  void SetFrameExtent(int32_t W, int32_t H);
  // Forgets the measured size; the next size change measures it afresh.
  void ForgetSize() { FFrameWidth = FFrameHeight = FWindowWidth = FWindowHeight = 0; }
  bool HasShadow() const { return FHasShadow; }
  int32_t ShadowWidth() const { return FShadowWidth; }
  void SetDropShadow(bool Value, int32_t Width);
  // Whether the caption shows the form as active.
  bool FormActive() const { return FFormActive; }
  void SetFormActive(bool Value) { FFormActive = Value; }
  // Set while the show animation composes its picture.
  bool Animating() const { return FAnimating; }

  // The frame bands to the window, through the look, the translucency and
  // the shadow.
  void RedrawFrame();
  // The bitmap grown or shrunk to the window in steps, and the window's region.
  void UpdateFrameBuffer();
  void CaptureBackground(bool WholeScreen);
  void PlayShowAnimation();
  // Sizes the capture of what lies behind the window for a loaded form.
  void Loaded();

  bool WMWindowPosChanging(TMessage& Message);
  bool WMNCCalcSize(TMessage& Message);
  bool WMNCPaint(TMessage& Message);
  bool WMEraseBkgnd(TMessage& Message);
  bool WMPaint(TMessage& Message);
  bool QMFrameChanged(TMessage& Message);
  // After the form's own processing: a caption that changed length.
  void AfterWMGetText(TMessage& Message);

 private:
  // Draws translucent frame and shadow pixels over what was behind the window.
  void CompositeFrameBands(const TRect& C);
  void CompositeShadow();
  // Captures the screen behind the window about to appear, hidden meanwhile.
  void CaptureWhatIsBehind();

  TQvCustomForm& FForm;
  TOwned<TQvBitmap> FBackgroundBitmap;
  TOwned<TQvBitmap> FFrameBitmap;
  TQvFramePaintCache FPaintCache;
  int32_t FFrameWidth = 0;
  int32_t FFrameHeight = 0;
  int32_t FWindowWidth = 0;
  int32_t FWindowHeight = 0;
  bool FHasShadow = false;
  int32_t FShadowWidth = 4;
  bool FFormActive = false;
  bool FCapturing = false;
  bool FAnimating = false;
  bool FPaintAllowed = true;
  // An erase arrived while painting was held back; asked for again after.
  bool FEraseHeldBack = false;
  int32_t FLastTextLength = 0;
  // Where the last capture of the whole desktop starts on the screen.
  TPoint FCaptureOrigin;
  // The margins of the client area the last measuring of it was given.
  TQvFrameMargins FLastMargins;
  bool FMarginsAnswered = false;
};

// Paints a window through its form's paint handler inside BeginPaint and
// EndPaint, unless the message brings its own device context.
void PaintThroughForm(TWinControl* Form, HWND Wnd, TMessage& Message);
