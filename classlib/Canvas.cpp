/*
 * Draws through GDI on a device context that may be borrowed or made on demand. Most drawing
 * methods first call RequireState, which obtains the DC, selects the current font, pen and brush
 * and remembers what they displaced; they then call GDI only if a DC exists. A change to a tool, a
 * new handle or destruction leads to DeselectTools, which puts the displaced objects back, and the
 * next drawing call selects the tools afresh. The pen position is tracked in the canvas itself, so
 * it is updated even without a DC.
 */
#include "classlib/Canvas.h"

#include <vector>

#include "classlib/Graphic.h"
#include "classlib/PlatformRect.h"
#include "classlib/Utf8.h"

const TClassInfo& TCanvas::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TCanvas>("TCanvas", TPersistent::StaticClassInfo());
  return Info;
}

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  auto OnTool = [this](TObject* Sender) { ToolChanged(Sender); };
  FFont->SetOnChange(OnTool);
  FPen->SetOnChange(OnTool);
  FBrush->SetOnChange(OnTool);
}

// The body runs before the members are destroyed, so the tools still exist while the DC gets its
// own objects back.
TCanvas::~TCanvas() { DeselectTools(); }

HDC TCanvas::GetHandle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (Value == FHandle) return;
  // Must come before the assignment: the saved objects belong to the old DC and are restored
  // through FHandle.
  DeselectTools();
  FHandle = Value;
}

void TCanvas::ToolChanged(TObject*) {
  // The tool is about to delete its old GDI object: the DC must not hold it.
  DeselectTools();
}

void TCanvas::DeselectTools() {
  if (!FHandle) return;
  if (FOldFont) SelectObject(FHandle, FOldFont);
  if (FOldPen) SelectObject(FHandle, FOldPen);
  if (FOldBrush) SelectObject(FHandle, FOldBrush);
  // Null marks "nothing selected", so the next RequireState saves the DC's objects anew.
  FOldFont = FOldPen = FOldBrush = nullptr;
}

void TCanvas::RequireState() {
  // The base CreateHandle makes nothing, so the DC can still be null here; callers therefore test
  // FHandle again afterwards.
  HDC DC = GetHandle();
  if (!DC) return;
  HGDIOBJ Font = SelectObject(DC, FFont->GetHandle());
  HGDIOBJ Pen = SelectObject(DC, FPen->GetHandle());
  HGDIOBJ Brush = SelectObject(DC, FBrush->GetHandle());
  // Only the first selection since the last deselect found the DC's own objects.
  if (!FOldFont) FOldFont = Font;
  if (!FOldPen) FOldPen = Pen;
  if (!FOldBrush) FOldBrush = Brush;
  SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(FFont->GetColor())));
  SetBkColor(DC, static_cast<COLORREF>(ColorToRGB(FBrush->GetColor())));
  // With a clear brush, the gaps in text and in styled lines leave what is underneath visible.
  SetBkMode(DC, FBrush->GetStyle() == bsClear ? TRANSPARENT : OPAQUE);
}

void TCanvas::MoveTo(int X, int Y) {
  if (HDC DC = GetHandle()) MoveToEx(DC, X, Y, nullptr);
  FPenPos = Point(X, Y);
}

void TCanvas::LineTo(int X, int Y) {
  RequireState();
  if (FHandle) ::LineTo(FHandle, X, Y);
  FPenPos = Point(X, Y);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  RequireState();
  if (FHandle) ::Rectangle(FHandle, X1, Y1, X2, Y2);
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  RequireState();
  if (FHandle) ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  RequireState();
  if (FHandle) ::Ellipse(FHandle, X1, Y1, X2, Y2);
}

void TCanvas::FillRect(const TRect& R) {
  RequireState();
  const RECT Area = ToRECT(R);
  // GDI takes the brush as an argument here and draws no outline, so the pen plays no part.
  if (FHandle) ::FillRect(FHandle, &Area, FBrush->GetHandle());
}

void TCanvas::FrameRect(const TRect& R) {
  RequireState();
  const RECT Area = ToRECT(R);
  if (FHandle) ::FrameRect(FHandle, &Area, FBrush->GetHandle());
}

namespace {
std::vector<POINT> ToPoints(std::span<const TPoint> Points) {
  std::vector<POINT> Result;
  Result.reserve(Points.size());
  for (const TPoint& P : Points) Result.push_back(POINT{P.X, P.Y});
  return Result;
}
}  // namespace

void TCanvas::Polygon(std::span<const TPoint> Points) {
  if (Points.empty()) return;
  RequireState();
  const auto P = ToPoints(Points);
  if (FHandle) ::Polygon(FHandle, P.data(), static_cast<int>(P.size()));
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
  if (Points.empty()) return;
  RequireState();
  const auto P = ToPoints(Points);
  if (FHandle) ::Polyline(FHandle, P.data(), static_cast<int>(P.size()));
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  RequireState();
  if (FHandle) {
    const std::wstring Wide = Utf8ToWide(Text);
    ::TextOutW(FHandle, X, Y, Wide.data(), static_cast<int>(Wide.size()));
  }
  // TextWidth measures with the same font: text 35 wide drawn at X = 10 leaves the pen at 45.
  // Without a DC the width is 0 and the pen stays at X.
  FPenPos = Point(X + TextWidth(Text), Y);
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  RequireState();
  const RECT Area = ToRECT(R);
  UINT Options = ETO_CLIPPED;
  // ETO_OPAQUE fills the rectangle with the background colour, which RequireState took from the
  // brush.
  if (FBrush->GetStyle() != bsClear) Options |= ETO_OPAQUE;
  if (FHandle) {
    const std::wstring Wide = Utf8ToWide(Text);
    ::ExtTextOutW(FHandle, X, Y, Options, &Area, Wide.data(), static_cast<UINT>(Wide.size()), nullptr);
  }
}

TSize TCanvas::TextExtent(const std::string& Text) {
  RequireState();
  // Zeroed so that the extent is 0 by 0 when there is no DC to measure with.
  SIZE Size{};
  if (FHandle) {
    const std::wstring Wide = Utf8ToWide(Text);
    GetTextExtentPoint32W(FHandle, Wide.data(), static_cast<int>(Wide.size()), &Size);
  }
  return TSize{Size.cx, Size.cy};
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  StretchDraw(Bounds(X, Y, Graphic->GetWidth(), Graphic->GetHeight()), Graphic);
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic) return;
  RequireState();
  // The graphic paints itself, using this canvas as its target.
  if (FHandle) Graphic->Draw(this, R);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Source, const TRect& Src) {
  if (!Source) return;
  RequireState();
  HDC From = Source->GetHandle();
  // Differing sizes scale the picture: a source 100 wide copied to a destination 200 wide is
  // doubled.
  if (FHandle && From)
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top, From, Src.Left, Src.Top,
               Src.Right - Src.Left, Src.Bottom - Src.Top, SRCCOPY);
}

TColor TCanvas::GetPixel(int X, int Y) {
  HDC DC = GetHandle();
  return DC ? static_cast<TColor>(::GetPixel(DC, X, Y)) : clNone;
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  // The colour is passed directly, so no tool needs selecting.
  if (HDC DC = GetHandle()) ::SetPixel(DC, X, Y, static_cast<COLORREF>(ColorToRGB(Color)));
}
