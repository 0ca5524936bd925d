// What the everyday MDI operations cost as documents pile up: making a new
// child, switching to the next child (WM_MDINEXT, as Ctrl+F6 does) and one
// step of a live resize of the main form, each with 25 and with 200 children
// open, and closing them all. Ours is the demo's composition (a Glaze form
// and a Glaze menu bar on the frame, a Glaze form on every child); the same
// frame and children without the suite's components, with the platform's
// own frames and a platform menu, are timed in the same run, operation for
// operation in turns. Each timed operation ends when every window it spoiled
// has painted again and whatever it posted has run. Runs under the Windows
// runtime with a display; prints figures, asserts nothing.
// Usage: many_children_bench.exe [many] (default 200: the larger count)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchHarness.h"
#include "bench/MDIBenchScene.h"
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "render/QvGlazeForms.h"

namespace {

constexpr int FewChildren = 25;
constexpr int StepPixels = 10;
// Both sizes of a resize step stay inside one 32-pixel band (576..607 and
// 448..479): crossing a multiple of 32 makes the runtime reallocate the
// window's surface, which is measured elsewhere.
constexpr int FrameWidth = 580, FrameHeight = 450;
constexpr int NewChildSamples = 7;
constexpr int NextChildSamples = 21;
constexpr int ResizeSamples = 31;

double SecondsOf(const std::function<void()>& Op) {
  const auto Start = bench::TClock::now();
  Op();
  return std::chrono::duration<double>(bench::TClock::now() - Start).count();
}

// An MDI frame and its children, dressed by the suite or not.
class TManyChildrenScene {
 public:
  TManyChildrenScene(bool Skinned, int Left) : FSkinned(Skinned) {
    FFrame = bench::NewMDIFrame(Skinned ? "Children ours" : "Children unskinned",
                                Bounds(Left, 20, FrameWidth, FrameHeight), Skinned);
    Finish();
  }
  ~TManyChildrenScene() {
    TObject::Free(FFrame);
    Application->ProcessMessages();
  }
  TManyChildrenScene(const TManyChildrenScene&) = delete;
  TManyChildrenScene& operator=(const TManyChildrenScene&) = delete;

  int Count() { return FFrame->MDIChildCount(); }

  // A child as the demo makes one: it shows (and becomes the active child)
  // as soon as its window is made, and frees itself when closed.
  double NewChild() {
    return SecondsOf([&] {
      const int N = FMade++;
      TForm* Child = TCustomForm::CreateNew<TForm>(FFrame);
      Child->SetFormStyle(fsMDIChild);
      Child->SetCaption("Document " + std::to_string(N + 1));
      // Spread over the client area, so that the children overlap in many
      // different ways as a user's documents do.
      Child->SetBoundsRect(Bounds((N * 23) % 330, (N * 17) % 210, 220, 160));
      Child->SetOnClose([](TObject*, TCloseAction& Action) { Action = caFree; });
      if (FSkinned) {
        auto* Skin = New<TQvGlazeForm>(Child);
        Skin->SetMinimizeApplication(false);
        Skin->Loaded();
      }
      Child->Show();
      Finish();
    });
  }

  double NextChild() {
    return SecondsOf([&] {
      SendMessageA(FFrame->ClientHandle(), WM_MDINEXT, 0, 0);
      Finish();
    });
  }

  // The size changed as a sizing border drag changes it, growing and
  // shrinking in turns.
  double ResizeStep() {
    FGrowing = !FGrowing;
    const int Delta = FGrowing ? StepPixels : -StepPixels;
    RECT R{};
    GetWindowRect(FFrame->Handle(), &R);
    return SecondsOf([&] {
      SetWindowPos(FFrame->Handle(), nullptr, 0, 0, R.right - R.left + Delta, R.bottom - R.top + Delta,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      Finish();
    });
  }

  // Closes the active child as Ctrl+F4 does; false when none is left.
  bool CloseActive(double& Seconds) {
    TCustomForm* Active = FFrame->ActiveMDIChild();
    if (!Active) return false;
    Seconds += SecondsOf([&] {
      Active->Close();
      Finish();
    });
    return true;
  }

 private:
  // Every pending paint of the frame and the windows inside it done, and
  // the messages posted meanwhile handled.
  void Finish() {
    Application->ProcessMessages();
    RedrawWindow(FFrame->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Application->ProcessMessages();
    GdiFlush();
  }

  bool FSkinned;
  bool FGrowing = false;
  int FMade = 0;
  TForm* FFrame = nullptr;  // owned by the application; freed by the destructor
};

struct TPair {
  double Ours = 0, Plain = 0;
  double Ratio() const { return Plain > 0 ? Ours / Plain : 0; }
};

// Median seconds of Op on each scene, run in turns so that both see the same
// machine.
TPair Interleaved(TManyChildrenScene& Ours, TManyChildrenScene& Plain, int Samples, int WarmUp,
                  double (TManyChildrenScene::*Op)()) {
  for (int I = 0; I < WarmUp; ++I) {
    (Ours.*Op)();
    (Plain.*Op)();
  }
  std::vector<double> A, B;
  for (int I = 0; I < Samples; ++I) {
    A.push_back((Ours.*Op)());
    B.push_back((Plain.*Op)());
  }
  return {bench::Median(A), bench::Median(B)};
}

void FillTo(TManyChildrenScene& Scene, int Count) {
  while (Scene.Count() < Count) Scene.NewChild();
}

void PrintPair(const char* What, int Children, const TPair& P) {
  std::printf("%-12s %3d children: ours %8.2f ms, unskinned %8.2f ms, ratio %.2f\n", What, Children, P.Ours * 1e3,
              P.Plain * 1e3, P.Ratio());
}

struct TFigures {
  TPair NewChild, NextChild, Resize;
};

// The three operations at the scenes' present count; new children are made
// last, so the other two see exactly Children children.
TFigures MeasureAt(TManyChildrenScene& Ours, TManyChildrenScene& Plain, int Children) {
  FillTo(Ours, Children);
  FillTo(Plain, Children);
  TFigures F;
  F.NextChild = Interleaved(Ours, Plain, NextChildSamples, 2, &TManyChildrenScene::NextChild);
  F.Resize = Interleaved(Ours, Plain, ResizeSamples, 4, &TManyChildrenScene::ResizeStep);
  F.NewChild = Interleaved(Ours, Plain, NewChildSamples, 0, &TManyChildrenScene::NewChild);
  PrintPair("New child", Children, F.NewChild);
  PrintPair("Next child", Children, F.NextChild);
  PrintPair("Resize step", Children, F.Resize);
  std::fflush(stdout);
  return F;
}

}  // namespace

int main(int argc, char** argv) {
  const int ManyChildren = argc > 1 ? std::max(FewChildren + NewChildSamples, std::atoi(argv[1])) : 200;
  Application->Initialize();
  bench::TTargets Targets;
  {
    // Side by side, so that neither hides the other.
    TManyChildrenScene Ours(true, 10), Plain(false, 20 + FrameWidth);
    const TFigures Few = MeasureAt(Ours, Plain, FewChildren);
    const TFigures Many = MeasureAt(Ours, Plain, ManyChildren);

    double OurClose = 0, PlainClose = 0;
    int Closed = 0;
    for (bool Left = true; Left;) {
      Left = Ours.CloseActive(OurClose);
      Left = Plain.CloseActive(PlainClose) || Left;
      ++Closed;
    }
    std::printf("Closing all %d children: ours %.2f s, unskinned %.2f s, ratio %.2f\n", Closed - 1, OurClose,
                PlainClose, PlainClose > 0 ? OurClose / PlainClose : 0);
    std::printf("Ours %d vs %d children: next child %.2f, resize step %.2f\n\n", ManyChildren, FewChildren,
                Many.NextChild.Ours / Few.NextChild.Ours, Many.Resize.Ours / Few.Resize.Ours);

    const std::string Many_ = std::to_string(ManyChildren);
    Targets.Add("new child " + Many_ + " vs 25 children", Many.NewChild.Ours / Few.NewChild.Ours, "<= 2");
    Targets.Add("next child " + Many_ + " children vs unskinned", Many.NextChild.Ratio(), "<= 1.2");
    Targets.Add("resize step " + Many_ + " children vs unskinned", Many.Resize.Ratio(), "<= 1.2");
  }
  Targets.Print();
  return 0;
}
