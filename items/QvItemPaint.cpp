#include "classlib/PlatformRect.h"
#include "items/QvItemPaint.h"

#include <windows.h>

#include <array>
#include <string>

#include "classlib/Canvas.h"
#include "classlib/Dpi.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/ImageList.h"
#include "classlib/ShortCuts.h"
#include "forms/QvForms.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvDpiScale.h"
#include "graphics/QvUtils.h"
#include "items/QvGlazeItems.h"
#include "items/QvItemView.h"
#include "items/QvItems.h"
#include "items/QvItemsPlatform.h"

namespace {

// Where the parts of a popup row go; the measuring rule leaves room for them.
// Like every size below they are a 96-DPI view's, scaled to the view's DPI
// where they are used.
constexpr int32_t CaptionIndent = 26;
constexpr int32_t ShortCutMargin = 16;
constexpr int32_t ArrowRightGap = 2;
constexpr int32_t ArrowWidth = 16;
constexpr int32_t CheckColumnWidth = 22;

// The check mark around its anchor: a closed black outline, then its light
// edge in white.
constexpr std::array<TPoint, 7> CheckOutline{{{-2, -2}, {0, 0}, {4, -4}, {4, -3}, {0, 1}, {-2, -1}, {-2, -2}}};
constexpr std::array<TPoint, 5> CheckLight{{{-3, -2}, {-3, -1}, {0, 2}, {5, -3}, {5, -5}}};

template <size_t N>
std::array<TPoint, N> AroundAnchor(const std::array<TPoint, N>& Points, TPoint Anchor, int32_t Dpi) {
  std::array<TPoint, N> Placed;
  for (size_t I = 0; I < N; ++I) {
    const TPoint P = QvScaleToDpi(Points[I], Dpi);
    Placed[I] = Point(Anchor.X + P.X, Anchor.Y + P.Y);
  }
  return Placed;
}

int32_t ViewDpi(const TQvItemView* View) { return View ? View->Dpi() : SystemDpi(); }

// An edge of lines one pixel wide at 96 DPI, as many lines thick as one
// pixel scales to: each ring inside the one before.
void BevelLines(TQvBitmap* Bitmap, TRect R, TQvPixel TopLeft, TQvPixel BottomRight, int32_t Dpi) {
  for (int32_t Line = 0, Lines = QvScaleToDpi(1, Dpi); Line < Lines; ++Line) {
    Bitmap->BevelRect(R, TopLeft, BottomRight);
    R = R.Shrunk(1);
  }
}

// The platform leaves what it paints white with no alpha.
constexpr TQvPixel PlatformWhite = MakePixel(255, 255, 255, 0);

TQvPixel Opaque(TColor Color) { return ColorToPixel(Color, 255); }

bool IsSystemButton(TQvItemKind Kind) {
  return Kind == TQvItemKind::ikClose || Kind == TQvItemKind::ikRestore || Kind == TQvItemKind::ikMinimize;
}

// The MDI system button of a maximized child, drawn by the platform; returns
// the rectangle it took.
TRect DrawSystemButton(TQvBitmap* Bitmap, TQvItemKind Kind, const TRect& R, bool Selected, bool Hot, int32_t Dpi) {
  UINT State = 0x0010;
  if (Selected) State |= Hot ? DFCS_FLAT : DFCS_PUSHED;
  switch (Kind) {
    case TQvItemKind::ikClose: State |= DFCS_CAPTIONCLOSE; break;
    case TQvItemKind::ikRestore: State |= DFCS_CAPTIONRESTORE; break;
    case TQvItemKind::ikMinimize: State |= DFCS_CAPTIONMIN; break;
    default: break;
  }
  const int32_t Inset = QvScaleToDpi(2, Dpi), Shift = QvScaleToDpi(1, Dpi);
  TRect Button = R.Inflated(-Inset, -Inset);
  Button.Right = CheckedAdd(Button.Right, Shift);
  Button.Bottom = CheckedSub(Button.Bottom, Shift);
  RECT Box = ToRECT(Button);
  DrawFrameControl(Bitmap->DC(), &Box, DFC_CAPTION, State);
  return Button;
}

// The icon of the maximized child that the icon item stands for, at the
// small icon size; nothing while the item stands for no form.
void DrawSystemIcon(const TQvCustomItem& Item, TQvBitmap* Bitmap, int32_t X, int32_t Y) {
  TQvCustomForm* SysForm = Item.GetSysForm();
  if (!SysForm) return;
  if (HICON Icon = SysForm->CaptionIcon()) DrawIconEx(Bitmap->DC(), X, Y, Icon, 0, 0, 0, nullptr, DI_NORMAL);
}

bool HasImage(const TQvCustomItem& Item) { return Item.GetImageList() && Item.GetImageIndex() >= 0; }

// A disabled image as the class library's image lists grey one: every
// pixel of the image that is neither transparent nor white becomes the
// shadow colour over a highlight copy one pixel down and right.
void DrawDisabledImage(TImageList* Images, TQvBitmap* Bitmap, int32_t X, int32_t Y, int Index) {
  const int32_t W = Images->Width(), H = Images->Height();
  // Drawn on black and on white, a transparent pixel shows the background
  // and an opaque one the same colour both times.
  TQvBitmap OnBlack, OnWhite;
  OnBlack.SetSize(W, H);
  OnWhite.SetSize(W, H);
  OnBlack.Fill(MakePixel(0, 0, 0, 255));
  OnWhite.Fill(WhitePixel);
  Images->Draw(OnBlack.DC(), 0, 0, Index);
  Images->Draw(OnWhite.DC(), 0, 0, Index);
  const TQvPixel* Black = OnBlack.Bits();
  const TQvPixel* White = OnWhite.Bits();
  TQvPixel* Target = Bitmap->Bits();
  const int32_t TW = Bitmap->Width(), TH = Bitmap->Height();
  const struct {
    int32_t Shift;
    TQvPixel Pixel;
  } Passes[] = {{1, Opaque(clBtnHighlight)}, {0, Opaque(clBtnShadow)}};
  for (const auto& Pass : Passes)
    for (int32_t J = 0; J < H; ++J) {
      const int64_t TY = int64_t{Y} + J + Pass.Shift;
      if (TY < 0 || TY >= TH) continue;
      for (int32_t I = 0; I < W; ++I) {
        const int64_t TX = int64_t{X} + I + Pass.Shift;
        if (TX < 0 || TX >= TW) continue;
        const TQvPixel Colour = Black[J * W + I] & 0xFFFFFF;
        if (Colour != (White[J * W + I] & 0xFFFFFF) || Colour == 0xFFFFFF) continue;
        Target[TY * TW + TX] = Pass.Pixel;
      }
    }
}

// The check column's content: the image centred in the square C (greyed for
// a disabled item), or the check mark when there is no image. An image
// index past the list's end shows nothing.
void DrawCheckOrImage(const TQvCustomItem& Item, TQvBitmap* Bitmap, const TRect& C, int32_t Dpi) {
  if (HasImage(Item)) {
    auto* Images = dynamic_cast<TImageList*>(Item.GetImageList());
    if (!Images || Item.GetImageIndex() >= Images->Count()) return;
    const int32_t X = C.Left + (C.Width() - Images->Width()) / 2;
    const int32_t Y = C.Top + (C.Height() - Images->Height()) / 2;
    if (Item.GetEnabled())
      Images->Draw(Bitmap->DC(), X, Y, Item.GetImageIndex());
    else
      DrawDisabledImage(Images, Bitmap, X, Y, Item.GetImageIndex());
    return;
  }
  const TPoint Anchor =
      Point((C.Left + C.Right) / 2 - QvScaleToDpi(2, Dpi), (C.Top + C.Bottom) / 2 + QvScaleToDpi(1, Dpi));
  // The canvas puts its pen back before it lets the DC go.
  TCanvas Canvas;
  Canvas.SetHandle(Bitmap->DC());
  Canvas.Pen()->SetColor(clBlack);
  Canvas.Polyline(AroundAnchor(CheckOutline, Anchor, Dpi));
  Canvas.Pen()->SetColor(clWhite);
  Canvas.Polyline(AroundAnchor(CheckLight, Anchor, Dpi));
}

// The platform's submenu arrow, recoloured to the item's text colour on its
// background B.
void DrawSubmenuArrow(TQvBitmap* Bitmap, const TRect& R, TQvPixel Background, int32_t Dpi) {
  const int32_t Gap = QvScaleToDpi(ArrowRightGap, Dpi), Width = QvScaleToDpi(ArrowWidth, Dpi);
  const TRect A = Rect(CheckedSub(R.Right, CheckedAdd(Gap, Width)), R.Top, CheckedSub(R.Right, Gap), R.Bottom);
  RECT Box = ToRECT(A);
  DrawFrameControl(Bitmap->DC(), &Box, DFC_MENU, DFCS_MENUARROW);
  const TQvPixel Ink = Opaque(Bitmap->Font()->GetColor());
  const TRect Clipped = A.Intersected(Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
  if (Clipped.IsEmpty()) return;
  TQvPixel* Bits = Bitmap->Bits();
  for (int32_t Y = Clipped.Top; Y < Clipped.Bottom; ++Y)
    for (TQvPixel *P = Bits + int64_t{Y} * Bitmap->Width() + Clipped.Left,
                  *End = Bits + int64_t{Y} * Bitmap->Width() + Clipped.Right;
         P < End; ++P)
      *P = *P == PlatformWhite ? Background : Ink;
}

// A text of a disabled default item: an embossed highlight copy one pixel
// down and right first, unless the item is selected, then the shadow colour.
void PrepareDisabledText(TQvBitmap* Bitmap, const std::string& Text, const TRect& T, UINT Format, bool Selected,
                         int32_t Dpi) {
  if (!Selected) {
    Bitmap->Font()->SetColor(clBtnHighlight);
    const int32_t Shift = QvScaleToDpi(1, Dpi);
    Bitmap->DrawText(Text, T.Translated(Shift, Shift), Format);
  }
  Bitmap->Font()->SetColor(clBtnShadow);
}

void DrawRaisedOrSunken(TQvBitmap* Bitmap, const TRect& R, bool Raised, int32_t Dpi) {
  if (Raised)
    BevelLines(Bitmap, R, Opaque(clBtnHighlight), Opaque(clBtnShadow), Dpi);
  else
    BevelLines(Bitmap, R, Opaque(clBtnShadow), Opaque(clBtnHighlight), Dpi);
}

bool MenuBarMode(const TQvItemView* View) { return View && View->GetMenuBarMode(); }

TRect CheckSquare(const TRect& R) { return Rect(R.Left, R.Top, CheckedAdd(R.Left, R.Height()), R.Bottom); }

void DrawDefaultBarItem(TQvCustomItem& Item, TQvBitmap* Bitmap, TRect R, bool Selected, bool Hot, int32_t Dpi) {
  Bitmap->FillRect(R, Opaque(clMenu));
  const TQvItemKind Kind = Item.GetKind();
  if (IsSystemButton(Kind)) {
    DrawSystemButton(Bitmap, Kind, R, Selected, Hot, Dpi);
    return;
  }
  if (Selected) DrawRaisedOrSunken(Bitmap, R, Hot, Dpi);
  if (Kind == TQvItemKind::ikSysIcon) {
    const int32_t Inset = QvScaleToDpi(1, Dpi);
    R = R.Inflated(-Inset, -Inset);
    DrawSystemIcon(Item, Bitmap, R.Left, R.Top);
    return;
  }
  Bitmap->Font()->SetColor(clMenuText);
  Bitmap->DrawText(Item.GetCaption(), R, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void DrawDefaultPopupItem(TQvCustomItem& Item, TQvBitmap* Bitmap, TRect R, bool Selected, int32_t Dpi) {
  if (Item.IsSeparator()) {
    Bitmap->FillRect(R, Opaque(clMenu));
    R = R.Inflated(-QvScaleToDpi(2, Dpi), -QvScaleToDpi(7, Dpi));
    // An etched line: a shadow line over a highlight line.
    R.Bottom = CheckedAdd(R.Top, 2 * QvScaleToDpi(1, Dpi));
    BevelLines(Bitmap, R, Opaque(clBtnShadow), Opaque(clBtnHighlight), Dpi);
    return;
  }
  const TQvPixel Background = Opaque(Selected ? clHighlight : clMenu);
  Bitmap->FillRect(R, Background);
  Bitmap->Font()->SetColor(Selected ? clHighlightText : clMenuText);

  if (Item.GetChecked() || HasImage(Item)) {
    Bitmap->FillRect(Rect(R.Left, R.Top, CheckedAdd(R.Left, QvScaleToDpi(CheckColumnWidth, Dpi)), R.Bottom),
                     Opaque(clBtnFace));
    const TRect C = CheckSquare(R);
    if (Item.GetChecked()) {
      if (!Selected) Bitmap->FillChecker(C, Opaque(clBtnFace), WhitePixel);
      DrawRaisedOrSunken(Bitmap, C, false, Dpi);
    } else if (Selected) {
      DrawRaisedOrSunken(Bitmap, C, true, Dpi);
    }
    DrawCheckOrImage(Item, Bitmap, C, Dpi);
  }

  TRect T = R;
  T.Left = CheckedAdd(R.Left, QvScaleToDpi(CaptionIndent, Dpi));
  const UINT Format = DT_SINGLELINE | DT_VCENTER;
  if (!Item.GetEnabled()) PrepareDisabledText(Bitmap, Item.GetCaption(), T, Format, Selected, Dpi);
  Bitmap->DrawText(Item.GetCaption(), T, Format);

  if (Item.GetShortCut() != 0) {
    const std::string Text = ShortCutToText(Item.GetShortCut());
    T.Right = CheckedSub(T.Right, QvScaleToDpi(ShortCutMargin, Dpi));
    if (!Item.GetEnabled()) PrepareDisabledText(Bitmap, Text, T, Format | DT_RIGHT, Selected, Dpi);
    Bitmap->DrawText(Text, T, Format | DT_RIGHT);
  }

  if (Item.Count() > 0) DrawSubmenuArrow(Bitmap, R, Background, Dpi);
}

void DrawGlazeBarItem(TQvGlazeItem& Item, TQvBitmap* Bitmap, const TRect& R, bool Selected, bool Hot, int32_t Dpi) {
  const TQvPixel Face = !Selected ? GlazeFacePixel : Hot ? GlazeHotPixel : GlazeSelectPixel;
  const TQvItemKind Kind = Item.GetKind();
  if (IsSystemButton(Kind)) {
    Bitmap->FillRect(R, GlazeFacePixel);
    Bitmap->FrameRect(DrawSystemButton(Bitmap, Kind, R, Selected, Hot, Dpi), GlazeFramePixel);
    return;
  }
  Bitmap->FillRect(R, Face);
  if (Kind == TQvItemKind::ikSysIcon) {
    const int32_t IconSize = QvScaleToDpi(16, Dpi);
    TRect Icon = Rect(0, 0, IconSize, IconSize);
    CenterRect(Icon, R);
    DrawSystemIcon(Item, Bitmap, Icon.Left, Icon.Top);
    return;
  }
  Bitmap->Font()->SetColor(clMenuText);
  Bitmap->DrawText(Item.GetCaption(), R, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  if (Selected) Bitmap->RoundFrame(R, QvScaleToDpi(3, Dpi), GlazeFramePixel);
}

void DrawGlazePopupItem(TQvGlazeItem& Item, TQvBitmap* Bitmap, TRect R, bool Selected, int32_t Dpi) {
  if (Item.IsSeparator()) {
    Bitmap->FillRect(R, GlazeFacePixel);
    R = R.Inflated(-QvScaleToDpi(2, Dpi), -QvScaleToDpi(6, Dpi));
    R.Bottom = CheckedAdd(R.Top, QvScaleToDpi(1, Dpi));
    Bitmap->FillRect(R, Opaque(clBtnShadow));
    return;
  }
  const int32_t Corner = QvScaleToDpi(3, Dpi);
  const TQvPixel Background = Selected ? GlazeSelectPixel : GlazeFacePixel;
  Bitmap->FillRect(R, GlazeBackPixel);
  Bitmap->RoundFill(R, Corner, Background);
  Bitmap->Font()->SetColor(clMenuText);
  if (Item.GetChecked() || HasImage(Item)) DrawCheckOrImage(Item, Bitmap, CheckSquare(R), Dpi);

  TRect T = R;
  T.Left = CheckedAdd(R.Left, QvScaleToDpi(CaptionIndent, Dpi));
  const UINT Format = DT_SINGLELINE | DT_VCENTER;
  if (!Item.GetEnabled()) Bitmap->Font()->SetColor(clBtnShadow);
  Bitmap->DrawText(Item.GetCaption(), T, Format);
  if (Item.GetShortCut() != 0) {
    T.Right = CheckedSub(T.Right, QvScaleToDpi(ShortCutMargin, Dpi));
    Bitmap->DrawText(ShortCutToText(Item.GetShortCut()), T, Format | DT_RIGHT);
  }
  if (Item.Count() > 0) DrawSubmenuArrow(Bitmap, R, Background, Dpi);
  if (Selected) Bitmap->RoundFrame(R, Corner, GlazeFramePixel);
}

}  // namespace

void MeasureItemOnPlatform(TQvCustomItem& Item, TQvBitmap* Bitmap, TQvItemView* View, int32_t& Width, int32_t& Height) {
  // The system's menu item size (the iMenuWidth and iMenuHeight of its
  // non-client metrics) at the view's DPI, read without filling the whole
  // metrics record once per item; a value the system cannot give leaves the
  // incoming one.
  const int32_t Dpi = ViewDpi(View);
  if (const int MenuWidth = SystemMetricForDpi(SM_CXMENUSIZE, Dpi)) Width = MenuWidth;
  if (const int MenuHeight = SystemMetricForDpi(SM_CYMENUSIZE, Dpi)) Height = MenuHeight;
  if (!Bitmap) {
    MeasureItemSize(Item, false, nullptr, Width, Height, Dpi);
    return;
  }
  if (TFont* Font = MenuFontForDpi(Dpi)) Bitmap->SetFont(Font);
  MeasureItemSize(
      Item, MenuBarMode(View), [Bitmap](const std::string& Text) { return Bitmap->TextWidth(Text); }, Width, Height,
      Dpi);
}

void DrawDefaultItem(TQvCustomItem& Item, TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected,
                     bool Hot) {
  if (!Bitmap) return;
  const int32_t Dpi = ViewDpi(View);
  // The name is not a font the system has: the font mapper picks the face,
  // and menus have always looked like that.
  TFont& Font = *Bitmap->Font();
  Font.SetName("Tahome");
  // Eight points at the view's DPI. The font goes back to its own
  // resolution, at which the fonts it is given later have their heights.
  const int32_t Resolution = Font.GetPixelsPerInch();
  Font.SetPixelsPerInch(Dpi);
  Font.SetSize(8);
  Font.SetPixelsPerInch(Resolution);
  if (MenuBarMode(View))
    DrawDefaultBarItem(Item, Bitmap, R, Selected, Hot, Dpi);
  else
    DrawDefaultPopupItem(Item, Bitmap, R, Selected, Dpi);
}

void DrawGlazeItem(TQvGlazeItem& Item, TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected, bool Hot) {
  if (!Bitmap) return;
  const int32_t Dpi = ViewDpi(View);
  if (TFont* Font = MenuFontForDpi(Dpi)) Bitmap->SetFont(Font);
  if (MenuBarMode(View))
    DrawGlazeBarItem(Item, Bitmap, R, Selected, Hot, Dpi);
  else
    DrawGlazePopupItem(Item, Bitmap, R, Selected, Dpi);
}
