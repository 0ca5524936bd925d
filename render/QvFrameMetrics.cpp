#include "render/QvFrameMetrics.h"

#include <windows.h>

#include <array>

#include "classlib/Dpi.h"
#include "graphics/QvDpiScale.h"

// The portable hit-test codes must be the platform's.
static_assert(QvNCHit::Transparent == HTTRANSPARENT && QvNCHit::Client == HTCLIENT && QvNCHit::Caption == HTCAPTION);
static_assert(QvNCHit::MinButton == HTMINBUTTON && QvNCHit::MaxButton == HTMAXBUTTON);
static_assert(QvNCHit::Left == HTLEFT && QvNCHit::Right == HTRIGHT && QvNCHit::Top == HTTOP &&
              QvNCHit::Bottom == HTBOTTOM);
static_assert(QvNCHit::TopLeft == HTTOPLEFT && QvNCHit::TopRight == HTTOPRIGHT && QvNCHit::BottomLeft == HTBOTTOMLEFT &&
              QvNCHit::BottomRight == HTBOTTOMRIGHT);
static_assert(QvNCHit::Close == HTCLOSE && QvNCHit::Help == HTHELP);

namespace {
int32_t MetricAt(int Index, int32_t Dpi, bool AtSystemDpi) {
  return AtSystemDpi ? GetSystemMetrics(Index) : SystemMetricForDpi(Index, Dpi);
}
}  // namespace

// At the system's DPI the plain query answers, as it always did; a window on
// a monitor of another DPI asks for that DPI.
int32_t FrameSystemMetric(int Index, int32_t Dpi) {
  Dpi = QvUsableDpi(Dpi);
  return MetricAt(Index, Dpi, Dpi == SystemDpi());
}

TQvFrameMetrics ReadFrameMetrics() { return ReadFrameMetrics(SystemDpi()); }

TQvFrameMetrics ReadFrameMetrics(int32_t Dpi) {
  Dpi = QvUsableDpi(Dpi);
  const bool AtSystemDpi = Dpi == SystemDpi();
  TQvFrameMetrics M;
  M.CXFrame = MetricAt(SM_CXFRAME, Dpi, AtSystemDpi);
  M.CYFrame = MetricAt(SM_CYFRAME, Dpi, AtSystemDpi);
  M.CYCaption = MetricAt(SM_CYCAPTION, Dpi, AtSystemDpi);
  M.CYSmCaption = MetricAt(SM_CYSMCAPTION, Dpi, AtSystemDpi);
  M.CXSize = MetricAt(SM_CXSIZE, Dpi, AtSystemDpi);
  M.CYSize = MetricAt(SM_CYSIZE, Dpi, AtSystemDpi);
  M.CXSmSize = MetricAt(SM_CXSMSIZE, Dpi, AtSystemDpi);
  M.CYSmSize = MetricAt(SM_CYSMSIZE, Dpi, AtSystemDpi);
  M.CXMinimized = MetricAt(SM_CXMINIMIZED, Dpi, AtSystemDpi);
  return M;
}

namespace {
// A program's windows are on a few monitors at most: a handful of DPIs, each
// read once. A DPI beyond them takes the place of the oldest.
struct TMetricsSnapshot {
  int32_t Dpi = 0;  // 0: empty
  TQvFrameMetrics Metrics;
};
constexpr size_t KeptDpiCount = 4;
struct TMetricsSnapshots {
  std::array<TMetricsSnapshot, KeptDpiCount> Entries;
  size_t Next = 0;
} MetricsSnapshots;
}  // namespace

TQvFrameMetrics KeptFrameMetrics() { return KeptFrameMetrics(SystemDpi()); }

TQvFrameMetrics KeptFrameMetrics(int32_t Dpi) {
  Dpi = QvUsableDpi(Dpi);
  for (const TMetricsSnapshot& S : MetricsSnapshots.Entries)
    if (S.Dpi == Dpi) return S.Metrics;
  TMetricsSnapshot& S = MetricsSnapshots.Entries[MetricsSnapshots.Next];
  MetricsSnapshots.Next = (MetricsSnapshots.Next + 1) % KeptDpiCount;
  S.Metrics = ReadFrameMetrics(Dpi);
  S.Dpi = Dpi;
  return S.Metrics;
}

void InvalidateFrameMetrics() { MetricsSnapshots = TMetricsSnapshots{}; }

bool IsFrameMetricsChange(uint32_t Msg) {
  return Msg == WM_SETTINGCHANGE || Msg == WM_DISPLAYCHANGE || Msg == WM_THEMECHANGED || Msg == QvWMDpiChanged;
}
