// The helpers of the pixel and colour layer that need the platform: turning a
// class library colour (system colours included) into a pixel, the
// button-face pixel taken from the system once at start-up, and shortening a
// text with an ellipsis to fit a width in a DC's font. The platform-free half
// is QvPixel (pixel arithmetic) and QvGeometry (rectangles).
#pragma once
#include <windows.h>

#include <string>

#include "classlib/Color.h"
#include "graphics/QvGeometry.h"
#include "graphics/QvPixel.h"

// ColorToRGB(Color) with the given alpha.
TQvPixel ColorToPixel(TColor Color, uint8_t Alpha);

// The system's button face when the program started; not updated later.
extern const TQvPixel clBtnFacePixel;

// Text when it fits MaxWidth in the font selected into DC; otherwise its
// longest prefix of whole characters that fits with "..." after it, or "..."
// alone when not even one character does.
std::string EllipsisText(HDC DC, const std::string& Text, int MaxWidth);
