/*
 * Holds a fill colour and style and turns them into a GDI brush only when GetHandle asks for one.
 * The brush is cached until a setter or Assign changes a value; Changed then drops it, so the next
 * GetHandle builds one from the new values.
 */
#include "classlib/Brush.h"

const TClassInfo& TBrush::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TBrush>("TBrush", TGraphicsObject::StaticClassInfo())
                                     .Property("Color", &TBrush::GetColor, &TBrush::SetColor)
                                     .Default(TBrushDefaults::Color)
                                     .Idents(ColorIdents())
                                     .Property("Style", &TBrush::GetStyle, &TBrush::SetStyle)
                                     .Default(TBrushDefaults::Style);
  return Info;
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TBrush*>(Source)) {
    if (Other == this) return;
    FColor = Other->FColor;
    FStyle = Other->FStyle;
    // The handle is not copied: each brush makes its own from the copied values.
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TBrush::Changed() {
  // Kept until the listeners have deselected it (see TFont::Changed).
  TBrushHandle Old = std::move(FHandle);
  inherited::Changed();
}

HBRUSH TBrush::GetHandle() {
  if (FStyle == bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  if (!FHandle) {
    const COLORREF RGB = static_cast<COLORREF>(ColorToRGB(FColor));
    // Indexed by the style's ordinal; the first two slots stand for bsSolid and bsClear, which
    // never reach the table.
    static const int Hatches[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    FHandle.Reset(FStyle == bsSolid ? CreateSolidBrush(RGB)
                                    : CreateHatchBrush(Hatches[static_cast<size_t>(FStyle)], RGB));
  }
  return FHandle.Get();
}

void TBrush::SetColor(TColor Value) {
  // A clear brush goes on even with an equal colour, since it still has to become solid.
  if (Value == FColor && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}
