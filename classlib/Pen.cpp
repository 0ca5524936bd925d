/*
 * Holds a pen's colour, width and style and builds the GDI pen from them on demand. A setter that
 * alters a value calls Changed, which gives up the current handle, so the next GetHandle creates
 * one from the new settings.
 */
#include "classlib/Pen.h"

const TClassInfo& TPen::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TPen>("TPen", TGraphicsObject::StaticClassInfo())
                                     .Property("Color", &TPen::GetColor, &TPen::SetColor)
                                     .Default(TPenDefaults::Color)
                                     .Idents(ColorIdents())
                                     .Property("Style", &TPen::GetStyle, &TPen::SetStyle)
                                     .Default(TPenDefaults::Style)
                                     .Property("Width", &TPen::GetWidth, &TPen::SetWidth)
                                     .Default(TPenDefaults::Width);
  return Info;
}

void TPen::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TPen*>(Source)) {
    if (Other == this) return;
    FColor = Other->FColor;
    FWidth = Other->FWidth;
    FStyle = Other->FStyle;
    // One call covers all three fields, so listeners hear of the copy once, even when the values
    // were already equal.
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TPen::Changed() {
  // Kept until the listeners have deselected it (see TFont::Changed).
  TPenHandle Old = std::move(FHandle);
  inherited::Changed();
}

HPEN TPen::GetHandle() {
  if (!FHandle) {
    // Indexed by the ordinal of TPenStyle, so both must keep the same order: psClear is 5 and
    // picks PS_NULL.
    static const int Styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle.Reset(CreatePen(Styles[static_cast<size_t>(FStyle)], FWidth, static_cast<COLORREF>(ColorToRGB(FColor))));
  }
  return FHandle.Get();
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(int32_t Value) {
  // A negative width is ignored without an error; 0 is accepted.
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}
