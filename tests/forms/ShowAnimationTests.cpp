// The show animation of a skinned form on the real screen: what the effect
// leaves where the window will appear (the window's picture with an active
// caption and its visible windowed controls), that translucent forms, forms
// without an animation and a zero duration draw nothing, and that every
// showing animates again.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "forms/QvForms.h"
#include "graphics/QvBitmap.h"
#include "tests/forms/ScreenTestSupport.h"

namespace {

using namespace screen_test;

class TAnimatedSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  int AnimatedPaints = 0;
  // The frame as it is painted in either activation state.
  TQvPixel FramePixel(bool Active, int32_t X, int32_t Y) {
    TOwned<TQvBitmap> Bitmap(New<TQvBitmap>());
    Bitmap->SetSize(WindowWidth(), WindowHeight());
    const bool Was = FormActive();
    Pipeline().SetFormActive(Active);
    PaintFrame(Bitmap.get());
    Pipeline().SetFormActive(Was);
    return Bitmap->Bits()[Y * Bitmap->Width() + X];
  }
  void SetFormActive(bool Value) { Pipeline().SetFormActive(Value); }

  void PaintFrame(TQvBitmap* Bitmap) override {
    if (Pipeline().Animating()) ++AnimatedPaints;
    TQvCustomForm::PaintFrame(Bitmap);
  }
};

// A windowed control that fills itself with one colour.
class TSolidControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  COLORREF Fill = RGB(0, 0, 0);

 protected:
  void PaintWindow(HDC DC) override {
    RECT R{};
    ::GetClientRect(Handle(), &R);
    TBrushHandle Brush(CreateSolidBrush(Fill));
    FillRect(DC, &R, Brush.Get());
  }
};

void Pump() {
  for (int I = 0; I < 5; ++I) {
    Application->ProcessMessages();
    Sleep(10);
  }
}

// Within a few units per channel: the last frame of a fade is one step
// short of the opaque picture.
bool Near(COLORREF Screen, TQvPixel Pixel) {
  return std::abs(int(GetRValue(Screen)) - int((Pixel >> 16) & 0xFF)) <= 4 &&
         std::abs(int(GetGValue(Screen)) - int((Pixel >> 8) & 0xFF)) <= 4 &&
         std::abs(int(GetBValue(Screen)) - int(Pixel & 0xFF)) <= 4;
}

const COLORREF Green = RGB(0, 200, 0);
const TRect Place = Bounds(320, 260, 300, 200);

class ShowAnimation : public ::testing::Test {
 protected:
  void SetUp() override { Backdrop = std::make_unique<TBackdrop>(Green, RECT{300, 240, 660, 500}); }
  void TearDown() override {
    TObject::Free(Form);
    Backdrop.reset();
    Pump();
  }

  // A hidden form at Place whose window exists and has been measured.
  TAnimatedSkin* MakeHiddenForm(TQvAnimation Animation, int32_t Time) {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetBoundsRect(Place);
    Skin = New<TAnimatedSkin>(Form);
    Skin->SetMinimizeApplication(false);
    Skin->SetShowAnimation(Animation);
    Skin->SetShowAnimationTime(Time);
    Form->Handle();
    Skin->SetActive(true);
    Skin->Loaded();
    Pump();
    return Skin;
  }

  std::unique_ptr<TBackdrop> Backdrop;
  TForm* Form = nullptr;
  TAnimatedSkin* Skin = nullptr;
};

TEST_F(ShowAnimation, AFadeLeavesTheWindowsPictureWithAnActiveCaption) {
  MakeHiddenForm(TQvAnimation::qaFade, 300);
  auto* Panel = New<TSolidControl>(Form);
  Panel->Fill = RGB(200, 0, 200);
  Panel->SetParent(Form);
  Panel->SetBounds(20, 30, 60, 40);
  auto* Hidden = New<TSolidControl>(Form);
  Hidden->Fill = RGB(250, 250, 0);
  Hidden->SetParent(Form);
  Hidden->SetBounds(150, 30, 60, 40);
  Hidden->SetVisible(false);
  Panel->Handle();
  Hidden->Handle();
  ASSERT_FALSE(IsWindowVisible(Form->Handle()));
  Skin->SetFormActive(false);
  ASSERT_TRUE(ScreenPixel(Place.Left + 150, Place.Top + 12) == Green);

  Skin->PlayShowAnimation();

  // The caption as an active window draws it, not as this inactive one.
  const TQvPixel Active = Skin->FramePixel(true, 150, 12);
  const TQvPixel Inactive = Skin->FramePixel(false, 150, 12);
  ASSERT_FALSE(Near(PixelToRGB(Active), Inactive));
  EXPECT_TRUE(Near(ScreenPixel(Place.Left + 150, Place.Top + 12), Active));
  EXPECT_FALSE(Skin->FormActive());
  // The visible control at its place in the client area; where the hidden
  // one would be, the client background.
  const TRect C = Skin->GetClientArea();
  EXPECT_TRUE(Near(ScreenPixel(Place.Left + C.Left + 40, Place.Top + C.Top + 50), RGBToPixel(RGB(200, 0, 200))));
  EXPECT_TRUE(
      Near(ScreenPixel(Place.Left + C.Left + 170, Place.Top + C.Top + 50), RGBToPixel(GetSysColor(COLOR_BTNFACE))));
  // Nothing is drawn beyond the window.
  EXPECT_EQ(ScreenPixel(Place.Right + 5, Place.Top + 50), Green);
  EXPECT_EQ(Skin->AnimatedPaints, 1);
}

TEST_F(ShowAnimation, NothingIsDrawnWithoutAnAnimationForTranslucentFormsOrInNoTime) {
  struct TCase {
    const char* Name;
    TQvAnimation Animation;
    int32_t Time;
    bool Blend;
  };
  const TCase Cases[] = {
      {"none", TQvAnimation::qaNone, 300, false},
      {"translucent", TQvAnimation::qaFade, 300, true},
      {"no time", TQvAnimation::qaRect, 0, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    MakeHiddenForm(C.Animation, C.Time);
    if (C.Blend) Skin->SetBlend(true);
    Skin->PlayShowAnimation();
    EXPECT_EQ(ScreenPixel(Place.Left + 150, Place.Top + 12), Green);
    EXPECT_EQ(ScreenPixel(Place.Left + 150, Place.Top + 100), Green);
    EXPECT_EQ(Skin->AnimatedPaints, C.Blend || C.Animation == TQvAnimation::qaNone ? 0 : 1);
    TObject::Free(Form);
    Form = nullptr;
    Pump();
  }
}

TEST_F(ShowAnimation, EveryShowingAnimatesAgain) {
  MakeHiddenForm(TQvAnimation::qaSlide, 40);
  Form->Show();
  Pump();
  EXPECT_EQ(Skin->AnimatedPaints, 1);
  Form->Hide();
  Pump();
  Form->Show();
  Pump();
  EXPECT_EQ(Skin->AnimatedPaints, 2);
}

}  // namespace
