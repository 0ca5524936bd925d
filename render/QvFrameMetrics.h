// Reading the system metrics that the frame layout follows. Windows only.
#pragma once
#include <cstdint>

#include "render/QvFrameLayout.h"

// Asks the system each time, so a frame laid out after the desktop's caption
// or border sizes changed uses the new sizes. Without a DPI, or at the DPI of
// the desktop the program started on, these are the system's own metrics; at
// another DPI, the system's metrics for a window at that DPI.
TQvFrameMetrics ReadFrameMetrics();
TQvFrameMetrics ReadFrameMetrics(int32_t Dpi);

// The metrics as last read: the runtime works them out from the caption
// fonts on every query (a device context and three fonts each time, some
// 60 us), and one paint or hit test lays the frame out a dozen times. They
// are read once per DPI and again after the system announces a change of
// them (IsFrameMetricsChange); a program that changes them without the
// announcement calls InvalidateFrameMetrics, which forgets every DPI's.
TQvFrameMetrics KeptFrameMetrics(int32_t Dpi);
void InvalidateFrameMetrics();
bool IsFrameMetricsChange(uint32_t Msg);
