// The DPI a window is shown at, and the system's sizes and fonts at a given
// DPI. Each function falls back, on a system without per-monitor DPI, to
// the one DPI of the desktop, so callers never need to ask which system
// they run on. Windows only.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib/Types.h"

// Sent to a top-level window whose DPI changed (moved to a monitor of
// another scale, or the scale changed): WPARAM holds the new DPI in both
// words, LPARAM the RECT the system suggests for the window at that DPI.
inline constexpr UINT QvWMDpiChanged = 0x02E0;
// Sent to each child window after its top-level window took a new DPI. The
// system's own carries nothing; the class library's carries the new DPI in
// WPARAM, as a system without the message leaves the child to learn it.
inline constexpr UINT QvWMDpiChangedAfterParent = 0x02E3;

// The DPI of the desktop the program started on.
int32_t SystemDpi();
// The DPI a window is laid out at: its monitor's for a per-monitor aware
// program, otherwise the system's. A null or destroyed window gives the
// system's.
int32_t DpiOfWindow(HWND Wnd);
// The DPI of the monitor a screen point is on (else the nearest).
int32_t DpiAtPoint(TPoint P);

// GetSystemMetrics for a window at Dpi.
int32_t SystemMetricForDpi(int Index, int32_t Dpi);
// SPI_GETNONCLIENTMETRICS for a window at Dpi: sizes and font heights.
bool NonClientMetricsForDpi(NONCLIENTMETRICSW& Metrics, int32_t Dpi);

// Makes the process per-monitor DPI aware (version 2 where the system has
// it, else version 1, else system aware) unless it already chose, as a
// program's manifest does. Returns the awareness it ends with: true when
// the program's windows see their monitor's DPI.
bool EnablePerMonitorDpiAwareness();
