// The default look of the skinned form's frame: the layout of
// render/QvFrameLayout from the system metrics, a raised border, a caption
// gradient with icon, title and the platform's caption buttons, everything
// drawn into the window-sized off-screen bitmap in window coordinates.
#pragma once
#include <cstdint>
#include <string>

#include "render/QvFrameLook.h"

class TQvDefaultFrameLook : public IQvFrameLook {
 public:
  uint8_t Id() const override { return 0; }
  TRect ClientArea(TQvCustomForm& Form) const override;
  TRect ButtonRect(TQvCustomForm& Form, TQvBorderIcon Button) const override;
  TRect CaptionBand(TQvCustomForm& Form) const override;
  void PaintFrame(TQvCustomForm& Form, TQvBitmap* Bitmap) const override;
  void PaintCaption(TQvCustomForm& Form, TQvBitmap* Bitmap, const std::string* Title) const override;
  void PaintCaptionButton(TQvCustomForm& Form, TQvBitmap* Bitmap, const TRect& R, TQvBorderIcon Button,
                          bool Pressed) const override;
  // The caption with the form's title.
  void PaintFormCaption(TQvCustomForm& Form, TQvBitmap* Bitmap) const;

 protected:
  // The caption in Band: the gradient, the title shortened so that it leaves
  // TitleReserve pixels free up to the frame's right edge, then the close
  // button, the icon and the other buttons through PaintCaptionButton, each
  // with its pressed state.
  void PaintCaptionIn(TQvCustomForm& Form, TQvBitmap* Bitmap, const std::string* Title, const TRect& Band,
                      int32_t TitleReserve) const;
};

// The one default look every form starts with.
const TQvDefaultFrameLook& DefaultFrameLook();
