// The off-screen surface the skinned frame is painted on and what painting
// on it needs: the graphics layer's bitmap, its pixel helpers and the canvas
// the paint event hands out.
#pragma once
#include "classlib/Canvas.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvPixel.h"
#include "graphics/QvUtils.h"
