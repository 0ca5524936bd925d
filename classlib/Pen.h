// The class library's pen: colour, width and line style of outlines, with a
// GDI pen created on first use and renewed when a setting changes.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib/Color.h"
#include "classlib/GraphicsObject.h"
#include "classlib/Handles.h"
#include "classlib/TypInfo.h"

enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
using enum TPenStyle;
QV_ENUM_NAMES(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame");

// What a new pen is, and what a form description leaves out.
struct TPenDefaults {
  static constexpr TColor Color = clBlack;
  static constexpr int32_t Width = 1;
  static constexpr TPenStyle Style = psSolid;
};

class TPen : public TGraphicsObject {
 public:
  QV_CLASS(TPen, TGraphicsObject)
  void Assign(TPersistent* Source) override;

  // Owned by the pen: select it, never delete it.
  HPEN GetHandle();
  bool HandleAllocated() const { return static_cast<bool>(FHandle); }

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  int32_t GetWidth() const { return FWidth; }
  void SetWidth(int32_t Value);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle Value);

 protected:
  void Changed() override;

 private:
  TPenHandle FHandle;
  TColor FColor = TPenDefaults::Color;
  int32_t FWidth = TPenDefaults::Width;
  TPenStyle FStyle = TPenDefaults::Style;
};
