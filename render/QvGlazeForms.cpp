// TQvGlazeForm: the Glaze look of the skinned form's frame. Layout comes from
// QvGlazeLayout, painting reuses the default look's caption and buttons and
// adds the outline and bevels.
#include "render/QvGlazeForms.h"

#include "classlib/Forms.h"
#include "classlib/TypInfo.h"
#include "items/QvGlazeItems.h"
#include "render/QvFrameBitmap.h"
#include "render/QvGlazeLayout.h"
#include "render/QvGlazeVersion.h"

namespace {
using enum TQvBorderIcon;

// Tells the Glaze bands apart from the default look's in the kept frame.
constexpr uint8_t GlazeLook = 1;

}  // namespace

const TClassInfo& TQvGlazeForm::StaticClassInfo() {
  using T = TQvGlazeForm;
  static const TClassInfo Info = TClassBuilder<T>("TQvGlazeForm", TQvCustomForm::StaticClassInfo())
                                     .Property("Style", &T::GetStyle, &T::SetStyle)
                                     .Property("SysMenuStyle", &T::GetSysMenuStyle, &T::SetSysMenuStyle)
                                     .Property("Version", &T::GetVersion, &T::SetVersion)
                                     .Stored(false)
                                     .Property("WindowState", &T::GetWindowState, &T::SetWindowState);
  return Info;
}

void RegisterQvGlazeFormClasses() { RegisterClasses({&TQvGlazeForm::StaticClassInfo()}); }

TQvGlazeForm::TQvGlazeForm(TComponent* AOwner) : TQvCustomForm(AOwner) {
  // Set while the component is still inactive, so that none of them
  // measures the frame again; going active does that once.
  SetSysMenuStyle(TQvGlazeStyle::gslExperimental);
  SetStyle(TQvGlazeStyle::gslExperimental);
  SetBlend(false);
  SetBlendValue(150);
  SetCanResize(true);
  SetCanMove(true);
  SetMagnetic(true);
  // Also for an MDI child, which the base class gives a narrower reach.
  SetMagneticValue(20);
  SetActive(true);
}

TQvGlazeSuiteVersion TQvGlazeForm::GetVersion() const { return GetQvGlazeVersion(); }

TQvCustomItem* TQvGlazeForm::CreateSysMenuItem(TComponent* AOwner) {
  auto* Item = New<TQvGlazeItem>(AOwner);
  SetGlazeItemStyle(Item, FSysMenuStyle);
  return Item;
}

TRect TQvGlazeForm::GetClientArea() {
  if (!IsGlaze() || (IsOwnerMDIChild() && GetWindowState() == TQvWindowState::qwsMaximized))
    return inherited::GetClientArea();
  return GetGlazeClientArea(LayoutState());
}

TRect TQvGlazeForm::GetButtonRect(TQvBorderIcon Button) {
  if (!IsGlaze()) return inherited::GetButtonRect(Button);
  return GetGlazeButtonRect(Button, GetClientArea(), LayoutState());
}

TRect TQvGlazeForm::GetCaptionBand() {
  if (!IsGlaze()) return inherited::GetCaptionBand();
  return GetGlazeCaptionBand(GetClientArea(), GetBorderStyle());
}

void TQvGlazeForm::PaintFrame(TQvBitmap* Bitmap) {
  if (!IsGlaze()) {
    inherited::PaintFrame(Bitmap);
    return;
  }
  if (GetBorderStyle() == TQvBorderStyle::qbsNone || !Bitmap) return;
  PaintFrameKept(Bitmap, GlazeLook, [&](const TRect& C, const std::string* Title, bool CaptionOnly) {
    if (!CaptionOnly) {
      // Taken at paint time, unlike the buttons' bevel colour, so that the
      // border follows a change of the desktop's colours.
      const TQvPixel Face = ColorToPixel(clBtnFace, 255);
      const TRect Outline = Rect(0, 0, FFrameWidth, FFrameHeight);
      Bitmap->FrameRect(Outline, GlazeFramePixel);
      Bitmap->Edge3D(Outline.Shrunk(1), Face, 2, false);
      FillFrameBands(Bitmap, Outline.Shrunk(3), C, Face);
    }
    PaintGlazeCaptionTitled(Bitmap, Title);
  });
}

void TQvGlazeForm::PaintGlazeCaption(TQvBitmap* Bitmap) {
  if (TForm* Form = GetOwnerForm()) {
    const std::string Caption = Form->Caption();
    PaintGlazeCaptionTitled(Bitmap, &Caption);
  } else {
    PaintGlazeCaptionTitled(Bitmap, nullptr);
  }
}

void TQvGlazeForm::PaintGlazeCaptionTitled(TQvBitmap* Bitmap, const std::string* Title) {
  PaintCaptionIn(Bitmap, Title, GetCaptionBand(), GetGlazeTitleReserve(LayoutState()),
                 [this](const TRect& R, TQvBorderIcon Button, bool Pressed) { PaintGlazeButton(R, Button, Pressed); });
}

void TQvGlazeForm::PaintGlazeButton(const TRect& R, TQvBorderIcon Button, bool Pressed) {
  TQvBitmap* Bitmap = CaptionTarget();
  if (!Bitmap || !GetOwnerForm() || R.Right - R.Left == 0) return;
  PaintCaptionButton(R, Button, Pressed);
  if (Button == qbiSystemMenu) return;
  Bitmap->FrameRect(R, GlazeFramePixel);
  Bitmap->Edge3D(R.Shrunk(1), clBtnFacePixel, 1, Pressed);
}
