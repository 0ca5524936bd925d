// Where things lie on the default look of a skinned form's frame: the client
// area inside the border, the caption band and the rectangle of each caption
// button and of the caption icon. Everything is a function of the frame
// settings, the frame size and the system metrics, so layout, hit testing and
// painting agree and can be tested without a window. Rectangles are
// window-relative (origin at the window's top-left corner, Right and Bottom
// exclusive). Arithmetic on the inputs is overflow-checked and raises
// EIntOverflow rather than wrapping.
#pragma once
#include <cstdint>

#include "classlib/Types.h"
#include "forms/QvFormTypes.h"
#include "graphics/QvDpiScale.h"

// The system metrics the frame follows. Filled afresh for every layout
// (render/QvFrameMetrics.h on Windows) so that a change of the desktop's
// caption or border sizes shows at the next call.
struct TQvFrameMetrics {
  int32_t CXFrame = 0;      // width of the left and right border
  int32_t CYFrame = 0;      // height of the top and bottom border
  int32_t CYCaption = 0;    // caption height, standard frame
  int32_t CYSmCaption = 0;  // caption height, tool window
  int32_t CXSize = 0;       // caption button cell, standard frame
  int32_t CYSize = 0;
  int32_t CXSmSize = 0;  // caption button cell, tool window
  int32_t CYSmSize = 0;
  int32_t CXMinimized = 0;  // width of a minimized window
  friend bool operator==(const TQvFrameMetrics&, const TQvFrameMetrics&) = default;
};

// The settings and size of one frame. FrameWidth and FrameHeight are the drawn
// frame, that is the window less a drop shadow. Dpi is the DPI the window is
// laid out at: the layout's own fixed sizes (gaps, margins, the button's
// inset in its cell) are scaled to it; the metrics are already the
// system's for that DPI.
struct TQvFrameLayoutState {
  TQvBorderStyle BorderStyle = TQvBorderStyle::qbsStandard;
  TQvBorderIcons BorderIcons;
  TQvWindowState WindowState = TQvWindowState::qwsNormal;
  bool IsMDIChild = false;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  int32_t Dpi = QvDesignDpi;
};

// The client rectangle inside the drawn frame. A maximized MDI child is all
// client area: its parent's menu bar carries its buttons.
TRect GetClientArea(const TQvFrameLayoutState& State, const TQvFrameMetrics& Metrics);

// The caption height of a border style: the standard or the small caption,
// 0 for a frame without caption.
int32_t GetCaptionHeight(TQvBorderStyle Style, const TQvFrameMetrics& Metrics);

// The caption band above a client area: as wide as the client area, from the
// caption height above it to one pixel (at 96 DPI, scaled to Dpi) above it
// (that row is border). A frame without border has its whole client area as
// band.
TRect GetCaptionBand(const TRect& ClientArea, TQvBorderStyle Style, const TQvFrameMetrics& Metrics,
                     int32_t Dpi = QvDesignDpi);

// The size every caption button of a border style has: the system's button
// cell less 2 × 4 pixels at 96 DPI, scaled to Dpi.
TSize GetCaptionButtonSize(TQvBorderStyle Style, const TQvFrameMetrics& Metrics, int32_t Dpi = QvDesignDpi);

// Whether a button in BorderIcons gets a place in the caption in this state
// and style (the icon always does).
bool IsCaptionButtonShown(TQvBorderIcon Button, const TQvFrameLayoutState& State);

// Where the caption buttons sit in their band: the size every button has,
// the space between the band's right end and the rightmost button, and the
// space between the band's top and every button.
struct TQvCaptionButtonPlacement {
  TSize Size;
  int32_t RightMargin = 0;
  int32_t TopMargin = 0;
};

// The rectangle of one caption button, or of the caption icon for
// qbiSystemMenu, in Band: the icon is a square at the band's left end, the
// buttons run leftwards from the right end in the order close, maximize,
// minimize, roll-up, tray, help, with a 2-pixel gap (at 96 DPI, scaled to
// State.Dpi) after close, before roll-up and before help. A button that is
// not shown takes no space and gets the empty rectangle.
TRect PlaceCaptionButton(TQvBorderIcon Button, const TRect& Band, const TQvCaptionButtonPlacement& Placement,
                         const TQvFrameLayoutState& State);

// The rectangle of one caption button, or of the caption icon for
// qbiSystemMenu, laid out in the caption band above ClientArea; empty
// (0, 0, 0, 0) when the button is not shown. ClientArea is a parameter because
// a descendant that moves its client area moves the caption with it.
TRect GetButtonRect(TQvBorderIcon Button, const TRect& ClientArea, const TQvFrameLayoutState& State,
                    const TQvFrameMetrics& Metrics);
// The same above the default client area.
TRect GetButtonRect(TQvBorderIcon Button, const TQvFrameLayoutState& State, const TQvFrameMetrics& Metrics);

// The width the title must leave free for the caption buttons, whichever
// buttons there are: measured from the title's left end to the frame's
// right edge.
int32_t GetCaptionTitleReserve(const TQvFrameLayoutState& State, const TQvFrameMetrics& Metrics);

// All seven rectangles at once, for the hit test and the painting.
TQvButtonRects GetButtonRects(const TRect& ClientArea, const TQvFrameLayoutState& State,
                              const TQvFrameMetrics& Metrics);
