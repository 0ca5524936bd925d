#include "render/QvFrameLayout.h"

#include "classlib/SysUtils.h"

namespace {

using enum TQvBorderIcon;
using enum TQvBorderStyle;
using enum TQvWindowState;

// The caption buttons from the right end of the band leftwards. Each button
// is placed only when it is shown; a gap before it and the step after it are
// taken only for a shown button, so a button's place depends only on the
// shown buttons to its right.
struct TButtonSlot {
  TQvBorderIcon Button;
  int32_t GapBefore;
  int32_t ExtraStepAfter;  // added to the button width when moving past it
};
constexpr TButtonSlot ButtonSlots[] = {
    {qbiClose, 0, 2}, {qbiMaximize, 0, 0}, {qbiMinimize, 0, 0}, {qbiRollup, 2, 0}, {qbiTray, 0, 0}, {qbiHelp, 2, 0},
};

// Space between the band's right end and the close button, and between the
// band's top and every button.
constexpr int32_t ButtonMargin = 2;
// The caption button is this much smaller than the system's button cell.
constexpr TSize ButtonCellInset{2, 4};
// The border row between the caption band and the client area.
constexpr int32_t BandBorder = 1;

}  // namespace

TRect GetClientArea(const TQvFrameLayoutState& State, const TQvFrameMetrics& Metrics) {
  const int32_t W = State.FrameWidth;
  const int32_t H = State.FrameHeight;
  if ((State.IsMDIChild && State.WindowState == qwsMaximized) || State.BorderStyle == qbsNone) return Rect(0, 0, W, H);
  return Rect(Metrics.CXFrame, CheckedAdd(Metrics.CYFrame, GetCaptionHeight(State.BorderStyle, Metrics)),
              CheckedSub(W, Metrics.CXFrame), CheckedSub(H, Metrics.CYFrame));
}

int32_t GetCaptionHeight(TQvBorderStyle Style, const TQvFrameMetrics& Metrics) {
  switch (Style) {
    case qbsStandard: return Metrics.CYCaption;
    case qbsToolWindow: return Metrics.CYSmCaption;
    case qbsNone: break;
  }
  return 0;
}

TRect GetCaptionBand(const TRect& ClientArea, TQvBorderStyle Style, const TQvFrameMetrics& Metrics, int32_t Dpi) {
  if (Style == qbsNone) return ClientArea;
  return Rect(ClientArea.Left, CheckedSub(ClientArea.Top, GetCaptionHeight(Style, Metrics)), ClientArea.Right,
              CheckedSub(ClientArea.Top, QvScaleToDpi(BandBorder, Dpi)));
}

TSize GetCaptionButtonSize(TQvBorderStyle Style, const TQvFrameMetrics& Metrics, int32_t Dpi) {
  const TSize Inset = QvScaleToDpi(ButtonCellInset, Dpi);
  if (Style == qbsToolWindow)
    return TSize{CheckedSub(Metrics.CXSmSize, Inset.cx), CheckedSub(Metrics.CYSmSize, Inset.cy)};
  return TSize{CheckedSub(Metrics.CXSize, Inset.cx), CheckedSub(Metrics.CYSize, Inset.cy)};
}

bool IsCaptionButtonShown(TQvBorderIcon Button, const TQvFrameLayoutState& State) {
  if (!State.BorderIcons.Contains(Button)) return false;
  if (Button == qbiSystemMenu || Button == qbiClose) return true;
  if (State.BorderStyle == qbsToolWindow) return false;
  switch (Button) {
    case qbiMinimize: return true;
    case qbiHelp: return State.WindowState != qwsMinimized && State.WindowState != qwsRollup;
    default: return State.WindowState != qwsMinimized;
  }
}

TRect PlaceCaptionButton(TQvBorderIcon Button, const TRect& Band, const TQvCaptionButtonPlacement& Placement,
                         const TQvFrameLayoutState& State) {
  if (!IsCaptionButtonShown(Button, State)) return TRect{};
  if (Button == qbiSystemMenu) {
    TRect Icon = Band;
    Icon.Right = CheckedAdd(Band.Left, CheckedSub(Band.Bottom, Band.Top));
    return Icon;
  }
  const TSize Size = Placement.Size;
  const int32_t Top = CheckedAdd(Band.Top, Placement.TopMargin);
  int32_t X = CheckedSub(CheckedSub(Band.Right, Placement.RightMargin), Size.cx);
  for (const TButtonSlot& Slot : ButtonSlots) {
    if (!IsCaptionButtonShown(Slot.Button, State)) continue;
    X = CheckedSub(X, QvScaleToDpi(Slot.GapBefore, State.Dpi));
    if (Slot.Button == Button) return Rect(X, Top, CheckedAdd(X, Size.cx), CheckedAdd(Top, Size.cy));
    X = CheckedSub(X, CheckedAdd(Size.cx, QvScaleToDpi(Slot.ExtraStepAfter, State.Dpi)));
  }
  return TRect{};
}

TRect GetButtonRect(TQvBorderIcon Button, const TRect& ClientArea, const TQvFrameLayoutState& State,
                    const TQvFrameMetrics& Metrics) {
  if (!IsCaptionButtonShown(Button, State)) return TRect{};
  const int32_t Margin = QvScaleToDpi(ButtonMargin, State.Dpi);
  return PlaceCaptionButton(
      Button, GetCaptionBand(ClientArea, State.BorderStyle, Metrics, State.Dpi),
      TQvCaptionButtonPlacement{GetCaptionButtonSize(State.BorderStyle, Metrics, State.Dpi), Margin, Margin}, State);
}

TRect GetButtonRect(TQvBorderIcon Button, const TQvFrameLayoutState& State, const TQvFrameMetrics& Metrics) {
  return GetButtonRect(Button, GetClientArea(State, Metrics), State, Metrics);
}

int32_t GetCaptionTitleReserve(const TQvFrameLayoutState& State, const TQvFrameMetrics& Metrics) {
  if (State.BorderStyle == qbsToolWindow) return CheckedMul(2, Metrics.CXSmSize);
  return CheckedMul(State.WindowState == qwsMinimized ? 2 : 7, Metrics.CXSize);
}

TQvButtonRects GetButtonRects(const TRect& ClientArea, const TQvFrameLayoutState& State,
                              const TQvFrameMetrics& Metrics) {
  TQvButtonRects Rects;
  for (int I = 0; I < QvBorderIconCount; ++I) {
    const auto Button = static_cast<TQvBorderIcon>(I);
    Rects[Button] = GetButtonRect(Button, ClientArea, State, Metrics);
  }
  return Rects;
}
