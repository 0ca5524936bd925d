// What a frame repaint keeps between paints (the frame bands, the caption
// buttons, the title and the icon) must never outlive what it was painted
// from. A form that has painted before and through a change paints the very
// pixels that a skin painting for the first time, with nothing kept, paints
// in the changed state: activation, system colours (announced by
// WM_SYSCOLORCHANGE), frame metrics (announced by WM_SETTINGCHANGE), size,
// pressed buttons, window state, caption text and icon.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "render/QvFrameBitmap.h"

namespace {

using enum TQvBorderIcon;
using enum TQvWindowState;

void Pump() { Application->ProcessMessages(); }

class TCacheSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  void SetFrameSize(int32_t W, int32_t H) { Pipeline().SetFrameSize(W, H); }
  void SetFormActive(bool Active) { Pipeline().SetFormActive(Active); }
  // The state of a press on Zone that is still held over it.
  void Press(TQvHitZone Zone) { Mouse().HoldPress(Zone); }
};

// The colours of the frame bands of Bitmap, painted by Skin: what the
// window shows of them.
std::vector<TQvPixel> FrameBands(TCacheSkin* Skin, TQvBitmap* Bitmap) {
  const TRect C = Skin->GetClientArea();
  std::vector<TQvPixel> Pixels;
  for (int32_t Y = 0; Y < Skin->FrameHeight(); ++Y)
    for (int32_t X = 0; X < Skin->FrameWidth(); ++X)
      if (!(X >= C.Left && X < C.Right && Y >= C.Top && Y < C.Bottom))
        Pixels.push_back(Bitmap->Bits()[Y * Bitmap->Width() + X] & 0xFFFFFF);
  return Pixels;
}

// The first place where two frames differ, for the failure message.
std::string FirstDifference(TCacheSkin* Skin, const std::vector<TQvPixel>& A, const std::vector<TQvPixel>& B) {
  if (A.size() != B.size()) return "sizes " + std::to_string(A.size()) + " and " + std::to_string(B.size());
  const TRect C = Skin->GetClientArea();
  size_t I = 0;
  for (int32_t Y = 0; Y < Skin->FrameHeight(); ++Y)
    for (int32_t X = 0; X < Skin->FrameWidth(); ++X) {
      if (X >= C.Left && X < C.Right && Y >= C.Top && Y < C.Bottom) continue;
      if (A[I] != B[I]) {
        char Text[96];
        std::snprintf(Text, sizeof Text, "first at (%d, %d): %06x against %06x", X, Y, A[I], B[I]);
        return Text;
      }
      ++I;
    }
  return "none";
}

// Changes system colours for as long as it lives; the runtime announces
// each change with WM_SYSCOLORCHANGE.
class TSysColorsScope {
 public:
  explicit TSysColorsScope(std::vector<std::pair<int, COLORREF>> Colors) {
    for (const auto& [Index, Color] : Colors) {
      FIndices.push_back(Index);
      FOld.push_back(GetSysColor(Index));
      FNew.push_back(Color);
    }
    SetSysColors(static_cast<int>(FIndices.size()), FIndices.data(), FNew.data());
  }
  ~TSysColorsScope() { SetSysColors(static_cast<int>(FIndices.size()), FIndices.data(), FOld.data()); }
  TSysColorsScope(const TSysColorsScope&) = delete;
  TSysColorsScope& operator=(const TSysColorsScope&) = delete;

 private:
  std::vector<int> FIndices;
  std::vector<COLORREF> FOld, FNew;
};

// Makes the caption and its buttons taller and wider for as long as it
// lives, announced by WM_SETTINGCHANGE.
class TLargerCaptionScope {
 public:
  TLargerCaptionScope() {
    FOld.cbSize = sizeof(FOld);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(FOld), &FOld, 0);
    NONCLIENTMETRICSA Larger = FOld;
    Larger.iCaptionHeight += 6;
    Larger.iCaptionWidth += 6;
    SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof(Larger), &Larger, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
  ~TLargerCaptionScope() {
    SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof(FOld), &FOld, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    Pump();
    // No skinned form may be left to hear the announcement.
    InvalidateFrameMetrics();
  }
  TLargerCaptionScope(const TLargerCaptionScope&) = delete;
  TLargerCaptionScope& operator=(const TLargerCaptionScope&) = delete;

 private:
  NONCLIENTMETRICSA FOld{};
};

const TQvBorderIcons AllButtons{qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup, qbiTray, qbiHelp};

class FramePaintCache : public ::testing::Test {
 protected:
  void TearDown() override {
    TObject::Free(Form);
    Pump();
  }

  // A form with every caption button, hooked and loaded the way a form
  // description does it, on the screen.
  TCacheSkin* MakeForm() {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetCaption("Cached frame");
    Form->SetBoundsRect(Bounds(60, 80, 320, 200));
    auto* Skin = New<TCacheSkin>(Form);
    Skin->SetBorderIcons(AllButtons);
    Skin->SetActive(true);
    Skin->Loaded();
    Form->Show();
    Pump();
    return Skin;
  }

  TForm* Form = nullptr;
};

// The frame bands of a skin's very first paint, in the state Change puts a
// form in. The skin hooks its form but is never loaded and its form never
// shown, so nothing paints before: nothing is kept that the paint could
// reuse.
std::vector<TQvPixel> FirstPaint(const std::function<void(TCacheSkin*)>& Change, bool Active, int32_t W, int32_t H) {
  TForm* Form = TCustomForm::CreateNew<TForm>(Application);
  Form->SetCaption("Cached frame");
  Form->SetBoundsRect(Bounds(420, 80, 320, 200));
  auto* Skin = New<TCacheSkin>(Form);
  Skin->SetBorderIcons(AllButtons);
  Skin->SetActive(true);
  if (Change) Change(Skin);
  Skin->SetFrameSize(W, H);
  Skin->SetFormActive(Active);
  TQvBitmap Bitmap;
  Bitmap.SetSize(W, H);
  Skin->PaintFrame(&Bitmap);
  std::vector<TQvPixel> Bands = FrameBands(Skin, &Bitmap);
  TObject::Free(Form);
  Pump();
  return Bands;
}

void SendActivation(TCacheSkin* Skin, bool Active) {
  SendMessageA(Skin->GetOwnerForm()->Handle(), WM_NCACTIVATE, Active ? TRUE : FALSE, 0);
}

struct TChangeCase {
  const char* Name;
  // Puts one form into the changed state; done to both forms.
  std::function<void(TCacheSkin*)> Change;
  // A change of the desktop that lasts as long as what it returns.
  std::function<std::shared_ptr<void>()> DesktopChange;
};

TEST_F(FramePaintCache, AFormThatPaintedBeforeAChangePaintsWhatAFreshFormPaints) {
  auto Press = [](TQvHitZone Zone) { return [Zone](TCacheSkin* Skin) { Skin->Press(Zone); }; };
  auto Caption = [](const char* Text) {
    return [Text](TCacheSkin* Skin) {
      Skin->GetOwnerForm()->SetCaption(Text);
      Pump();
    };
  };
  auto Colors = [](std::vector<std::pair<int, COLORREF>> List) {
    return [List] { return std::shared_ptr<void>(std::make_shared<TSysColorsScope>(List)); };
  };
  const TChangeCase Cases[] = {
      {"nothing", nullptr, nullptr},
      {"active caption gradient", nullptr,
       Colors({{COLOR_ACTIVECAPTION, RGB(120, 10, 30)}, {COLOR_GRADIENTACTIVECAPTION, RGB(30, 200, 40)}})},
      {"inactive caption gradient", nullptr,
       Colors({{COLOR_INACTIVECAPTION, RGB(90, 90, 200)}, {COLOR_GRADIENTINACTIVECAPTION, RGB(10, 60, 10)}})},
      {"caption text colours", nullptr,
       Colors({{COLOR_CAPTIONTEXT, RGB(250, 250, 0)}, {COLOR_INACTIVECAPTIONTEXT, RGB(0, 255, 255)}})},
      {"button face colours", nullptr,
       Colors({{COLOR_BTNFACE, RGB(200, 180, 120)},
               {COLOR_BTNTEXT, RGB(0, 0, 160)},
               {COLOR_BTNHIGHLIGHT, RGB(255, 240, 240)},
               {COLOR_BTNSHADOW, RGB(90, 60, 60)}})},
      {"caption metrics", nullptr, [] { return std::shared_ptr<void>(std::make_shared<TLargerCaptionScope>()); }},
      {"size",
       [](TCacheSkin* Skin) {
         TForm* Form = Skin->GetOwnerForm();
         Form->SetBoundsRect(Bounds(Form->Left(), Form->Top(), 351, 230));
         Pump();
       },
       nullptr},
      {"close pressed", Press(TQvHitZone::qhzClose), nullptr},
      {"maximize pressed", Press(TQvHitZone::qhzMaximize), nullptr},
      {"rollup pressed", Press(TQvHitZone::qhzRollup), nullptr},
      {"tray pressed", Press(TQvHitZone::qhzTray), nullptr},
      {"help pressed", Press(TQvHitZone::qhzHelp), nullptr},
      {"caption of the same length", Caption("Changed title"), nullptr},
      {"longer caption", Caption("A caption long enough to be shortened with an ellipsis at the end"), nullptr},
      {"maximized state",
       [](TCacheSkin* Skin) {
         Skin->SetWindowState(qwsMaximized);
         Pump();
       },
       nullptr},
      {"rolled-up state",
       [](TCacheSkin* Skin) {
         Skin->SetWindowState(qwsRollup);
         Pump();
       },
       nullptr},
      {"icon",
       [](TCacheSkin* Skin) {
         Skin->GetOwnerForm()->SetIcon(LoadIconA(nullptr, IDI_WARNING));
         Pump();
       },
       nullptr},
  };
  for (const TChangeCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TCacheSkin* Cached = MakeForm();
    // Paints in both activation states fill whatever is kept per state.
    for (bool Active : {true, false, true}) SendActivation(Cached, Active);
    Cached->RedrawFrame();

    std::shared_ptr<void> Desktop = Case.DesktopChange ? Case.DesktopChange() : nullptr;
    Pump();
    if (Case.Change) Case.Change(Cached);
    for (bool Active : {true, false, true}) {
      SendActivation(Cached, Active);
      const std::vector<TQvPixel> Seen = FrameBands(Cached, Cached->FrameBitmap());
      const std::vector<TQvPixel> Expected =
          FirstPaint(Case.Change, Active, Cached->FrameWidth(), Cached->FrameHeight());
      EXPECT_TRUE(Seen == Expected) << (Active ? "active: " : "inactive: ") << FirstDifference(Cached, Seen, Expected);
    }
    Desktop.reset();
    TObject::Free(Form);
    Form = nullptr;
    Pump();
  }
}

// A repaint that keeps the border and paints only the caption must still put
// back the border when something drew over it since.
TEST_F(FramePaintCache, ACaptionRepaintPutsBackABorderThatWasDrawnOver) {
  TCacheSkin* Cached = MakeForm();
  SendActivation(Cached, true);
  TQvBitmap* Frame = Cached->FrameBitmap();
  Frame->FillRect(Rect(0, 0, Frame->Width(), Frame->Height()), 0xFF000000);
  SendActivation(Cached, false);
  const std::vector<TQvPixel> Seen = FrameBands(Cached, Frame);
  const std::vector<TQvPixel> Expected = FirstPaint(nullptr, false, Cached->FrameWidth(), Cached->FrameHeight());
  EXPECT_TRUE(Seen == Expected) << FirstDifference(Cached, Seen, Expected);
}

}  // namespace
