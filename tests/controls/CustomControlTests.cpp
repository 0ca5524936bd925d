// The buffered control's bookkeeping on real windows: its starting state, the
// bitmap sizes as the control is resized (by SetBounds and by the window's
// own position changes), when the picture is rebuilt and when it is only
// copied, the settings that leave an unchanged value alone, focus, the
// designer's differences, its form description and handle hygiene.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/Reader.h"
#include "classlib/Writer.h"
#include "controls/QvControls.h"
#include "forms/QvForms.h"
#include "graphics/QvUtils.h"
#include "tests/controls/ControlProbe.h"

namespace {

using namespace control_test;

class CustomControl : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetBoundsRect(Bounds(80, 80, 700, 300));
    Form->Show();
    Pump();
  }
  void TearDown() override {
    TObject::Free(Form);
    Pump();
  }

  TProbeControl* Place(TRect R) {
    auto* Control = New<TProbeControl>(Form);
    Control->SetParent(Form);
    Control->SetBoundsRect(R);
    Pump();
    return Control;
  }

  TForm* Form = nullptr;
};

TEST(CustomControlState, ANewControlIs100By30OnA120By60BitmapInTheButtonFace) {
  TOwned<TProbeControl> Control(New<TProbeControl>(nullptr));
  EXPECT_EQ(Control->Width(), 100);
  EXPECT_EQ(Control->Height(), 30);
  EXPECT_EQ(Control->Picture()->Width(), 120);
  EXPECT_EQ(Control->Picture()->Height(), 60);
  EXPECT_EQ(Control->Color(), clBtnFace);
  EXPECT_EQ(Control->GetBlendValue(), 150);
  EXPECT_FALSE(Control->GetBlend());
  EXPECT_FALSE(Control->GetTransparent());
  // Drawn already, in its colour, over the whole bitmap.
  EXPECT_FALSE(Control->RedrawNeeded());
  EXPECT_EQ(PictureAt(Control->Picture(), 0, 0), clBtnFacePixel & 0xFFFFFF);
  EXPECT_EQ(PictureAt(Control->Picture(), 119, 59), clBtnFacePixel & 0xFFFFFF);
}

struct TSizeCase {
  int32_t Width, Height;
  int32_t BitmapWidth, BitmapHeight;
};

// Each from a new 100 × 30 control on a 120 × 60 bitmap: the bitmap grows as
// soon as the control outgrows it, to the next step above the size, and
// shrinks only when it is more than one step too large.
const std::vector<TSizeCase> SizeCases = {
    {115, 30, 120, 60},                      // fits
    {121, 30, 150, 60},                      // outgrown
    {59, 30, 60, 60},                        // 120 - 30 > 59
    {90, 30, 120, 60},                       // 120 - 30 = 90 is not more than 90
    {120, 30, 120, 60},                      // exactly the bitmap
    {100, 60, 120, 60},                      // exactly the bitmap's height
    {100, 61, 120, 90}, {100, 29, 120, 30},  // 60 - 30 > 29: both sides are made again
};

TEST_F(CustomControl, TheBitmapFollowsTheSizeInStepsOf30) {
  for (const TSizeCase& Case : SizeCases) {
    TProbeControl* Control = Place(Bounds(10, 10, 100, 30));
    ASSERT_EQ(Control->Picture()->Width(), 120);
    Control->SetBounds(10, 10, Case.Width, Case.Height);
    EXPECT_EQ(Control->Picture()->Width(), Case.BitmapWidth) << Case.Width << " x " << Case.Height;
    EXPECT_EQ(Control->Picture()->Height(), Case.BitmapHeight) << Case.Width << " x " << Case.Height;
    TObject::Free(Control);
  }
}

// Over many sizes, through SetBounds and through the window itself, the
// bitmap covers the control and is at most one step larger.
TEST_F(CustomControl, TheBitmapCoversTheControlWithAtMostOneStepToSpare) {
  TProbeControl* Control = Place(Bounds(10, 10, 100, 30));
  for (int I = 0; I < 300; ++I) {
    const int32_t W = 1 + (I * 37) % 500, H = 1 + (I * 11) % 90;
    if (I % 2)
      Control->SetBounds(10, 10, W, H);
    else
      SetWindowPos(Control->Handle(), nullptr, 0, 0, W, H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(Control->PaintWidth(), W);
    ASSERT_EQ(Control->PaintHeight(), H);
    ASSERT_GE(Control->Picture()->Width(), W);
    ASSERT_LE(Control->Picture()->Width(), W + 30);
    ASSERT_GE(Control->Picture()->Height(), H);
    ASSERT_LE(Control->Picture()->Height(), H + 30);
  }
}

// A size change of the window itself (not through SetBounds) sizes the
// bitmap and renders; a position change that carries no size does neither.
TEST_F(CustomControl, OnlyAWindowPositionChangeWithASizeResizesAndRenders) {
  TProbeControl* Control = Place(Bounds(10, 10, 100, 30));
  const int Before = Control->Renders;
  SetWindowPos(Control->Handle(), nullptr, 0, 0, 200, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Control->PaintWidth(), 200);
  EXPECT_EQ(Control->Picture()->Width(), 210);
  EXPECT_EQ(Control->Picture()->Height(), 60);
  EXPECT_GT(Control->Renders, Before);

  const int Rendered = Control->Renders;
  WINDOWPOS Pos{Control->Handle(), nullptr, 0, 0, 500, 90, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER};
  SendMessageA(Control->Handle(), WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&Pos));
  EXPECT_EQ(Control->PaintWidth(), 200);
  EXPECT_EQ(Control->Picture()->Width(), 210);
  EXPECT_EQ(Control->Renders, Rendered);
  // A change of the z-order arrives the same way.
  SetWindowPos(Control->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(Control->Renders, Rendered);
}

TEST_F(CustomControl, ErasingRendersAStalePictureFirstAndPaintingOnlyCopies) {
  TProbeControl* Control = Place(Bounds(10, 10, 100, 30));
  Control->Stripe = 0xFF102030;
  Control->MarkStale();
  const int Before = Control->Renders;
  TQvBitmap Target;
  Target.SetSize(100, 30);
  const WPARAM DC = reinterpret_cast<WPARAM>(Target.DC());

  // Painting copies the picture the bitmap holds, stale or not.
  EXPECT_EQ(SendMessageA(Control->Handle(), WM_PAINT, DC, 0), 0);
  EXPECT_EQ(Control->Renders, Before);
  EXPECT_EQ(PictureAt(&Target, 0, 0), clBtnFacePixel & 0xFFFFFF);
  // An erase without a DC counts as done and draws nothing.
  EXPECT_EQ(SendMessageA(Control->Handle(), WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(Control->Renders, Before);
  EXPECT_TRUE(Control->RedrawNeeded());
  // An erase with one renders, then copies.
  EXPECT_EQ(SendMessageA(Control->Handle(), WM_ERASEBKGND, DC, 0), 1);
  EXPECT_EQ(Control->Renders, Before + 1);
  EXPECT_FALSE(Control->RedrawNeeded());
  EXPECT_EQ(PictureAt(&Target, 0, 0), 0x102030u);
  EXPECT_EQ(PictureAt(&Target, 0, Control->StripeHeight), clBtnFacePixel & 0xFFFFFF);
  // Nothing stale any more: the next erase only copies.
  SendMessageA(Control->Handle(), WM_ERASEBKGND, DC, 0);
  EXPECT_EQ(Control->Renders, Before + 1);
}

// A windowed control that counts the suite's requests for its background.
class TCountingPanel : public TWinControl {
 public:
  using TWinControl::TWinControl;
  int BackgroundRequests = 0;

 protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_ERASEBKGND && Message.LParam == MDIClientEraseTag) ++BackgroundRequests;
    TWinControl::Dispatch(Message);
  }
};

struct TRequestCase {
  bool Transparent, Blend;
  int Requests;
};

// A rebuild asks the parent for its background once when it shows, and not
// at all for an opaque control that covers it.
TEST_F(CustomControl, ARebuildAsksTheParentForItsBackgroundOnlyWhenItShows) {
  const std::vector<TRequestCase> Cases = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
  for (const TRequestCase& Case : Cases) {
    auto* Panel = New<TCountingPanel>(Form);
    Panel->SetBoundsRect(Bounds(0, 0, 300, 100));
    Panel->SetParent(Form);
    auto* Control = New<TProbeControl>(Form);
    Control->SetTransparent(Case.Transparent);
    Control->SetBlend(Case.Blend);
    Control->SetBoundsRect(Bounds(10, 10, 100, 30));
    Control->SetParent(Panel);
    Pump();
    Panel->BackgroundRequests = 0;
    Control->Invalidate();
    EXPECT_EQ(Panel->BackgroundRequests, Case.Requests) << Case.Transparent << Case.Blend;
    TObject::Free(Panel);
  }
}

struct TSettingCase {
  const char* Name;
  std::function<void(TQvCustomControl*)> SameValue;
  std::function<void(TQvCustomControl*)> NewValue;
};

TEST_F(CustomControl, ASettingGivenItsOwnValueRendersNothingAndANewValueRendersAtOnce) {
  const std::vector<TSettingCase> Cases = {
      {"Blend", [](TQvCustomControl* C) { C->SetBlend(false); }, [](TQvCustomControl* C) { C->SetBlend(true); }},
      {"BlendValue", [](TQvCustomControl* C) { C->SetBlendValue(150); },
       [](TQvCustomControl* C) { C->SetBlendValue(151); }},
      {"Transparent", [](TQvCustomControl* C) { C->SetTransparent(false); },
       [](TQvCustomControl* C) { C->SetTransparent(true); }},
  };
  for (const TSettingCase& Case : Cases) {
    TProbeControl* Control = Place(Bounds(10, 10, 100, 30));
    RECT Update;
    ASSERT_FALSE(GetUpdateRect(Control->Handle(), &Update, FALSE)) << Case.Name;
    const int Before = Control->Renders;
    Case.SameValue(Control);
    EXPECT_EQ(Control->Renders, Before) << Case.Name;
    EXPECT_FALSE(GetUpdateRect(Control->Handle(), &Update, FALSE)) << Case.Name;
    Case.NewValue(Control);
    EXPECT_EQ(Control->Renders, Before + 1) << Case.Name;
    EXPECT_FALSE(Control->RedrawNeeded()) << Case.Name;
    EXPECT_TRUE(GetUpdateRect(Control->Handle(), &Update, FALSE)) << Case.Name;
    TObject::Free(Control);
  }
}

TEST_F(CustomControl, FocusIsMarkedAndRedrawnWhenItComesAndGoes) {
  TProbeControl* First = Place(Bounds(10, 10, 100, 30));
  TProbeControl* Second = Place(Bounds(10, 50, 100, 30));
  SetForegroundWindow(Form->Handle());
  const int Before = First->Renders;
  First->SetFocus();
  EXPECT_TRUE(First->HasFocusMark());
  EXPECT_EQ(First->Renders, Before + 1);
  Second->SetFocus();
  EXPECT_FALSE(First->HasFocusMark());
  EXPECT_TRUE(Second->HasFocusMark());
  EXPECT_EQ(First->Renders, Before + 2);
}

// A skinned form answers whether it is translucent; nobody else does, and a
// designer never gets a yes.
TEST_F(CustomControl, TheFormCountsAsBlendedOnlyWhenItsSkinIsAndNotWhileDesigning) {
  auto* Skin = New<TQvCustomForm>(Form);
  Skin->SetMinimizeApplication(false);
  Skin->SetBlend(true);
  Skin->SetActive(true);
  Skin->Loaded();
  Pump();
  TProbeControl* Control = Place(Bounds(10, 10, 100, 30));
  EXPECT_TRUE(Control->IsFormBlended());
  Skin->SetBlend(false);
  EXPECT_FALSE(Control->IsFormBlended());
  Skin->SetBlend(true);
  Control->SetDesigning(true);
  EXPECT_FALSE(Control->IsFormBlended());

  // Owned by something that is not a windowed control, or by nothing.
  TOwned<TComponent> Holder(New<TComponent>(nullptr));
  auto* Held = New<TProbeControl>(Holder.get());
  Held->SetParent(Form);
  EXPECT_FALSE(Held->IsFormBlended());
  TOwned<TProbeControl> Alone(New<TProbeControl>(nullptr));
  Alone->SetParent(Form);
  EXPECT_FALSE(Alone->IsFormBlended());
  Alone->SetParent(nullptr);
  TObject::Free(Held);
}

TEST_F(CustomControl, WhileDesigningTheBitmapIsMadeForTheNextStepOnEveryChange) {
  TProbeControl* Control = Place(Bounds(10, 10, 100, 30));
  Control->SetBounds(10, 10, 120, 30);
  EXPECT_EQ(Control->Picture()->Width(), 120);
  Control->SetDesigning(true);
  Control->SetBounds(10, 10, 120, 31);
  EXPECT_EQ(Control->Picture()->Width(), 150);
  EXPECT_EQ(Control->Picture()->Height(), 60);
  Control->SetBlend(true);
  EXPECT_EQ(Control->Background()->Width(), 150);
  EXPECT_EQ(Control->Background()->Height(), 60);
}

struct TNoCopyCase {
  bool Designing, Blend, NoCopyBits;
};

// In the designer a translucent control's old picture must not be moved
// along with its window, since it shows the old background.
TEST_F(CustomControl, OnlyADesignedTranslucentControlAsksNotToCopyItsOldPicture) {
  const std::vector<TNoCopyCase> Cases = {
      {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
  for (const TNoCopyCase& Case : Cases) {
    TProbeControl* Control = Place(Bounds(10, 10, 100, 30));
    Control->SetBlend(Case.Blend);
    Control->SetDesigning(Case.Designing);
    WINDOWPOS Pos{Control->Handle(), nullptr, 20, 20, 100, 30, SWP_NOZORDER};
    SendMessageA(Control->Handle(), WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&Pos));
    EXPECT_EQ((Pos.flags & SWP_NOCOPYBITS) != 0, Case.NoCopyBits) << Case.Designing << Case.Blend;
    TObject::Free(Control);
  }
}

// The lines of the block that describes the component named Name.
std::string Block(const std::string& Text, const std::string& Name) {
  const size_t Start = Text.find("object " + Name + ":");
  if (Start == std::string::npos) return {};
  const size_t End = Text.find("\n  end\n", Start);
  return Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
}

TEST(CustomControlDescription, BlendBlendValueAndTransparentAreAlwaysWrittenAndReadBack) {
  RegisterQvControlClasses();
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  static_cast<TComponent*>(Form.get())->SetName("Form1");
  auto* Control = New<TQvCustomControl>(Form.get());
  Control->SetName("Control1");
  Control->SetParent(Form.get());
  const std::string Plain = Block(WriteComponentText(Form.get()), "Control1");
  EXPECT_NE(Plain.find("object Control1: TQvCustomControl\n"), std::string::npos) << Plain;
  EXPECT_NE(Plain.find("\n    Blend = False\n"), std::string::npos) << Plain;
  EXPECT_NE(Plain.find("\n    BlendValue = 150\n"), std::string::npos) << Plain;
  EXPECT_NE(Plain.find("\n    Transparent = False"), std::string::npos) << Plain;
  // The class library's rules: no hint shown and the button face are the defaults.
  EXPECT_EQ(Plain.find("ShowHint"), std::string::npos) << Plain;
  EXPECT_EQ(Plain.find("\n    Color = "), std::string::npos) << Plain;

  Control->SetBlend(true);
  Control->SetBlendValue(300);
  Control->SetTransparent(true);
  Control->SetShowHint(true);
  Control->SetBounds(5, 6, 250, 40);
  const std::string Text = WriteComponentText(Form.get());
  TOwned<TForm> Copy(TCustomForm::CreateNew<TForm>(nullptr));
  ReadComponentText(Copy.get(), Text);
  auto* Read = dynamic_cast<TQvCustomControl*>(Copy->FindComponent("Control1"));
  ASSERT_NE(Read, nullptr) << Text;
  EXPECT_EQ(Read->Parent(), Copy.get());
  EXPECT_TRUE(Read->GetBlend());
  EXPECT_EQ(Read->GetBlendValue(), 300);
  EXPECT_TRUE(Read->GetTransparent());
  EXPECT_TRUE(Read->ShowHint());
  EXPECT_EQ(Read->BoundsRect(), Bounds(5, 6, 250, 40));
  EXPECT_EQ(WriteComponentText(Copy.get()), Text);
}

TEST_F(CustomControl, NoHandleLeaksOver1000Resizes) {
  Place(Bounds(150, 5, 60, 60));
  TProbeControl* Control = Place(Bounds(10, 10, 100, 30));
  Control->SetTransparent(true);
  Control->SetBlend(true);
  Pump();
  const long Gdi = THandleCounter::LiveGdi(), User = THandleCounter::LiveUser();
  for (int I = 0; I < 1000; ++I) {
    Control->SetBounds(10, 10, 100 + (I * 7) % 400, 20 + (I * 3) % 90);
    UpdateWindow(Control->Handle());
  }
  Pump();
  EXPECT_EQ(THandleCounter::LiveGdi(), Gdi);
  EXPECT_EQ(THandleCounter::LiveUser(), User);
}

}  // namespace
