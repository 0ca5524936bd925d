// The frame bands and caption pieces a skinned form's look keeps between
// paints.
#include "render/QvFramePaintCache.h"

#include <utility>

#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "forms/QvFrameMouse.h"
#include "render/QvCaptionResources.h"
#include "render/QvFrameBitmap.h"
#include "render/QvFrameMetrics.h"

using enum TQvBorderIcon;

namespace {
// Whether two paints with these keys paint the same pixels outside the
// caption band: what differs between them (activation, pressed buttons,
// title, icon, which buttons exist) lies in the band.
bool SameBorder(const TQvFrameKey& A, const TQvFrameKey& B) {
  return A.Width == B.Width && A.Height == B.Height && A.Client == B.Client && A.Metrics == B.Metrics &&
         A.Dpi == B.Dpi && A.Style == B.Style && A.MDIChild == B.MDIChild && A.Colors == B.Colors &&
         A.HasForm == B.HasForm;
}

int32_t SmallIconExtent(int SmallIndex, int FallbackIndex, int32_t Dpi) {
  int Extent = SystemMetricForDpi(SmallIndex, Dpi);
  return Extent != 0 ? Extent : SystemMetricForDpi(FallbackIndex, Dpi);
}

constexpr TQvBorderIcon CaptionButtons[] = {qbiClose, qbiMinimize, qbiMaximize, qbiRollup, qbiTray, qbiHelp};
}  // namespace

TQvFrameColors ReadFrameColors() {
  TQvFrameColors Colors;
  for (size_t I = 0; I < std::size(QvFrameColorIndices); ++I) Colors[I] = GetSysColor(QvFrameColorIndices[I]);
  return Colors;
}

TQvFontKey FontKeyOf(const TFont* Font) {
  if (!Font) return {};
  return TQvFontKey{Font->GetName(), Font->GetHeight(), Font->GetStyle(), Font->GetCharset(), Font->GetPitch()};
}

HICON CaptionIconOf(TForm* Form) {
  if (Form && Form->Icon()) return Form->Icon();
  if (Application && Application->Icon()) return Application->Icon();
  return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));  // shared: nothing to free
}

int32_t CaptionIconWidth(int32_t Dpi) { return SmallIconExtent(SM_CXSMICON, SM_CXSIZE, QvUsableDpi(Dpi)); }
int32_t CaptionIconHeight(int32_t Dpi) { return SmallIconExtent(SM_CYSMICON, SM_CYSIZE, QvUsableDpi(Dpi)); }

HICON TQvFramePaintCache::IconAtSize(HICON Source, int32_t CX, int32_t CY) {
  if (!FIconCopy || FIconSource != Source || FIconWidth != CX || FIconHeight != CY) {
    FIconCopy.Reset(static_cast<HICON>(CopyImage(Source, IMAGE_ICON, CX, CY, LR_COPYFROMRESOURCE)));
    FIconSource = Source;
    FIconWidth = CX;
    FIconHeight = CY;
  }
  return FIconCopy.Get();
}

void TQvFramePaintCache::PaintKept(TQvCustomForm& Form, TQvBitmap* Bitmap, uint8_t Look, const TFramePainter& Paint) {
  if (!Bitmap) return;
  const TQvBorderStyle Style = Form.GetBorderStyle();
  const TQvBorderIcons BorderIcons = Form.GetBorderIcons();
  const bool Tool = Style == TQvBorderStyle::qbsToolWindow;
  const TRect C = Form.GetClientArea();
  const int32_t FrameWidth = Form.FrameWidth(), FrameHeight = Form.FrameHeight();

  TQvFrameKey Key;
  Key.Look = Look;
  Key.Width = FrameWidth;
  Key.Height = FrameHeight;
  Key.Client = C;
  Key.Metrics = Form.FrameMetrics();
  Key.Dpi = Form.Dpi();
  Key.Style = Style;
  Key.Icons = BorderIcons;
  Key.State = Form.GetWindowState();
  Key.MDIChild = Form.IsOwnerMDIChild();
  Key.Active = Form.FormActive();
  for (TQvBorderIcon Button : CaptionButtons)
    if (Form.Mouse().IsButtonPressed(Button)) Key.Pressed |= 1u << static_cast<unsigned>(Button);
  Key.Colors = ReadFrameColors();
  TForm* Owner = Form.GetOwnerForm();
  if (Owner) {
    Key.HasForm = true;
    // Read once per paint, as the title is: the read itself has effects
    // when the caption's length changed (the form's WM_GETTEXT handling).
    Key.Caption = Owner->Caption();
    Key.Font = FontKeyOf(Tool ? SmallCaptionFontAt(Key.Dpi) : CaptionFontAt(Key.Dpi));
    if (!Tool && BorderIcons.Contains(qbiSystemMenu)) {
      Key.Icon = CaptionIconOf(Owner);
      Key.IconWidth = CaptionIconWidth(Key.Dpi);
      Key.IconHeight = CaptionIconHeight(Key.Dpi);
    }
  }

  if (FValid && FKey == Key) {
    // Usually nothing has drawn over the bands since they were last there
    // (the client background and the shadow lie beside them), and the
    // repaint costs no more than the copies to the window.
    if (FBandsTarget != Bitmap || FBands.Touches(Bitmap->Written())) FBands.Put(Bitmap->Surface());
    FBandsTarget = Bitmap;
    Bitmap->ClearWritten();
    return;
  }
  const TRect B = Form.GetCaptionBand();
  // Buttons or an icon larger than the band (odd metrics) would draw on the
  // border, which is then painted afresh too.
  auto CaptionStaysInBand = [&] {
    for (TQvBorderIcon Button : CaptionButtons) {
      const TRect R = Form.GetButtonRect(Button);
      if (R.Right != R.Left && !B.Contains(R)) return false;
    }
    if (Key.IconWidth == 0) return true;
    const TRect R = Form.GetButtonRect(qbiSystemMenu);
    return R.Right == R.Left || B.Contains(Rect(R.Left, R.Top, R.Left + Key.IconWidth, R.Top + Key.IconHeight));
  };
  const bool CaptionOnly = FValid && SameBorder(FKey, Key) && CaptionStaysInBand();
  FValid = false;

  if (CaptionOnly) {
    // The border is what the kept bands hold; only the caption is new.
    if (FBandsTarget != Bitmap || FBands.Touches(Bitmap->Written())) FBands.Put(Bitmap->Surface());
    Paint(C, Owner ? &Key.Caption : nullptr, true);
    if (!FBands.Refresh(Bitmap->Surface(), B)) FBands.Take(Bitmap->Surface(), FrameWidth, FrameHeight, C);
  } else {
    Paint(C, Owner ? &Key.Caption : nullptr, false);
    FBands.Take(Bitmap->Surface(), FrameWidth, FrameHeight, C);
  }
  FKey = std::move(Key);
  FValid = !FBands.Empty();
  FBandsTarget = Bitmap;
  Bitmap->ClearWritten();
}
