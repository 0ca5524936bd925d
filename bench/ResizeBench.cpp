// How long one step of a live resize of an MDI main form takes: its width and
// height changed by 10 pixels (growing and shrinking in turns), until every
// window whose picture the change spoiled has painted again and whatever
// the step posted has run: the frame, the menu bar, the MDI client and four
// children, once with the four side by side and once with the first of them
// active and maximized. Ours has a Glaze form and a Glaze menu bar on the
// frame and a Glaze form on each child; the same frame and children without
// the suite's components, with the platform's own frame and a platform menu
// of the same entries, are timed in the same run, step for step in turns.
// The runtime keeps a top-level window's pixels in a surface whose size is
// rounded up to 32 pixels, and makes a new one when a size change crosses
// that rounding: a drag mostly moves inside one 32-pixel band and crosses
// now and then, so both are measured, each with sizes chosen for it.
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
constexpr int SurfaceRounding = 32;

// The frame's sizes before the first step, which grows it; the next step
// shrinks it back.
struct TGeometry {
  const char* Name;
  int Width, Height;
  bool Crossing;
};
constexpr TGeometry WithinABand{"", 580, 450, false};
constexpr TGeometry CrossingTheRounding{" crossing the rounding", 600, 480, true};

int RoundedExtent(int Extent) { return (Extent + SurfaceRounding - 1) / SurfaceRounding * SurfaceRounding; }

// Whether a step from a window of this size to one StepPixels larger makes
// the runtime allocate a new surface.
bool StepCrossesRounding(HWND Wnd) {
  RECT R{};
  GetWindowRect(Wnd, &R);
  const int W = R.right - R.left, H = R.bottom - R.top;
  return RoundedExtent(W) != RoundedExtent(W + StepPixels) || RoundedExtent(H) != RoundedExtent(H + StepPixels);
}

// An MDI frame with four children inside, dressed by the suite or not.
class TMDIScene {
 public:
  TMDIScene(bool Skinned, int Left, const TGeometry& Geometry) : FSkinned(Skinned) {
    FFrame = bench::NewMDIFrame(Skinned ? "Resize ours" : "Resize unskinned",
                                Bounds(Left, 20, Geometry.Width, Geometry.Height), Skinned);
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

  // The first child made active, then maximized, the same on both sides.
  void MaximizeFirstChild() {
    SendMessageA(FFrame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FChildren[0]->Handle()), 0);
    Settle();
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
  bool FirstChildActive() const { return FFrame->ActiveMDIChild() == FChildren[0]; }
  HWND FrameHandle() const { return FFrame->Handle(); }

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

// Checks that both sides show the scene the figures are printed for.
bool SceneHolds(const char* What, bool Ours, bool Plain) {
  if (Ours && Plain) return true;
  std::fprintf(stderr, "resize_bench: %s does not hold (ours %d, unskinned %d)\n", What, Ours, Plain);
  return false;
}

// Both scenes of one geometry, side by side so that neither hides the other:
// the four children side by side, then the first one active and maximized.
bool MeasureGeometry(const TGeometry& G, bench::TTargets& Targets) {
  TMDIScene Ours(true, 10, G), Plain(false, 20 + G.Width + StepPixels, G);
  const char* Band = G.Crossing ? "crossing the 32-px rounding" : "within a 32-px band";
  if (!SceneHolds(Band, StepCrossesRounding(Ours.FrameHandle()) == G.Crossing,
                  StepCrossesRounding(Plain.FrameHandle()) == G.Crossing))
    return false;
  const int Steps = 201;
  const auto [OurStep, PlainStep] = InterleavedStepMedians(Ours, Plain, Steps);
  std::printf("Resize step, 4 children, %-30s ours %8.2f ms, unskinned %8.2f ms, ratio %.2f\n", Band, OurStep * 1e3,
              PlainStep * 1e3, OurStep / PlainStep);
  Targets.Add(std::string("resize step 4 children") + G.Name, OurStep * 1e3, "<= 16.7");
  Targets.Add(std::string("resize step vs unskinned") + G.Name, OurStep / PlainStep, "<= 0.8");

  Ours.MaximizeFirstChild();
  Plain.MaximizeFirstChild();
  if (!SceneHolds("the first child maximized", Ours.FirstChildMaximized(), Plain.FirstChildMaximized()) ||
      !SceneHolds("the first child active", Ours.FirstChildActive(), Plain.FirstChildActive()))
    return false;
  const auto [OurMax, PlainMax] = InterleavedStepMedians(Ours, Plain, Steps);
  if (!SceneHolds("the first child active and maximized after the steps",
                  Ours.FirstChildActive() && Ours.FirstChildMaximized(),
                  Plain.FirstChildActive() && Plain.FirstChildMaximized()))
    return false;
  std::printf("Resize step, child maximized, %-30s ours %8.2f ms, unskinned %8.2f ms, ratio %.2f\n", Band, OurMax * 1e3,
              PlainMax * 1e3, OurMax / PlainMax);
  Targets.Add(std::string("resize step maximized child") + G.Name, OurMax * 1e3, "<= 16.7");
  Targets.Add(std::string("resize step maximized child vs unskinned") + G.Name, OurMax / PlainMax, "<= 0.8");
  return true;
}

}  // namespace

int main() {
  Application->Initialize();
  bench::TTargets Targets;
  for (const TGeometry& G : {WithinABand, CrossingTheRounding})
    if (!MeasureGeometry(G, Targets)) return 1;
  std::printf("\n");
  Targets.Print();
  return 0;
}
