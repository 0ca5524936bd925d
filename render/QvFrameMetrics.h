// Reading the system metrics that the frame layout follows. Nothing is kept:
// each call asks the system again, so a frame laid out after the desktop's
// caption or border sizes changed uses the new sizes. Windows only.
#pragma once
#include "render/QvFrameLayout.h"

TQvFrameMetrics ReadFrameMetrics();
