// The kind of show animation a window or a popup menu plays when it
// appears. The effects that play them live here in graphics/; the forms and
// menu bars that choose one per showing, and stream the choice with their other
// settings, take the type from here. Free of Win32.
#pragma once
#include <cstdint>

#include "classlib/TypInfo.h"

// The ordinal values are stored in form descriptions and must not change.
enum class TQvAnimation : uint8_t { qaNone, qaRandom, qaFade, qaSlide, qaRect };

QV_ENUM_NAMES(TQvAnimation, "qaNone", "qaRandom", "qaFade", "qaSlide", "qaRect");
