// How long one step of a live resize of an MDI main form takes: its width and
// height changed by 10 pixels (growing and shrinking in turns), until every
// window whose picture the change spoiled has painted again and whatever
// the step posted has run: the frame, the menu bar, the MDI client and four
// children, once with the four side by side and once with one of them
// maximized. Ours has a Glaze form and a Glaze menu bar on the frame and a
// Glaze form on each child; the same frame and children without the
// suite's components, with the platform's own frame and a platform menu of
// the same entries, are timed in the same run, step for step in turns.
// Runs under the Windows runtime with a display; prints figures, asserts
// nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchHarness.h"
#include "bench/MDIBenchScene.h"
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "render/QvGlazeForms.h"

namespace {

constexpr int ChildCount = 4;
constexpr int StepPixels = 10;
constexpr int FrameWidth = 600, FrameHeight = 480;

// An MDI frame with four children inside, dressed by the suite or not.
class TMDIScene {
 public:
  TMDIScene(bool Skinned, int Left) : FSkinned(Skinned) {
    FFrame = bench::NewMDIFrame(Skinned ? "Resize ours" : "Resize unskinned", Bounds(Left, 20, FrameWidth, FrameHeight),
                                Skinned);
    for (int I = 0; I < ChildCount; ++I) {
      TForm* Child = TCustomForm::CreateNew<TForm>(FFrame);
      Child->SetFormStyle(fsMDIChild);
      Child->SetCaption("Child " + std::to_string(I + 1));
      // Two by two, filling the client area as it is at the start.
      Child->SetBoundsRect(Bounds((I % 2) * 270, (I / 2) * 180, 270, 180));
      if (Skinned) {
        auto* Skin = New<TQvGlazeForm>(Child);
        Skin->SetMinimizeApplication(false);
        Skin->Loaded();
        FChildSkins.push_back(Skin);
      }
      Child->Show();
      FChildren.push_back(Child);
    }
    Settle();
  }
  ~TMDIScene() {
    TObject::Free(FFrame);
    Application->ProcessMessages();
  }
  TMDIScene(const TMDIScene&) = delete;
  TMDIScene& operator=(const TMDIScene&) = delete;

  void MaximizeFirstChild() {
    if (FSkinned)
      FChildSkins[0]->Maximize();
    else
      SendMessageA(FFrame->ClientHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(FChildren[0]->Handle()), 0);
    Settle();
  }
  // The skin keeps a maximized child's window state itself, in a window of
  // the maximized size without the platform's maximized style.
  bool FirstChildMaximized() const {
    if (FSkinned) return FChildSkins[0]->GetWindowState() == TQvWindowState::qwsMaximized;
    return IsZoomed(FChildren[0]->Handle()) != 0;
  }

  // One step, timed: the size changed as a sizing border drag changes it,
  // then every pending paint of the frame and the windows inside it done
  // and the messages the step posted handled.
  double Step() {
    FGrowing = !FGrowing;
    const int Delta = FGrowing ? StepPixels : -StepPixels;
    RECT R{};
    GetWindowRect(FFrame->Handle(), &R);
    const auto Start = bench::TClock::now();
    SetWindowPos(FFrame->Handle(), nullptr, 0, 0, R.right - R.left + Delta, R.bottom - R.top + Delta,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(FFrame->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Application->ProcessMessages();
    GdiFlush();
    return std::chrono::duration<double>(bench::TClock::now() - Start).count();
  }

  void Settle() {
    for (int I = 0; I < 10; ++I) {
      Application->ProcessMessages();
      RedrawWindow(FFrame->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }

 private:
  bool FSkinned;
  bool FGrowing = false;
  TForm* FFrame = nullptr;                 // owned by the application; freed by the destructor
  std::vector<TForm*> FChildren;           // owned by the frame
  std::vector<TQvGlazeForm*> FChildSkins;  // owned by their children
};

// Median seconds of a step of A and of B, stepped in turns so that both see
// the same machine.
std::pair<double, double> InterleavedStepMedians(TMDIScene& A, TMDIScene& B, int Steps) {
  for (int I = 0; I < 4; ++I) {  // warm-up: both sizes seen once each way
    A.Step();
    B.Step();
  }
  std::vector<double> TimesA, TimesB;
  for (int I = 0; I < Steps; ++I) {
    TimesA.push_back(A.Step());
    TimesB.push_back(B.Step());
  }
  return {bench::Median(TimesA), bench::Median(TimesB)};
}

}  // namespace

int main() {
  Application->Initialize();
  bench::TTargets Targets;
  const int Steps = 201;
  {
    // Side by side, so that neither hides the other.
    TMDIScene Ours(true, 10), Plain(false, 20 + FrameWidth + StepPixels);
    const auto [OurStep, PlainStep] = InterleavedStepMedians(Ours, Plain, Steps);
    std::printf("Resize step, 4 children:            ours %8.2f ms, unskinned %8.2f ms, ratio %.2f\n", OurStep * 1e3,
                PlainStep * 1e3, OurStep / PlainStep);
    Targets.Add("resize step 4 children", OurStep * 1e3, "<= 16.7");
    Targets.Add("resize step vs unskinned", OurStep / PlainStep, "<= 1.0");

    Ours.MaximizeFirstChild();
    Plain.MaximizeFirstChild();
    if (!Ours.FirstChildMaximized() || !Plain.FirstChildMaximized()) {
      std::fprintf(stderr, "resize_bench: a child did not maximize (ours %d, unskinned %d)\n",
                   Ours.FirstChildMaximized(), Plain.FirstChildMaximized());
      return 1;
    }
    const auto [OurMax, PlainMax] = InterleavedStepMedians(Ours, Plain, Steps);
    std::printf("Resize step, one child maximized:   ours %8.2f ms, unskinned %8.2f ms, ratio %.2f\n", OurMax * 1e3,
                PlainMax * 1e3, OurMax / PlainMax);
    Targets.Add("resize step maximized child", OurMax * 1e3, "<= 16.7");
    Targets.Add("resize step maximized child vs unskinned", OurMax / PlainMax, "<= 1.0");
  }
  std::printf("\n");
  Targets.Print();
  return 0;
}
