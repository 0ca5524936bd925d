// The Glaze look of the skinned form's frame.
#include "render/QvGlazeFrameLook.h"

#include "classlib/Color.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "render/QvFrameBitmap.h"
#include "render/QvFramePaintCache.h"
#include "render/QvFramePipeline.h"
#include "render/QvGlazeLayout.h"
#include "render/QvGlazeTypes.h"

// Built on the first call and kept until the program ends, so the address TQvGlazeForm hands to
// SetLook stays valid between calls.
const TQvGlazeFrameLook& GlazeFrameLook() {
  static const TQvGlazeFrameLook Look;
  return Look;
}

TRect TQvGlazeFrameLook::ClientArea(TQvCustomForm& Form) const {
  if (Form.IsOwnerMDIChild() && Form.GetWindowState() == TQvWindowState::qwsMaximized)
    return TQvDefaultFrameLook::ClientArea(Form);
  return GetGlazeClientArea(Form.LayoutState());
}

// Measures from the form's current client area, the same rectangle CaptionBand starts from, so
// buttons and band move together.
TRect TQvGlazeFrameLook::ButtonRect(TQvCustomForm& Form, TQvBorderIcon Button) const {
  return GetGlazeButtonRect(Button, Form.GetClientArea(), Form.LayoutState());
}

TRect TQvGlazeFrameLook::CaptionBand(TQvCustomForm& Form) const {
  return GetGlazeCaptionBand(Form.GetClientArea(), Form.GetBorderStyle(), Form.Dpi());
}

void TQvGlazeFrameLook::PaintFrame(TQvCustomForm& Form, TQvBitmap* Bitmap) const {
  if (Form.GetBorderStyle() == TQvBorderStyle::qbsNone || !Bitmap) return;
  Form.Pipeline().PaintCache().PaintKept(Form, Bitmap, Id(),
                                         [&](const TRect& C, const std::string* Title, bool CaptionOnly) {
                                           // A caption-only call leaves the border pixels already
                                           // in Bitmap alone.
                                           if (!CaptionOnly) {
                                             // Taken at paint time, unlike the buttons' bevel colour, so that the
                                             // border follows a change of the desktop's colours.
                                             const TQvPixel Face = ColorToPixel(clBtnFace, 255);
                                             const TQvGlazeEdges E = GetGlazeEdges(Form.Dpi());
                                             const TRect Outline = Rect(0, 0, Form.FrameWidth(), Form.FrameHeight());
                                             // The rings go from the edge inwards, each starting
                                             // where the last one ended. At 96 DPI a 200 × 100
                                             // frame has its outline at 0, the bevel from 1 and
                                             // the face fill from 3.
                                             FrameRings(Bitmap, Outline, GlazeFramePixel, E.Outline);
                                             Bitmap->Edge3D(Outline.Shrunk(E.Outline), Face, E.Bevel, false);
                                             FillFrameBands(Bitmap, Outline.Shrunk(E.Outline + E.Bevel), C, Face);
                                           }
                                           // Comes after the border and face, so that the caption
                                           // lies on top of them.
                                           PaintCaption(Form, Bitmap, Title);
                                         });
}

void TQvGlazeFrameLook::PaintCaption(TQvCustomForm& Form, TQvBitmap* Bitmap, const std::string* Title) const {
  PaintCaptionIn(Form, Bitmap, Title, Form.GetCaptionBand(), GetGlazeTitleReserve(Form.LayoutState()));
}

void TQvGlazeFrameLook::PaintCaptionButton(TQvCustomForm& Form, TQvBitmap* Bitmap, const TRect& R, TQvBorderIcon Button,
                                           bool Pressed) const {
  // ButtonRect gives an empty rectangle for a button that is not shown, and its zero width ends
  // the call here.
  if (!Bitmap || !Form.GetOwnerForm() || R.Width() == 0) return;
  TQvDefaultFrameLook::PaintCaptionButton(Form, Bitmap, R, Button, Pressed);
  if (Button == TQvBorderIcon::qbiSystemMenu) return;
  const TQvGlazeEdges E = GetGlazeEdges(Form.Dpi());
  // Drawn after the default button so that the rings stay on top. At 96 DPI an 18 × 15 button
  // keeps 16 × 13 pixels inside the outline and 14 × 11 inside the bevel.
  FrameRings(Bitmap, R, GlazeFramePixel, E.ButtonOutline);
  Bitmap->Edge3D(R.Shrunk(E.ButtonOutline), clBtnFacePixel, E.ButtonBevel, Pressed);
}
