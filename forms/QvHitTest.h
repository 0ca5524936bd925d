// What a skinned form answers to the two questions the system asks about its
// frame: which part of the window lies under a point (the hit zone and the
// WM_NCHITTEST code it maps to) and where the client area lies inside a new
// window rectangle (the WM_NCCALCSIZE margins). Pure functions of the frame
// geometry; points and rectangles are window-relative.
#pragma once
#include <cstdint>

#include "classlib/Types.h"
#include "forms/QvFormTypes.h"

// How far the corner zones reach along each edge at 96 DPI.
inline constexpr int32_t QvCornerReach = 20;

// Everything the hit test looks at. The client area and the button rectangles
// come from the form's own layout operations, which descendants override.
struct TQvHitTestFrame {
  TRect ClientArea;
  TQvButtonRects Buttons;
  int32_t CaptionHeight = 0;  // 0 for a frame without caption
  TQvWindowState WindowState = TQvWindowState::qwsNormal;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  // How far the corner zones reach along each edge: QvCornerReach scaled to
  // the frame's DPI.
  int32_t CornerReach = QvCornerReach;
};

// The zone of a window-relative point. Everything above the client area is
// caption, a shown button claims its rectangle, and a window that is neither
// maximized, minimized nor rolled up has resize borders outside the client
// area. The border tests are strict: the column at ClientArea.Right and the
// row at ClientArea.Bottom are not border.
TQvHitZone HitTestZone(const TQvHitTestFrame& Frame, int32_t X, int32_t Y);

// The WM_NCHITTEST answer for a zone. Borders and corners answer client when
// the window cannot be resized, the caption when it cannot be moved; the
// roll-up, tray and icon zones answer as a minimize button so that the system
// starts no move or menu of its own. A zone code not in the table is client.
int32_t NCHitTestFromZone(TQvHitZone Zone, bool CanMove, bool CanResize);

// The width of the frame on each side of the client area.
struct TQvFrameMargins {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TQvFrameMargins&, const TQvFrameMargins&) = default;
};

TQvFrameMargins GetFrameMargins(const TRect& ClientArea, int32_t FrameWidth, int32_t FrameHeight);

// The client rectangle of WM_NCCALCSIZE: the window rectangle of the new
// position (X, Y, CX, CY as in WINDOWPOS) shrunk by the frame margins.
TRect ClientRectForWindowPos(int32_t X, int32_t Y, int32_t CX, int32_t CY, const TQvFrameMargins& Margins);
