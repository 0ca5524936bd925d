/*
 * Owns a single graphic and passes its change notifications on as the picture's own. Graphics
 * given from outside are copied first, while Bitmap and Icon may create an empty one; both ways
 * end in Adopt, which takes ownership, hooks the graphic and reports the change.
 */
#include "classlib/Picture.h"

const TClassInfo& TPicture::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TPicture>("TPicture", TPersistent::StaticClassInfo());
  return Info;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Adopt(TOwned<TGraphic> Graphic) {
  FGraphic = std::move(Graphic);
  if (FGraphic) FGraphic->SetOnChange([this](TObject*) { Changed(); });
  Changed();
}

namespace {
// The copy is filled before Adopt hooks it, so filling it does not notify the picture, and an
// exception here leaves the held graphic in place.
TOwned<TGraphic> CopyOf(TGraphic* Source) {
  TOwned<TGraphic> Copy;
  if (dynamic_cast<TBitmap*>(Source))
    Copy.reset(New<TBitmap>());
  else if (dynamic_cast<TIcon*>(Source))
    Copy.reset(New<TIcon>());
  else
    throw EConvertError("Cannot assign a " + Source->ClassName() + " to a TPicture");
  Copy->Assign(Source);
  return Copy;
}
}  // namespace

void TPicture::SetGraphic(TGraphic* Value) {
  // Also covers null given to an empty picture: nothing is reported.
  if (Value == FGraphic.get()) return;
  Adopt(Value ? CopyOf(Value) : TOwned<TGraphic>());
}

void TPicture::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    SetGraphic(nullptr);
    return;
  }
  if (auto* Other = dynamic_cast<TPicture*>(Source)) {
    SetGraphic(Other->GetGraphic());
    return;
  }
  if (auto* Graphic = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(Graphic);
    return;
  }
  inherited::Assign(Source);
}

void TPicture::AssignTo(TPersistent* Dest) {
  if (auto* Graphic = dynamic_cast<TGraphic*>(Dest); Graphic && FGraphic) {
    Graphic->Assign(FGraphic.get());
    return;
  }
  inherited::AssignTo(Dest);
}

TBitmap* TPicture::Bitmap() {
  if (auto* B = dynamic_cast<TBitmap*>(FGraphic.get())) return B;
  // Asking for a bitmap while an icon is held drops the icon and reports a change, so a pointer
  // obtained earlier from GetGraphic is no longer valid.
  Adopt(TOwned<TGraphic>(New<TBitmap>()));
  return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
  if (auto* I = dynamic_cast<TIcon*>(FGraphic.get())) return I;
  Adopt(TOwned<TGraphic>(New<TIcon>()));
  return static_cast<TIcon*>(FGraphic.get());
}
