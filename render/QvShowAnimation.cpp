// TQvFramePipeline: the animation that plays when the form's window appears.
//
// It runs inside WM_WINDOWPOSCHANGING with SWP_SHOWWINDOW, before the system
// makes the window visible: the screen where the window will appear is
// captured, the window's picture is composed off-screen, and the effect
// plays straight on the screen. When it returns the system shows the window,
// which paints the same picture over the last frame.
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "forms/QvForms.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvEffects.h"
#include "render/QvFramePipeline.h"

void TQvFramePipeline::PlayShowAnimation() {
  TForm* Form = FForm.GetOwnerForm();
  // A translucent window composes every paint over the screen behind it;
  // an animation would draw over its own capture.
  if (FForm.GetBlend() || FForm.GetShowAnimation() == TQvAnimation::qaNone || !Form) return;
  TFlagScope Animating(FAnimating);

  FForm.CaptureBackground(false);
  FBackgroundBitmap->SetAlpha(255);

  // The animated picture always shows an active caption.
  {
    TFlagScope Active(FFormActive);
    FForm.PaintFrame(FFrameBitmap.get());
    FForm.PaintClient(FFrameBitmap.get());
  }
  const TRect C = FForm.GetClientArea();
  HDC PictureDC = FFrameBitmap->DC();
  {
    TSaveDC Saved(PictureDC);
    OffsetWindowOrgEx(PictureDC, -C.Left, -C.Top, nullptr);
    Form->PaintControls(PictureDC, nullptr);
  }
  for (int I = 0; I < Form->ControlCount(); ++I)
    if (auto* Control = dynamic_cast<TWinControl*>(Form->Controls(I)); Control && Control->Visible())
      Control->PaintTo(PictureDC, Control->Left() + C.Left, Control->Top() + C.Top);

  TWindowDC ScreenDC(nullptr);
  if (!ScreenDC) return;
  FFrameBitmap->SetAlphaRect(255, Rect(0, 0, FFrameWidth, FFrameHeight));
  // The bitmap grows in steps and keeps old pixels beyond the window; a
  // picture sliding in from the left or top would bring them along.
  FFrameBitmap->SetAlphaRect(0, Rect(FWindowWidth, 0, FFrameBitmap->Width(), FFrameBitmap->Height()));
  FFrameBitmap->SetAlphaRect(0, Rect(0, FWindowHeight, FWindowWidth, FFrameBitmap->Height()));

  const int32_t Time = FForm.GetShowAnimationTime();
  const TQvShowEffect Effect = ChooseShowEffect(FForm.GetShowAnimation(), QvRandom());
  const TPoint TopLeft = Form->ClientToScreen(Point(-C.Left, -C.Top));
  const TPoint BottomRight = Form->ClientToScreen(Point(FWindowWidth - C.Left, FWindowHeight - C.Top));
  const TRect ScreenRect = Rect(TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y);
  switch (Effect.Effect) {
    case TQvAnimation::qaFade:
      AnimateFade(ScreenDC.Get(), FBackgroundBitmap.get(), Rect(0, 0, FWindowWidth, FWindowHeight), FFrameBitmap.get(),
                  ScreenRect, Time);
      break;
    case TQvAnimation::qaSlide:
      AnimateSlide(ScreenDC.Get(), FBackgroundBitmap.get(), Rect(0, 0, FFrameWidth, FFrameHeight), FFrameBitmap.get(),
                   ScreenRect, Effect.Variant, Time);
      break;
    case TQvAnimation::qaRect:
      AnimateRect(ScreenDC.Get(), FBackgroundBitmap.get(), Rect(0, 0, FFrameWidth, FFrameHeight), FFrameBitmap.get(),
                  ScreenRect, Effect.Variant, Time);
      break;
    default: break;
  }
}
