#include "controls/QvControls.h"

#include "classlib/Handles.h"
#include "classlib/TypInfo.h"
#include "forms/QvCommonConst.h"
#include "graphics/QvUtils.h"

const TClassInfo& TQvCustomControl::StaticClassInfo() {
  using T = TQvCustomControl;
  // Blend, BlendValue and Transparent have no default: a description always
  // says how the control was set.
  static const TClassInfo Info = TClassBuilder<T>("TQvCustomControl", TWinControl::StaticClassInfo())
                                     .Property("Blend", &T::GetBlend, &T::SetBlend)
                                     .Property("BlendValue", &T::GetBlendValue, &T::SetBlendValue)
                                     .Property("ShowHint", &T::ShowHint, &T::SetShowHint)
                                     .Default(0)
                                     .Property("Transparent", &T::GetTransparent, &T::SetTransparent)
                                     .Property("OnMouseEnter", &T::GetOnMouseEnter, &T::SetOnMouseEnter)
                                     .Property("OnMouseLeave", &T::GetOnMouseLeave, &T::SetOnMouseLeave);
  return Info;
}

void RegisterQvControlClasses() { RegisterClasses({&TQvCustomControl::StaticClassInfo()}); }

TQvCustomControl::TQvCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FBitmap(New<TQvBitmap>()), FBackBitmap(New<TQvBitmap>()) {
  // The colour a description leaves out; the virtual call reaches this
  // class's own, whatever the control finally is.
  SetColor(DefaultColor());
  SetBounds(0, 0, 100, 30);
}

TQvCustomControl::~TQvCustomControl() {
  FBackBitmap.reset();
  FBitmap.reset();
}

void TQvCustomControl::Loaded() {
  inherited::Loaded();
  UpdateBitmapSize();
}

void TQvCustomControl::CreateWnd() {
  // Creating a window sends no size change, yet the picture was last drawn
  // without this window's place on its parent: the first erase draws it,
  // which may come before the window is fully created.
  FRedrawNeeded = true;
  inherited::CreateWnd();
}

void TQvCustomControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  FPaintWidth = AWidth;
  FPaintHeight = AHeight;
  UpdateBitmapSize();
}

void TQvCustomControl::Invalidate() {
  if (IsDesigning()) {
    UpdateBitmapSize();
  } else {
    FRedrawNeeded = true;
    RenderUnlessHeld();
  }
  inherited::Invalidate();
}

void TQvCustomControl::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Invalidate();
}

void TQvCustomControl::SetBlend(bool Value) {
  if (FBlend == Value) return;
  FBlend = Value;
  Invalidate();
}

void TQvCustomControl::SetBlendValue(int32_t Value) {
  if (FBlendValue == Value) return;
  FBlendValue = Value;
  Invalidate();
}

bool TQvCustomControl::IsFormBlended() {
  if (IsDesigning()) return false;
  auto* Form = dynamic_cast<TWinControl*>(Owner());
  // An owner without a window has no skin hooked to answer.
  if (!Form || !Form->HandleAllocated()) return false;
  return SendMessageA(Form->Handle(), QM_QUERYBLEND, 0, 0) != 0;
}

void TQvCustomControl::RenderBitmap() {
  if (!FBitmap || !HasPaintSize() || !FRedrawNeeded || FRendering) return;
  TFlagScope Rendering(FRendering);
  if (FBlend) {
    // The background must cover the picture even when Blend was switched on
    // after the bitmaps were last sized.
    if (FBackBitmap->Width() != FBitmap->Width() || FBackBitmap->Height() != FBitmap->Height())
      FBackBitmap->SetSize(FBitmap->Width(), FBitmap->Height());
    PaintParentBackground(this, FBackBitmap->DC(), IsFormBlended());
    FBackBitmap->SetAlpha(255);
    if (FTransparent) FBackBitmap->DrawTo(FBitmap.get(), 0, 0);
    TFlagScope Laid(FBackgroundLaid, FTransparent);
    DrawBackground();
    DrawContent();
    FBitmap->SetAlpha(static_cast<uint8_t>(FBlendValue & 0xFF));
    FBitmap->DrawBehind(FBackBitmap.get(), 0, 0, Rect(0, 0, FBitmap->Width(), FBitmap->Height()));
  } else {
    if (FTransparent) PaintParentBackground(this, FBitmap->DC(), IsFormBlended());
    TFlagScope Laid(FBackgroundLaid, FTransparent);
    DrawBackground();
    DrawContent();
  }
  FRedrawNeeded = false;
}

void TQvCustomControl::RenderUnlessHeld() {
  if (!FRenderHeld) RenderBitmap();
}

void TQvCustomControl::DrawBackground() {
  // An opaque control covers whatever lies behind it, so the parent is not
  // asked for its background only to have it filled over.
  if (!FTransparent) {
    FBitmap->Fill(ColorToPixel(Color(), 255));
    return;
  }
  if (!FBackgroundLaid) PaintParentBackground(this, FBitmap->DC(), IsFormBlended());
}

void TQvCustomControl::UpdateBitmapSize() {
  if (!FBitmap || !HasPaintSize() || FBitmapStep == 0) return;
  // The next step above V, even when V is a step already.
  auto Up = [this](int32_t V) { return CheckedMul(CheckedAdd(V / FBitmapStep, 1), FBitmapStep); };
  if (IsDesigning()) {
    FBitmap->SetSize(Up(FPaintWidth), Up(FPaintHeight));
    if (FBlend) FBackBitmap->SetSize(FBitmap->Width(), FBitmap->Height());
    FRedrawNeeded = true;
    RenderBitmap();
    return;
  }
  bool Changed = false;
  if (FBitmap->Width() < FPaintWidth || FBitmap->Height() < FPaintHeight) {
    FBitmap->SetSize(Up(FPaintWidth), Up(FPaintHeight));
    Changed = true;
  }
  if (FBitmap->Width() - FBitmapStep > FPaintWidth || FBitmap->Height() - FBitmapStep > FPaintHeight) {
    FBitmap->SetSize(Up(FPaintWidth), Up(FPaintHeight));
    Changed = true;
  }
  if (FBlend && (FBackBitmap->Width() != FBitmap->Width() || FBackBitmap->Height() != FBitmap->Height())) {
    FBackBitmap->SetSize(FBitmap->Width(), FBitmap->Height());
    Changed = true;
  }
  if (Changed) {
    FRedrawNeeded = true;
    RenderUnlessHeld();
  }
}

void TQvCustomControl::MouseEnter() {
  FMouseInControl = true;
  FOnMouseEnter(this);
}

void TQvCustomControl::MouseLeave() {
  FMouseInControl = false;
  FOnMouseLeave(this);
}

void TQvCustomControl::FocusEnter() {
  FFocused = true;
  Invalidate();
}

void TQvCustomControl::FocusLeave() {
  FFocused = false;
  Invalidate();
}

void TQvCustomControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      inherited::Dispatch(Message);
      MouseEnter();
      return;
    case CM_MOUSELEAVE:
      inherited::Dispatch(Message);
      MouseLeave();
      return;
    case WM_SETFOCUS:
      FocusEnter();
      inherited::Dispatch(Message);
      return;
    case WM_KILLFOCUS:
      FocusLeave();
      inherited::Dispatch(Message);
      return;
    case WM_ERASEBKGND:
      if (FRenderHeld && FRedrawNeeded) {
        // Sent from inside a change that is not done with the picture yet
        // (a size change's own erase): left pending, the erase comes again
        // with the paint, when the picture is the finished one.
        Message.Result = 0;
        return;
      }
      if (HDC DC = reinterpret_cast<HDC>(Message.WParam); DC && FBitmap) {
        RenderBitmap();
        FBitmap->Draw(DC, 0, 0);
      }
      // Erased either way: the picture covers the window.
      Message.Result = 1;
      return;
    case WM_PAINT: WMPaint(Message); return;
    case WM_WINDOWPOSCHANGING: WMWindowPosChanging(Message); return;
    case QM_CONTROLRESERVED: Message.Result = 0; return;
    default: inherited::Dispatch(Message);
  }
}

void TQvCustomControl::WMPaint(TMessage& Message) {
  // Painting only copies: the erase before it has rendered what was stale.
  auto Paint = [this](HDC DC) {
    if (FBitmap) FBitmap->Draw(DC, 0, 0);
    PaintControls(DC, nullptr);
  };
  if (Message.WParam) {
    Paint(reinterpret_cast<HDC>(Message.WParam));
  } else if (FHandle) {
    TPaintDC DC(FHandle);
    Paint(DC.Get());
  }
  Message.Result = 0;
}

void TQvCustomControl::WMWindowPosChanging(TMessage& Message) {
  auto* Pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (Pos && !(Pos->flags & SWP_NOSIZE)) {
    FPaintWidth = Pos->cx;
    FPaintHeight = Pos->cy;
    UpdateBitmapSize();
    FRedrawNeeded = true;
    RenderUnlessHeld();
  }
  // In the designer the old picture of a translucent control would be moved
  // along with the window and show the old background.
  if (Pos && IsDesigning() && FBlend) Pos->flags |= SWP_NOCOPYBITS;
  inherited::Dispatch(Message);
}

namespace {
// Moves whatever is drawn on DC from now on by (DX, DY).
void MoveWindowOrg(HDC DC, int32_t DX, int32_t DY) {
  POINT Org{};
  GetWindowOrgEx(DC, &Org);
  SetWindowOrgEx(DC, Org.x - DX, Org.y - DY, nullptr);
}
}  // namespace

void PaintParentBackground(TWinControl* Control, HDC DC, bool SkipSiblings) {
  if (!Control || !DC) return;
  TWinControl* Parent = Control->Parent();
  // Without the parent's window there is nothing behind the control yet;
  // asking for positions would create windows in the middle of a paint.
  if (!Parent || !Parent->HandleAllocated()) return;
  TSaveDC Saved(DC);
  const TPoint P = Control->HandleAllocated() ? Parent->ScreenToClient(Control->ClientOrigin())
                                              : Point(Control->Left(), Control->Top());
  MoveWindowOrg(DC, -P.X, -P.Y);
  SendMessageA(Parent->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), MDIClientEraseTag);
  Parent->PaintControls(DC, nullptr);
  if (SkipSiblings || Parent->ComponentState().Contains(csDesigning) || Control->ComponentState().Contains(csDesigning))
    return;
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    auto* Sibling = dynamic_cast<TWinControl*>(Parent->Controls(I));
    if (Sibling && Sibling != Control && Sibling->Visible() && Sibling->HandleAllocated())
      Sibling->PaintTo(DC, Sibling->Left(), Sibling->Top());
  }
}
