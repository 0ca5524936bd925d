#include "render/QvFrameMetrics.h"

#include <windows.h>

// The portable hit-test codes must be the platform's.
static_assert(QvNCHit::Transparent == HTTRANSPARENT && QvNCHit::Client == HTCLIENT && QvNCHit::Caption == HTCAPTION);
static_assert(QvNCHit::MinButton == HTMINBUTTON && QvNCHit::MaxButton == HTMAXBUTTON);
static_assert(QvNCHit::Left == HTLEFT && QvNCHit::Right == HTRIGHT && QvNCHit::Top == HTTOP &&
              QvNCHit::Bottom == HTBOTTOM);
static_assert(QvNCHit::TopLeft == HTTOPLEFT && QvNCHit::TopRight == HTTOPRIGHT && QvNCHit::BottomLeft == HTBOTTOMLEFT &&
              QvNCHit::BottomRight == HTBOTTOMRIGHT);
static_assert(QvNCHit::Close == HTCLOSE && QvNCHit::Help == HTHELP);

TQvFrameMetrics ReadFrameMetrics() {
  TQvFrameMetrics M;
  M.CXFrame = GetSystemMetrics(SM_CXFRAME);
  M.CYFrame = GetSystemMetrics(SM_CYFRAME);
  M.CYCaption = GetSystemMetrics(SM_CYCAPTION);
  M.CYSmCaption = GetSystemMetrics(SM_CYSMCAPTION);
  M.CXSize = GetSystemMetrics(SM_CXSIZE);
  M.CYSize = GetSystemMetrics(SM_CYSIZE);
  M.CXSmSize = GetSystemMetrics(SM_CXSMSIZE);
  M.CYSmSize = GetSystemMetrics(SM_CYSMSIZE);
  M.CXMinimized = GetSystemMetrics(SM_CXMINIMIZED);
  return M;
}

namespace {
struct TMetricsSnapshot {
  TQvFrameMetrics Metrics;
  bool Valid = false;
} MetricsSnapshot;
}  // namespace

TQvFrameMetrics KeptFrameMetrics() {
  if (!MetricsSnapshot.Valid) {
    MetricsSnapshot.Metrics = ReadFrameMetrics();
    MetricsSnapshot.Valid = true;
  }
  return MetricsSnapshot.Metrics;
}

void InvalidateFrameMetrics() { MetricsSnapshot.Valid = false; }

bool IsFrameMetricsChange(uint32_t Msg) {
  return Msg == WM_SETTINGCHANGE || Msg == WM_DISPLAYCHANGE || Msg == WM_THEMECHANGED ||
         Msg == 0x02E0 /* WM_DPICHANGED */;
}
