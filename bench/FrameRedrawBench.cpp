// How long one repaint of a skinned frame takes, opaque, translucent and
// shadowed, at two window sizes, against the bare pixel work the repaint has
// to do anyway (the blends behind the frame bands and shadow, and the copies
// of the frame bands to the window) measured in the same run. Runs under the
// Windows runtime with a display; prints figures, asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "forms/QvForms.h"
#include "render/QvFrameBitmap.h"

namespace {
class TBenchSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  void SetShadow() {
    FHasShadow = true;
    FShadowWidth = 4;
  }
};

double Now() {
  LARGE_INTEGER Count, Frequency;
  QueryPerformanceCounter(&Count);
  QueryPerformanceFrequency(&Frequency);
  return static_cast<double>(Count.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

template <class F>
double MedianSeconds(F&& Fn, int Runs) {
  std::vector<double> Times;
  for (int I = 0; I < Runs; ++I) {
    double Start = Now();
    Fn();
    Times.push_back(Now() - Start);
  }
  std::sort(Times.begin(), Times.end());
  return Times[Times.size() / 2];
}

struct TResult {
  std::string Name;
  double Ratio;
};
}  // namespace

int main() {
  std::vector<TResult> Results;
  const struct {
    int W, H;
  } Sizes[] = {{800, 600}, {1920, 1080}};
  const char* Modes[] = {"opaque", "translucent", "shadowed"};
  for (auto Size : Sizes) {
    for (int Mode = 0; Mode < 3; ++Mode) {
      TForm* Form = TCustomForm::CreateNew<TForm>(Application);
      auto* Skin = New<TBenchSkin>(Form);
      Skin->GetConstraints()->SetMaxWidth(Size.W + 4);
      Skin->GetConstraints()->SetMaxHeight(Size.H + 4);
      if (Mode == 1) Skin->SetBlend(true);
      if (Mode == 2) Skin->SetShadow();
      Skin->SetActive(true);
      Skin->Loaded();
      Form->SetBounds(0, 0, Size.W, Size.H);
      Form->Show();
      Application->ProcessMessages();
      HWND Wnd = Form->Handle();
      const int Runs = 40;
      double Redraw = MedianSeconds([&] { Skin->RedrawFrame(); GdiFlush(); }, Runs);

      // The bare work: the same compositing and the same four copies.
      TQvBitmap* Frame = Skin->FrameBitmap();
      TQvBitmap* Back = Skin->BackgroundBitmap();
      const TRect C = Skin->GetClientArea();
      const int W = Skin->FrameWidth(), H = Skin->FrameHeight(), W2 = Skin->WindowWidth(), H2 = Skin->WindowHeight();
      double Bare = MedianSeconds(
          [&] {
            if (Mode == 1) {
              const TRect Bands[] = {Rect(0, 0, W, C.Top), Rect(0, C.Bottom, W, H), Rect(0, C.Top, C.Left, C.Bottom),
                                     Rect(C.Right, C.Top, W, C.Bottom)};
              for (const TRect& B : Bands) {
                Frame->SetAlphaRect(150, B);
                Frame->DrawBehind(Back, B.Left, B.Top, B);
              }
            }
            if (Mode == 2) {
              Frame->FillRect(Rect(W, 0, W2, H2), 0xB05F5F5F);
              Frame->DrawBehind(Back, W, 0, Rect(W, 0, W2, H2));
              Frame->FillRect(Rect(0, H, W, H2), 0xB05F5F5F);
              Frame->DrawBehind(Back, 0, H, Rect(0, H, W, H2));
            }
            TWindowDC DC(Wnd, nullptr, DCX_WINDOW | DCX_CACHE);
            Frame->DrawRect(DC.Get(), 0, 0, Rect(0, 0, W2, C.Top));
            Frame->DrawRect(DC.Get(), C.Left, C.Bottom, Rect(C.Left, C.Bottom, C.Right, H2));
            Frame->DrawRect(DC.Get(), 0, C.Top, Rect(0, C.Top, C.Left, H2));
            Frame->DrawRect(DC.Get(), C.Right, C.Top, Rect(C.Right, C.Top, W2, H2));
            GdiFlush();
          },
          Runs);
      std::string Name = std::to_string(Size.W) + "x" + std::to_string(Size.H) + " " + Modes[Mode];
      std::printf("RedrawFrame %-22s %9.1f us per repaint, bare pixel work %9.1f us, ratio %.2f\n", Name.c_str(),
                  Redraw * 1e6, Bare * 1e6, Redraw / Bare);
      Results.push_back({Name, Redraw / Bare});
      TObject::Free(Form);
      Application->ProcessMessages();
    }
  }
  for (const TResult& R : Results)
    std::printf("target redraw %s: %.2f (goal <= 1.5)\n", R.Name.c_str(), R.Ratio);
  return 0;
}
