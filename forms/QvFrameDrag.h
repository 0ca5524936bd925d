// What a mouse move with the left button held on a skinned window's frame
// does to the window's bounds: a drag on the caption moves the window (and
// asks for magnetic snapping), a drag on a border or corner moves that edge.
// Edges that carry the window's origin (left, top and the caption) measure
// the offset from the point where the button went down, since the
// window-relative coordinates move with the origin; the right and bottom
// edges add the offset since the previous move. The left and top edges stop
// at the minimum size with the opposite edge fixed; the right and bottom ones
// leave that to the size clamp of the window's size change.
#pragma once
#include <cstdint>

#include "classlib/Types.h"
#include "forms/QvFormTypes.h"

struct TQvFrameDrag {
  TQvHitZone PressedZone = TQvHitZone::qhzClient;
  TRect Bounds;      // the window's current bounds, parent coordinates
  TPoint DownPoint;  // window-relative point of the press
  TPoint LastPoint;  // window-relative point of the previous move
  TPoint Point;      // window-relative point of this move
  bool CanMove = true;
  bool CanResize = true;
  TQvWindowState WindowState = TQvWindowState::qwsNormal;
  TPoint MinTrackSize;
};

struct TQvFrameDragResult {
  TRect Bounds;
  // The window was moved by its caption: the new bounds go through the
  // magnetic edges.
  bool Snap = false;
  friend bool operator==(const TQvFrameDragResult&, const TQvFrameDragResult&) = default;
};

// The bounds after the move. A maximized window does not move; maximized,
// minimized and rolled-up windows do not resize; a minimized or rolled-up
// window can be dragged. Zones other than the caption, borders and corners
// leave the bounds as they are.
TQvFrameDragResult DragFrame(const TQvFrameDrag& Drag);
