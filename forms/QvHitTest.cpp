/*
 * Classifies a point on the window frame and works out where the client area sits inside it.
 * HitTestZone goes in layers, caption first, then buttons, then resize borders, and a later match
 * replaces the earlier zone. NCHitTestFromZone turns such a zone into a system code.
 * GetFrameMargins measures the frame from one layout, and ClientRectForWindowPos applies such
 * margins to a new window rectangle.
 */
#include "forms/QvHitTest.h"

#include "classlib/SysUtils.h"

namespace {

using enum TQvHitZone;
using enum TQvBorderIcon;
using enum TQvWindowState;

// The order matters: where rectangles overlap the button tested last wins.
struct TButtonZone {
  TQvBorderIcon Button;
  TQvHitZone Zone;
};
// A point inside both the close and minimize rectangles yields qhzMinimize, which stands later.
constexpr TButtonZone ButtonZones[] = {
    {qbiSystemMenu, qhzSystemMenu},
    {qbiClose, qhzClose},
    {qbiMinimize, qhzMinimize},
    {qbiMaximize, qhzMaximize},
    {qbiHelp, qhzHelp},
    {qbiRollup, qhzRollup},
    {qbiTray, qhzTray},
};

bool HasResizeBorders(TQvWindowState State) {
  return State != qwsMaximized && State != qwsMinimized && State != qwsRollup;
}

// Along a horizontal edge the corners take the first and last Reach
// columns; along a vertical edge the first and last rows.
TQvHitZone EdgeZone(int32_t Along, int32_t Length, int32_t Reach, TQvHitZone Start, TQvHitZone End, TQvHitZone Middle) {
  // With Length 300 and Reach 20, 0 to 19 is Start, 20 to 280 Middle and 281 upwards End. On an
  // edge shorter than twice Reach, Start wins the overlap.
  if (Along < Reach) return Start;
  if (Along > CheckedSub(Length, Reach)) return End;
  return Middle;
}

}  // namespace

TQvHitZone HitTestZone(const TQvHitTestFrame& Frame, int32_t X, int32_t Y) {
  const TRect& C = Frame.ClientArea;
  TQvHitZone Zone = qhzClient;
  if (Y < C.Top) Zone = qhzCaption;
  for (const TButtonZone& B : ButtonZones)
    if (Frame.Buttons[B.Button].Contains(Point(X, Y))) Zone = B.Zone;
  // In these states a point beside or below the client area stays qhzClient unless a button claims
  // it.
  if (!HasResizeBorders(Frame.WindowState)) return Zone;

  // Each side overrides the one before, so where two sides meet the side
  // tested later wins.
  const int32_t Reach = Frame.CornerReach;
  // With the client top at 30 and a caption height of 26, rows above 4 are border, even over a
  // button; with no caption, every row above 30 is.
  if (Y < CheckedSub(C.Top, Frame.CaptionHeight))
    Zone = EdgeZone(X, Frame.FrameWidth, Reach, qhzTopLeft, qhzTopRight, qhzTop);
  if (Y > C.Bottom) Zone = EdgeZone(X, Frame.FrameWidth, Reach, qhzBottomLeft, qhzBottomRight, qhzBottom);
  // The row decides here, so the left border beside the caption also gives qhzTopLeft within Reach
  // of the top.
  if (X < C.Left) Zone = EdgeZone(Y, Frame.FrameHeight, Reach, qhzTopLeft, qhzBottomLeft, qhzLeft);
  if (X > C.Right) Zone = EdgeZone(Y, Frame.FrameHeight, Reach, qhzTopRight, qhzBottomRight, qhzRight);
  return Zone;
}

int32_t NCHitTestFromZone(TQvHitZone Zone, bool CanMove, bool CanResize) {
  const auto Sizing = [CanResize](int32_t Code) { return CanResize ? Code : QvNCHit::Client; };
  switch (Zone) {
    case qhzClient: return QvNCHit::Client;
    case qhzCaption: return CanMove ? QvNCHit::Caption : QvNCHit::Client;
    case qhzLeft: return Sizing(QvNCHit::Left);
    case qhzTop: return Sizing(QvNCHit::Top);
    case qhzRight: return Sizing(QvNCHit::Right);
    case qhzBottom: return Sizing(QvNCHit::Bottom);
    case qhzTopLeft: return Sizing(QvNCHit::TopLeft);
    case qhzTopRight: return Sizing(QvNCHit::TopRight);
    case qhzBottomLeft: return Sizing(QvNCHit::BottomLeft);
    case qhzBottomRight: return Sizing(QvNCHit::BottomRight);
    case qhzClose: return QvNCHit::Close;
    case qhzHelp: return QvNCHit::Help;
    case qhzMinimize: return QvNCHit::MinButton;
    case qhzMaximize: return QvNCHit::MaxButton;
    case qhzRollup: return QvNCHit::MinButton;
    case qhzTray: return QvNCHit::MinButton;
    case qhzSystemMenu: return QvNCHit::MinButton;
  }
  return QvNCHit::Client;
}

TQvFrameMargins GetFrameMargins(const TRect& ClientArea, int32_t FrameWidth, int32_t FrameHeight) {
  // Right and Bottom are distances from the far edges: a client right of 296 in a frame 300 wide
  // gives 4.
  return TQvFrameMargins{ClientArea.Left, ClientArea.Top, CheckedSub(FrameWidth, ClientArea.Right),
                         CheckedSub(FrameHeight, ClientArea.Bottom)};
}

TRect ClientRectForWindowPos(int32_t X, int32_t Y, int32_t CX, int32_t CY, const TQvFrameMargins& Margins) {
  const int32_t Right = CheckedAdd(X, CX);
  const int32_t Bottom = CheckedAdd(Y, CY);
  // X 100, CX 500 and side margins of 4 give a client area from 104 to 596.
  return Rect(CheckedAdd(X, Margins.Left), CheckedAdd(Y, Margins.Top), CheckedSub(Right, Margins.Right),
              CheckedSub(Bottom, Margins.Bottom));
}
