// TQvGlazeForm: the skinned form that wears the Glaze look.
#include "render/QvGlazeForms.h"

#include "classlib/Forms.h"
#include "classlib/TypInfo.h"
#include "items/QvGlazeItems.h"
#include "render/QvGlazeFrameLook.h"
#include "render/QvGlazeVersion.h"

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
  // Set while the component is still inactive, so that it does not measure
  // the frame again; going active does that once.
  SetStyle(FStyle);
  // The base settings' reach, also for an MDI child, which the base class
  // gives a narrower one.
  SetMagneticValue(TQvFormSettings{}.MagneticValue);
  SetActive(true);
}

void TQvGlazeForm::SetStyle(TQvGlazeStyle Value) {
  FStyle = Value;
  SetLook(FStyle == TQvGlazeStyle::gslStandard ? nullptr : &GlazeFrameLook());
}

TQvGlazeSuiteVersion TQvGlazeForm::GetVersion() const { return GetQvGlazeVersion(); }

TQvCustomItem* TQvGlazeForm::CreateSysMenuItem(TComponent* AOwner) {
  auto* Item = New<TQvGlazeItem>(AOwner);
  SetGlazeItemStyle(Item, FSysMenuStyle);
  return Item;
}

void TQvGlazeForm::PaintGlazeCaption(TQvBitmap* Bitmap) { GlazeFrameLook().PaintFormCaption(*this, Bitmap); }

void TQvGlazeForm::PaintGlazeButton(const TRect& R, TQvBorderIcon Button, bool Pressed) {
  GlazeFrameLook().PaintCaptionButton(*this, Pipeline().PaintCache().CaptionTarget(), R, Button, Pressed);
}
