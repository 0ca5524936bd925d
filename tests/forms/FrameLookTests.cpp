// The look a skinned form wears is an object it points at: the layout and
// the painting follow the object installed, the Glaze form's Style installs
// one or the other, and the frame mouse's pressed state is what the caption
// shows pressed. The forms here are never shown: layout needs only a size.
#include <gtest/gtest.h>

#include <windows.h>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "render/QvDefaultFrameLook.h"
#include "render/QvFrameBitmap.h"
#include "render/QvGlazeForms.h"
#include "render/QvGlazeFrameLook.h"
#include "render/QvGlazeLayout.h"

namespace {

using enum TQvBorderIcon;
using enum TQvHitZone;

class FrameLook : public ::testing::Test {
 protected:
  void TearDown() override {
    TObject::Free(Form);
    Application->ProcessMessages();
  }

  template <class TSkin>
  TSkin* MakeSkin() {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetCaption("Frame Look");
    auto* Skin = New<TSkin>(Form);
    Skin->Pipeline().SetFrameSize(400, 300);
    return Skin;
  }

  TForm* Form = nullptr;
};

TEST_F(FrameLook, TheInstalledLookLaysTheFrameOut) {
  TQvCustomForm* Skin = MakeSkin<TQvCustomForm>();
  EXPECT_EQ(&Skin->Look(), &DefaultFrameLook());
  const TRect Default = GetClientArea(Skin->LayoutState(), Skin->FrameMetrics());
  EXPECT_EQ(Skin->GetClientArea(), Default);

  Skin->SetLook(&GlazeFrameLook());
  const TQvFrameLayoutState State = Skin->LayoutState();
  const TRect Glaze = GetGlazeClientArea(State);
  ASSERT_NE(Glaze, Default);
  EXPECT_EQ(Skin->GetClientArea(), Glaze);
  EXPECT_EQ(Skin->GetCaptionBand(), GetGlazeCaptionBand(Glaze, State.BorderStyle));
  for (TQvBorderIcon Button : {qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup, qbiTray})
    EXPECT_EQ(Skin->GetButtonRect(Button), GetGlazeButtonRect(Button, Glaze, State)) << static_cast<int>(Button);

  // No look is the default look again.
  Skin->SetLook(nullptr);
  EXPECT_EQ(&Skin->Look(), &DefaultFrameLook());
  EXPECT_EQ(Skin->GetClientArea(), Default);
}

TEST_F(FrameLook, TheGlazeStyleInstallsTheGlazeLookAndTheStandardStyleTheDefault) {
  TQvGlazeForm* Skin = MakeSkin<TQvGlazeForm>();
  EXPECT_EQ(&Skin->Look(), &GlazeFrameLook());
  Skin->SetStyle(TQvGlazeStyle::gslStandard);
  EXPECT_EQ(&Skin->Look(), &DefaultFrameLook());
  Skin->SetStyle(TQvGlazeStyle::gslExperimental);
  EXPECT_EQ(&Skin->Look(), &GlazeFrameLook());
}

TEST_F(FrameLook, OnlyTheHeldPressShowsItsButtonPressed) {
  TQvCustomForm* Skin = MakeSkin<TQvCustomForm>();
  const TQvFrameMouse& Mouse = Skin->Mouse();
  EXPECT_FALSE(Mouse.IsButtonPressed(qbiMinimize));
  Skin->Mouse().HoldPress(qhzMinimize);
  EXPECT_TRUE(Mouse.IsButtonPressed(qbiMinimize));
  EXPECT_FALSE(Mouse.IsButtonPressed(qbiClose));
  EXPECT_FALSE(Mouse.IsButtonPressed(qbiMaximize));
}

TEST_F(FrameLook, TheGlazeLookPaintsItsOutlineWhereTheDefaultLookPaintsAnEdge) {
  TQvCustomForm* Skin = MakeSkin<TQvCustomForm>();
  TOwned<TQvBitmap> Bitmap(New<TQvBitmap>());
  Bitmap->SetSize(400, 300);
  Skin->PaintFrame(Bitmap.get());
  const TQvPixel DefaultCorner = Bitmap->Bits()[0] & 0xFFFFFF;
  EXPECT_NE(DefaultCorner, GlazeFramePixel & 0xFFFFFF);

  Skin->SetLook(&GlazeFrameLook());
  Skin->PaintFrame(Bitmap.get());
  EXPECT_EQ(Bitmap->Bits()[0] & 0xFFFFFF, GlazeFramePixel & 0xFFFFFF);
  // Back to the default look, which paints the corner again rather than
  // keeping the Glaze bands.
  Skin->SetLook(nullptr);
  Skin->PaintFrame(Bitmap.get());
  EXPECT_EQ(Bitmap->Bits()[0] & 0xFFFFFF, DefaultCorner);
}

}  // namespace
