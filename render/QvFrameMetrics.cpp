/*
 * Reads the system metrics the frame layout uses for a given DPI and keeps the results in a small
 * table shared by the whole program. KeptFrameMetrics answers from that table and calls
 * ReadFrameMetrics only on a miss; InvalidateFrameMetrics empties it, and IsFrameMetricsChange
 * merely recognises the messages that call for doing so.
 */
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

TQvFrameMetrics ReadFrameMetrics() { return ReadFrameMetrics(SystemDpi()); }

TQvFrameMetrics ReadFrameMetrics(int32_t Dpi) {
  TQvFrameMetrics M;
  M.CXFrame = SystemMetricForDpi(SM_CXFRAME, Dpi);
  M.CYFrame = SystemMetricForDpi(SM_CYFRAME, Dpi);
  M.CYCaption = SystemMetricForDpi(SM_CYCAPTION, Dpi);
  M.CYSmCaption = SystemMetricForDpi(SM_CYSMCAPTION, Dpi);
  M.CXSize = SystemMetricForDpi(SM_CXSIZE, Dpi);
  M.CYSize = SystemMetricForDpi(SM_CYSIZE, Dpi);
  M.CXSmSize = SystemMetricForDpi(SM_CXSMSIZE, Dpi);
  M.CYSmSize = SystemMetricForDpi(SM_CYSMSIZE, Dpi);
  M.CXMinimized = SystemMetricForDpi(SM_CXMINIMIZED, Dpi);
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

TQvFrameMetrics KeptFrameMetrics(int32_t Dpi) {
  // Lookup and storage both use the adjusted DPI, so requests that adjust to the same value share
  // one entry.
  Dpi = QvUsableDpi(Dpi);
  for (const TMetricsSnapshot& S : MetricsSnapshots.Entries)
    if (S.Dpi == Dpi) return S.Metrics;
  TMetricsSnapshot& S = MetricsSnapshots.Entries[MetricsSnapshots.Next];
  // Only a miss moves Next, so entries are replaced in the order they were read, however often
  // they are used: after 96, 120, 144 and 192, a request for 168 overwrites 96.
  MetricsSnapshots.Next = (MetricsSnapshots.Next + 1) % KeptDpiCount;
  S.Metrics = ReadFrameMetrics(Dpi);
  S.Dpi = Dpi;
  return S.Metrics;
}

// A fresh table sets every Dpi back to 0 and Next to the first entry, so each DPI is read again
// when next asked for.
void InvalidateFrameMetrics() { MetricsSnapshots = TMetricsSnapshots{}; }

bool IsFrameMetricsChange(uint32_t Msg) {
  return Msg == WM_SETTINGCHANGE || Msg == WM_DISPLAYCHANGE || Msg == WM_THEMECHANGED || Msg == QvWMDpiChanged;
}
