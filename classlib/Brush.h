// The class library's brush: colour and fill style of interiors, with a GDI
// brush created on first use. A clear brush fills nothing and uses the
// system's stock null brush, which is never deleted.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib/Color.h"
#include "classlib/GraphicsObject.h"
#include "classlib/Handles.h"
#include "classlib/TypInfo.h"

enum class TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
using enum TBrushStyle;
QV_ENUM_NAMES(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
              "bsDiagCross");

// What a new brush is, and what a form description leaves out.
struct TBrushDefaults {
  static constexpr TColor Color = clWhite;
  static constexpr TBrushStyle Style = bsSolid;
};

class TBrush : public TGraphicsObject {
 public:
  QV_CLASS(TBrush, TGraphicsObject)
  void Assign(TPersistent* Source) override;

  // Owned by the brush (or a stock object): select it, never delete it.
  HBRUSH GetHandle();

  TColor GetColor() const { return FColor; }
  // Setting a colour on a clear brush makes it solid, as a fill is wanted.
  void SetColor(TColor Value);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

 protected:
  void Changed() override;

 private:
  TBrushHandle FHandle;
  TColor FColor = TBrushDefaults::Color;
  TBrushStyle FStyle = TBrushDefaults::Style;
};
