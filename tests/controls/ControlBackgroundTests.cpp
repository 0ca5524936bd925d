// What a control shows of what lies behind it, read back from its bitmap and
// from the screen: its picture over a plain form at every opacity (the low
// byte of BlendValue), a transparent control showing the form's colour, its
// non-windowed controls and the sibling windows, a translucent control over a
// skinned form's client colour and paint handler, and the sibling windows
// left out over a translucent skinned form.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "controls/QvControls.h"
#include "forms/QvForms.h"
#include "tests/controls/ControlProbe.h"
#include "tests/forms/ScreenTestSupport.h"

namespace {

using namespace control_test;
using screen_test::PumpUntil;

const TColor FormColour = RGBColor(0xC0, 0x30, 0x28);
const TColor ControlColour = RGBColor(0x18, 0x50, 0xD0);
const TQvPixel StripePixel = 0xFF20E040;
const TColor SiblingColour = RGBColor(0x10, 0x90, 0x30);
const TQvPixel FormPixel = RGBOf(FormColour);
const TQvPixel ControlPixel = RGBOf(ControlColour);

class ControlBackground : public ::testing::Test {
 protected:
  void TearDown() override {
    TObject::Free(Form);
    Pump();
  }

  void MakeForm(const std::function<void(TForm*)>& Skin = {}) {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetColor(FormColour);
    Form->SetBoundsRect(Bounds(120, 120, 640, 240));
    if (Skin) Skin(Form);
    Form->Show();
    Pump();
  }

  // A control in ControlColour with a stripe, configured before it gets a
  // window, as a form description would do it.
  TProbeControl* Place(TRect R, const std::function<void(TProbeControl*)>& Configure = {}) {
    auto* Control = New<TProbeControl>(Form);
    Control->SetColor(ControlColour);
    Control->Stripe = StripePixel;
    if (Configure) Configure(Control);
    Control->SetBoundsRect(R);
    Control->SetParent(Form);
    Pump();
    return Control;
  }

  // Waits until the screen shows Expected at the control's client point P.
  bool ShowsOnScreen(TProbeControl* Control, TPoint P, TQvPixel Expected) {
    const TPoint At = Control->ClientToScreen(P);
    return PumpUntil([&] { return ScreenAt(At) == Expected; });
  }

  TForm* Form = nullptr;
};

struct TOpacityCase {
  int32_t BlendValue;
  uint8_t Opacity;
};

// Opacity 255 looks as without Blend, 0 shows only the form; the value is
// taken as a byte.
TEST_F(ControlBackground, ATranslucentControlLaysItsPictureOverTheFormAtTheLowByteOfBlendValue) {
  MakeForm();
  TProbeControl* Control = Place(Bounds(20, 20, 200, 30));
  const std::vector<TQvPixel> Opaque = PictureCorner(Control->Picture(), 200, 30);
  const std::vector<TOpacityCase> Cases = {{255, 255}, {0, 0}, {150, 150}, {300, 44}, {-1, 255}, {256, 0}};
  Control->SetBlend(true);
  for (const TOpacityCase& Case : Cases) {
    Control->SetBlendValue(Case.BlendValue);
    const TQvPixel Stripe = Over(StripePixel, Case.Opacity, FormPixel);
    const TQvPixel Body = Over(ControlPixel, Case.Opacity, FormPixel);
    EXPECT_EQ(PictureAt(Control->Picture(), 0, 0), Stripe) << Case.BlendValue;
    EXPECT_EQ(PictureAt(Control->Picture(), 199, 29), Body) << Case.BlendValue;
    if (Case.Opacity == 255) EXPECT_EQ(PictureCorner(Control->Picture(), 200, 30), Opaque);
    if (Case.Opacity == 0) {
      EXPECT_EQ(PictureAt(Control->Picture(), 0, 0), FormPixel);
      EXPECT_EQ(PictureAt(Control->Picture(), 199, 29), FormPixel);
    }
    EXPECT_TRUE(ShowsOnScreen(Control, Point(5, 1), Stripe)) << Case.BlendValue;
    EXPECT_TRUE(ShowsOnScreen(Control, Point(150, 20), Body)) << Case.BlendValue;
  }
}

// Switched on for a control that already has its bitmaps: the background is
// there at once, not only after the next size change.
TEST_F(ControlBackground, BlendSwitchedOnLaterBlendsAtOnce) {
  MakeForm();
  TProbeControl* Control = Place(Bounds(20, 20, 200, 30));
  Control->SetBlendValue(100);
  Control->SetBlend(true);
  EXPECT_EQ(Control->Background()->Width(), Control->Picture()->Width());
  EXPECT_EQ(PictureAt(Control->Picture(), 100, 20), Over(ControlPixel, 100, FormPixel));
}

// Given Transparent before it had a window, a control shows the form's
// colour, the form's non-windowed control and the sibling window behind it
// as soon as it appears.
TEST_F(ControlBackground, ATransparentControlShowsTheFormWithItsControlsBehindIt) {
  MakeForm();
  auto* Graphic = New<TSolidGraphic>(Form, RGB(0xF0, 0xE0, 0x10));
  Graphic->SetBoundsRect(Bounds(40, 10, 20, 20));
  Graphic->SetParent(Form);
  Place(Bounds(100, 10, 20, 20), [](TProbeControl* C) {
    C->SetColor(SiblingColour);
    C->Stripe.reset();
  });
  TProbeControl* Control = Place(Bounds(20, 20, 200, 30), [](TProbeControl* C) {
    C->SetTransparent(true);
    C->Stripe.reset();
  });
  EXPECT_EQ(PictureAt(Control->Picture(), 5, 5), FormPixel);
  EXPECT_EQ(PictureAt(Control->Picture(), 25, 5), 0xF0E010u);
  EXPECT_EQ(PictureAt(Control->Picture(), 85, 5), RGBOf(SiblingColour));
  EXPECT_EQ(PictureAt(Control->Picture(), 85, 15), FormPixel);
  EXPECT_TRUE(ShowsOnScreen(Control, Point(5, 5), FormPixel));
  EXPECT_TRUE(ShowsOnScreen(Control, Point(25, 5), 0xF0E010u));
  EXPECT_TRUE(ShowsOnScreen(Control, Point(150, 25), FormPixel));
}

// A transparent translucent control blends its background with itself: the
// copy of the background under its own picture.
TEST_F(ControlBackground, ATransparentTranslucentControlLaysItsStripeOverTheBackground) {
  MakeForm();
  TProbeControl* Control = Place(Bounds(20, 20, 200, 30), [](TProbeControl* C) {
    C->SetTransparent(true);
    C->SetBlend(true);
    C->SetBlendValue(90);
  });
  EXPECT_EQ(PictureAt(Control->Picture(), 10, 0), Over(StripePixel, 90, FormPixel));
  EXPECT_EQ(PictureAt(Control->Picture(), 10, 10), Over(FormPixel, 90, FormPixel));
  EXPECT_TRUE(ShowsOnScreen(Control, Point(10, 1), Over(StripePixel, 90, FormPixel)));
}

const TColor PaintColour = RGBColor(0x30, 0x30, 0xF0);

// Over a skinned form the background is the skin's client picture: the
// form's colour with what its paint handler draws (at client (50, 10) to
// (100, 40), in window coordinates).
TEST_F(ControlBackground, ATranslucentControlOverASkinnedFormShowsItsColourAndPaintingBlended) {
  MakeForm([](TForm* F) {
    auto* Skin = New<TQvCustomForm>(F);
    Skin->SetMinimizeApplication(false);
    Skin->SetOnPaint([Skin](TCanvas* Canvas) {
      const TRect C = Skin->GetClientArea();
      Canvas->Brush()->SetColor(PaintColour);
      Canvas->FillRect(Rect(C.Left + 50, C.Top + 10, C.Left + 100, C.Top + 40));
    });
    Skin->SetActive(true);
    Skin->Loaded();
  });
  TProbeControl* Control = Place(Bounds(20, 20, 200, 30), [](TProbeControl* C) {
    C->SetBlend(true);
    C->SetBlendValue(128);
  });
  const TQvPixel OverForm = Over(ControlPixel, 128, FormPixel);
  const TQvPixel OverPainting = Over(ControlPixel, 128, RGBOf(PaintColour));
  // The painting covers control columns 30 to 79 and rows 0 to 19.
  EXPECT_EQ(PictureAt(Control->Picture(), 10, 10), OverForm);
  EXPECT_EQ(PictureAt(Control->Picture(), 40, 10), OverPainting);
  EXPECT_EQ(PictureAt(Control->Picture(), 79, 19), OverPainting);
  EXPECT_EQ(PictureAt(Control->Picture(), 80, 19), OverForm);
  EXPECT_EQ(PictureAt(Control->Picture(), 79, 20), OverForm);
  EXPECT_EQ(PictureAt(Control->Picture(), 40, 1), Over(StripePixel, 128, RGBOf(PaintColour)));
  EXPECT_TRUE(ShowsOnScreen(Control, Point(10, 10), OverForm));
  EXPECT_TRUE(ShowsOnScreen(Control, Point(40, 10), OverPainting));
  EXPECT_TRUE(ShowsOnScreen(Control, Point(150, 25), OverForm));
}

struct TSiblingCase {
  const char* Name;
  bool FormBlended;
  bool OwnedByForm;
  bool SiblingShown;
};

// Over a translucent skinned form the sibling windows are not painted into
// a control's background; the form is asked through the control's owner.
TEST_F(ControlBackground, SiblingWindowsShowThroughUnlessTheOwnerFormIsTranslucent) {
  const std::vector<TSiblingCase> Cases = {
      {"opaque skin", false, true, true},
      {"translucent skin", true, true, false},
      {"translucent skin, owner no windowed control", true, false, true},
  };
  for (const TSiblingCase& Case : Cases) {
    MakeForm([&Case](TForm* F) {
      auto* Skin = New<TQvCustomForm>(F);
      Skin->SetMinimizeApplication(false);
      Skin->SetBlend(Case.FormBlended);
      Skin->SetActive(true);
      Skin->Loaded();
    });
    Place(Bounds(100, 10, 20, 20), [](TProbeControl* C) {
      C->SetColor(SiblingColour);
      C->Stripe.reset();
    });
    TOwned<TComponent> Holder(New<TComponent>(nullptr));
    auto* Control = New<TProbeControl>(Case.OwnedByForm ? static_cast<TComponent*>(Form) : Holder.get());
    Control->SetTransparent(true);
    Control->SetBoundsRect(Bounds(20, 20, 200, 30));
    Control->SetParent(Form);
    Pump();
    EXPECT_EQ(PictureAt(Control->Picture(), 85, 5) == RGBOf(SiblingColour), Case.SiblingShown) << Case.Name;
    TObject::Free(Control);
    TObject::Free(Form);
    Form = nullptr;
    Pump();
  }
}

}  // namespace
