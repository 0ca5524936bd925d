// Where things lie on a frame in the Glaze look: fixed pixel sizes instead of
// the system metrics, a one-pixel outline and a two-pixel bevel around the
// window, a caption 18 pixels high (15 for a tool window) and caption buttons
// of 18 × 15 (14 × 12) pixels. The order and presence of the buttons are
// those of the default look (QvFrameLayout). These are the sizes at 96 DPI;
// every one is scaled to the layout's DPI (State.Dpi, or the Dpi given).
// Rectangles are window-relative; arithmetic on the inputs is
// overflow-checked like the default layout's.
#pragma once
#include <cstdint>

#include "classlib/Types.h"
#include "render/QvFrameLayout.h"

// The client rectangle inside the Glaze frame. A maximized MDI child is all
// client area, as in the default look.
TRect GetGlazeClientArea(const TQvFrameLayoutState& State);

// 18 for the standard frame, 15 for a tool window, 0 without a frame.
int32_t GetGlazeCaptionHeight(TQvBorderStyle Style, int32_t Dpi = QvDesignDpi);

// The caption band above ClientArea: from the caption height above it to one
// pixel above it; the whole client area for a frame without border.
TRect GetGlazeCaptionBand(const TRect& ClientArea, TQvBorderStyle Style, int32_t Dpi = QvDesignDpi);

// Every caption button's size, and where the buttons sit in the band: one
// pixel from its right end and one below its top.
TQvCaptionButtonPlacement GetGlazeButtonPlacement(TQvBorderStyle Style, int32_t Dpi = QvDesignDpi);

// One caption button's rectangle, or the caption icon's for qbiSystemMenu,
// in the Glaze band above ClientArea; empty when the button is not shown.
TRect GetGlazeButtonRect(TQvBorderIcon Button, const TRect& ClientArea, const TQvFrameLayoutState& State);
// The same above the Glaze client area.
TRect GetGlazeButtonRect(TQvBorderIcon Button, const TQvFrameLayoutState& State);

// The width the title leaves free for the buttons: two buttons' worth for a
// tool window and a minimized window, seven otherwise, whatever buttons exist.
int32_t GetGlazeTitleReserve(const TQvFrameLayoutState& State);

// The widths of the rings the Glaze frame is drawn in, from the window's edge
// inwards: the outline, then the bevel (together less than the border, which
// keeps one face row or column inside them); and a caption button's outline.
struct TQvGlazeEdges {
  int32_t Outline = 1;
  int32_t Bevel = 2;
  int32_t ButtonOutline = 1;
  int32_t ButtonBevel = 1;
  friend bool operator==(const TQvGlazeEdges&, const TQvGlazeEdges&) = default;
};
TQvGlazeEdges GetGlazeEdges(int32_t Dpi);
