// The look of a skinned form's frame: where the client area, the caption
// band and the buttons lie for the form's state and size, and how the frame
// and caption are painted there. A look keeps nothing between calls (the
// caches are the form's pipeline's), so one object serves every form that
// wears it and switching the look is installing another object
// (TQvCustomForm::SetLook).
//
// A look asks the form for its other rectangles through the form's virtual
// members, so that a descendant that moves one of them (a popup's client
// area) moves what is laid out from it as well.
#pragma once
#include <cstdint>
#include <string>

#include "classlib/Types.h"
#include "forms/QvFormTypes.h"

class TQvBitmap;
class TQvCustomForm;

class IQvFrameLook {
 public:
  virtual ~IQvFrameLook() = default;

  // Tells the looks apart in the frame bands the pipeline keeps.
  virtual uint8_t Id() const = 0;
  virtual TRect ClientArea(TQvCustomForm& Form) const = 0;
  virtual TRect ButtonRect(TQvCustomForm& Form, TQvBorderIcon Button) const = 0;
  virtual TRect CaptionBand(TQvCustomForm& Form) const = 0;
  // The border, the bands around the client area and the caption.
  virtual void PaintFrame(TQvCustomForm& Form, TQvBitmap* Bitmap) const = 0;
  // The caption band with Title (null without a form) and the buttons.
  virtual void PaintCaption(TQvCustomForm& Form, TQvBitmap* Bitmap, const std::string* Title) const = 0;
  // One caption button (or the icon, for qbiSystemMenu) in R of Bitmap.
  virtual void PaintCaptionButton(TQvCustomForm& Form, TQvBitmap* Bitmap, const TRect& R, TQvBorderIcon Button,
                                  bool Pressed) const = 0;
};
