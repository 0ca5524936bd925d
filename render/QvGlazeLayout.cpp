/*
 * Works out the Glaze frame's rectangles and sizes from the layout state, keeping nothing between
 * calls. The client area comes first, the caption band is measured upwards from its top, and the
 * buttons are placed inside that band. Design sizes are scaled one by one before they are added or
 * subtracted, so the pieces meet only when every step gets the same DPI.
 */
#include "render/QvGlazeLayout.h"

#include "classlib/SysUtils.h"

namespace {
using enum TQvBorderStyle;
using enum TQvWindowState;

// Outline, bevel and one face row or column between the window's edge and
// the client area (the caption band included at the top).
constexpr int32_t StandardBorder = 4;
constexpr int32_t ToolBorder = 3;
constexpr int32_t StandardCaption = 18;
constexpr int32_t ToolCaption = 15;
constexpr TSize StandardButton{18, 15};
constexpr TSize ToolButton{14, 12};
constexpr int32_t ButtonMargin = 1;
constexpr int32_t ButtonWidthForTitle = 18;
// Takes the defaults of TQvGlazeEdges, so a change there alters the drawn rings but not the border
// widths above.
constexpr TQvGlazeEdges DesignEdges;
// The border row between the caption band and the client area.
constexpr int32_t BandBorder = 1;
}  // namespace

TRect GetGlazeClientArea(const TQvFrameLayoutState& State) {
  const int32_t W = State.FrameWidth;
  const int32_t H = State.FrameHeight;
  if ((State.IsMDIChild && State.WindowState == qwsMaximized) || State.BorderStyle == qbsNone) return Rect(0, 0, W, H);
  const int32_t Border = QvScaleToDpi(State.BorderStyle == qbsToolWindow ? ToolBorder : StandardBorder, State.Dpi);
  // At 96 DPI a standard 200 × 100 frame gives (4, 22, 196, 96): the border on each side, and 18
  // more at the top.
  return Rect(Border, Border + GetGlazeCaptionHeight(State.BorderStyle, State.Dpi), CheckedSub(W, Border),
              CheckedSub(H, Border));
}

int32_t GetGlazeCaptionHeight(TQvBorderStyle Style, int32_t Dpi) {
  switch (Style) {
    case qbsStandard: return QvScaleToDpi(StandardCaption, Dpi);
    case qbsToolWindow: return QvScaleToDpi(ToolCaption, Dpi);
    case qbsNone: break;
  }
  return 0;
}

TRect GetGlazeCaptionBand(const TRect& ClientArea, TQvBorderStyle Style, int32_t Dpi) {
  // The caption height is 0 here, so the subtraction below would put the bottom above the top.
  if (Style == qbsNone) return ClientArea;
  // With a standard client area starting at 22, the band covers rows 4 to 20 and leaves row 21 to
  // the border.
  return Rect(ClientArea.Left, CheckedSub(ClientArea.Top, GetGlazeCaptionHeight(Style, Dpi)), ClientArea.Right,
              CheckedSub(ClientArea.Top, QvScaleToDpi(BandBorder, Dpi)));
}

TQvCaptionButtonPlacement GetGlazeButtonPlacement(TQvBorderStyle Style, int32_t Dpi) {
  const int32_t Margin = QvScaleToDpi(ButtonMargin, Dpi);
  return TQvCaptionButtonPlacement{QvScaleToDpi(Style == qbsToolWindow ? ToolButton : StandardButton, Dpi), Margin,
                                   Margin};
}

TRect GetGlazeButtonRect(TQvBorderIcon Button, const TRect& ClientArea, const TQvFrameLayoutState& State) {
  if (!IsCaptionButtonShown(Button, State)) return TRect{};
  return PlaceCaptionButton(Button, GetGlazeCaptionBand(ClientArea, State.BorderStyle, State.Dpi),
                            GetGlazeButtonPlacement(State.BorderStyle, State.Dpi), State);
}

TRect GetGlazeButtonRect(TQvBorderIcon Button, const TQvFrameLayoutState& State) {
  return GetGlazeButtonRect(Button, GetGlazeClientArea(State), State);
}

int32_t GetGlazeTitleReserve(const TQvFrameLayoutState& State) {
  const bool Narrow = State.BorderStyle == qbsToolWindow || State.WindowState == qwsMinimized;
  // A tool window also counts in widths of 18, not its own 14: 36 at 96 DPI, against 126 for a
  // standard window that is not minimized.
  return (Narrow ? 2 : 7) * QvScaleToDpi(ButtonWidthForTitle, State.Dpi);
}

TQvGlazeEdges GetGlazeEdges(int32_t Dpi) {
  return TQvGlazeEdges{QvScaleToDpi(DesignEdges.Outline, Dpi), QvScaleToDpi(DesignEdges.Bevel, Dpi),
                       QvScaleToDpi(DesignEdges.ButtonOutline, Dpi), QvScaleToDpi(DesignEdges.ButtonBevel, Dpi)};
}
