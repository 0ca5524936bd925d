// The Glaze look of the skinned form's frame: the fixed pixel sizes of
// render/QvGlazeLayout instead of the system metrics, a dark blue outline
// around the window and around each caption button, and a bevelled border.
// The caption is the default look's in the Glaze band, with room for the
// title measured in fixed button widths. A maximized MDI child has the
// default look's layout: it is all client area either way.
#pragma once
#include "render/QvDefaultFrameLook.h"

class TQvGlazeFrameLook final : public TQvDefaultFrameLook {
 public:
  uint8_t Id() const override { return 1; }
  TRect ClientArea(TQvCustomForm& Form) const override;
  TRect ButtonRect(TQvCustomForm& Form, TQvBorderIcon Button) const override;
  TRect CaptionBand(TQvCustomForm& Form) const override;
  void PaintFrame(TQvCustomForm& Form, TQvBitmap* Bitmap) const override;
  void PaintCaption(TQvCustomForm& Form, TQvBitmap* Bitmap, const std::string* Title) const override;
  // The default look's button, then outlined with the Glaze frame colour
  // and a one-pixel ring inside the outline, sunken while pressed. The icon
  // gets no outline.
  void PaintCaptionButton(TQvCustomForm& Form, TQvBitmap* Bitmap, const TRect& R, TQvBorderIcon Button,
                          bool Pressed) const override;
};

// The one Glaze look every Glaze form shares.
const TQvGlazeFrameLook& GlazeFrameLook();
