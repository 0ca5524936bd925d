// How long a translucent 600 × 24 control (a menu bar's size) takes to build
// its picture afresh over its parent's background and put it on its window,
// over a plain form and over a skinned form, opaque and transparent, with the
// pieces a rebuild is made of, and the platform's paint cycle, timed on their
// own. Runs under the Windows runtime with a display; prints figures,
// asserts nothing.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/BenchHarness.h"
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "controls/QvControls.h"
#include "forms/QvForms.h"

namespace {

class TBenchControl : public TQvCustomControl {
 public:
  using TQvCustomControl::TQvCustomControl;
  TQvBitmap* Picture() const { return FBitmap.get(); }
  TQvBitmap* Background() const { return FBackBitmap.get(); }
  void Rebuild() {
    FRedrawNeeded = true;
    RenderBitmap();
  }
};

struct TSetup {
  const char* Name;
  bool Skinned;
  bool Transparent;
};

double Milliseconds(double Seconds) { return Seconds * 1e3; }

}  // namespace

int main() {
  Application->Initialize();
  bench::TTargets Targets;
  const TSetup Setups[] = {
      {"plain form", false, false},
      {"skinned form", true, false},
      {"skinned form, transparent", true, true},
  };
  for (const TSetup& Setup : Setups) {
    TForm* Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetCaption("Control benchmark");
    Form->SetColor(RGBColor(0xD4, 0xD0, 0xC8));
    Form->SetBoundsRect(Bounds(0, 0, 800, 600));
    if (Setup.Skinned) {
      auto* Skin = New<TQvCustomForm>(Form);
      Skin->SetMinimizeApplication(false);
      Skin->SetActive(true);
      Skin->Loaded();
    }
    auto* Control = New<TBenchControl>(Form);
    Control->SetBlend(true);
    Control->SetTransparent(Setup.Transparent);
    Control->SetBoundsRect(Bounds(0, 0, 600, 24));
    Control->SetParent(Form);
    Form->Show();
    Application->ProcessMessages();
    HWND Wnd = Control->Handle();

    // The control's own work for a repaint: the picture built afresh over
    // the parent's background and copied to the window. The full repaint
    // adds the platform's invalidation and paint cycle (erase and paint
    // each copy the picture), whose cost under the Windows runtime is a
    // matter of server round trips and shows apart below.
    const double Render = bench::MedianSeconds([&] {
      Control->Rebuild();
      GdiFlush();
    });
    const double Repaint = bench::MedianSeconds([&] {
      Control->Rebuild();
      TWindowDC DC(Wnd);
      Control->Picture()->Draw(DC.Get(), 0, 0);
      GdiFlush();
    });
    const double FullRepaint = bench::MedianSeconds([&] {
      Control->Invalidate();
      UpdateWindow(Wnd);
      GdiFlush();
    });
    std::printf("%-28s rebuild %7.1f us, rebuild and copy to the window %7.1f us, invalidated and updated %7.1f us\n",
                Setup.Name, Render * 1e6, Repaint * 1e6, FullRepaint * 1e6);

    TQvBitmap* Picture = Control->Picture();
    TQvBitmap* Back = Control->Background();
    const TRect Whole = Rect(0, 0, Picture->Width(), Picture->Height());
    struct {
      const char* Name;
      double Seconds;
    } Pieces[] = {
        {"parent background into a bitmap", bench::MedianSeconds([&] {
           PaintParentBackground(Control, Back->DC(), true);
           GdiFlush();
         })},
        {"asking the form whether it is translucent", bench::MedianSeconds([&] { (void)Control->IsFormBlended(); })},
        {"opacity and blend over the background", bench::MedianSeconds([&] {
           Picture->SetAlpha(150);
           Picture->DrawBehind(Back, 0, 0, Whole);
         })},
        // What the platform's paint cycle costs with nothing to rebuild.
        {"window invalidated and updated, no rebuild", bench::MedianSeconds([&] {
           InvalidateRect(Wnd, nullptr, TRUE);
           UpdateWindow(Wnd);
           GdiFlush();
         })},
        {"copy to the window", bench::MedianSeconds([&] {
           TWindowDC DC(Wnd);
           Picture->Draw(DC.Get(), 0, 0);
           GdiFlush();
         })},
    };
    for (const auto& Piece : Pieces) std::printf("  %-44s %7.1f us\n", Piece.Name, Piece.Seconds * 1e6);
    if (Setup.Skinned && !Setup.Transparent) Targets.Add("control repaint 600x24 blend", Milliseconds(Repaint), "<= 1");
    TObject::Free(Form);
    Application->ProcessMessages();
  }
  std::printf("\n");
  Targets.Print();
  return 0;
}
