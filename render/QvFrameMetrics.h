// Reading the system metrics that the frame layout follows. Windows only.
#pragma once
#include <cstdint>

#include "render/QvFrameLayout.h"

// Asks the system each time, so a frame laid out after the desktop's caption
// or border sizes changed uses the new sizes.
TQvFrameMetrics ReadFrameMetrics();

// The metrics as last read: the runtime works them out from the caption
// fonts on every query (a device context and three fonts each time, some
// 60 us), and one paint or hit test lays the frame out a dozen times. They
// are read once and again after the system announces a change of them
// (IsFrameMetricsChange); a program that changes them without the
// announcement calls InvalidateFrameMetrics.
TQvFrameMetrics KeptFrameMetrics();
void InvalidateFrameMetrics();
bool IsFrameMetricsChange(uint32_t Msg);
