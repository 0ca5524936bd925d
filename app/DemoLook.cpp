/*
 * Picks a look out of the command line and passes it to the Glaze frames and menu bars among a
 * form's components. DemoStyle joins the two halves, so it has to be set before a form loads and
 * calls ApplyDemoLook.
 */
#include "app/DemoLook.h"

#include "classlib/Forms.h"
#include "controls/QvGlazeMenus.h"
#include "render/QvGlazeForms.h"

TQvGlazeStyle DemoStyle = TQvGlazeStyle::gslExperimental;

std::optional<TQvGlazeStyle> LookFromCommandLine(std::string_view CommandLine) {
  constexpr std::string_view Switch = "--look=";
  std::optional<TQvGlazeStyle> Result;
  size_t At = 0;
  while (At < CommandLine.size()) {
    const size_t Start = CommandLine.find_first_not_of(" \t", At);
    if (Start == std::string_view::npos) break;
    size_t End = CommandLine.find_first_of(" \t", Start);
    if (End == std::string_view::npos) End = CommandLine.size();
    const std::string_view Word = CommandLine.substr(Start, End - Start);
    // substr cuts its length to what is left, so a word shorter than the switch just compares
    // unequal.
    if (Word.substr(0, Switch.size()) == Switch) {
      const std::string_view Look = Word.substr(Switch.size());
      // An unknown look leaves Result as it was, so the last known one wins: "--look=default
      // --look=blue" still gives gslStandard.
      if (Look == "default")
        Result = TQvGlazeStyle::gslStandard;
      else if (Look == "glaze")
        Result = TQvGlazeStyle::gslExperimental;
    }
    At = End;
  }
  return Result;
}

void ApplyDemoLook(TCustomForm* Form) {
  if (!Form || DemoStyle == TQvGlazeStyle::gslExperimental) return;
  for (int I = 0; I < Form->ComponentCount(); ++I) {
    TComponent* Component = Form->Components(I);
    if (auto* Bar = dynamic_cast<TQvGlazeMenuBar*>(Component)) Bar->SetStyle(DemoStyle);
    if (auto* Skin = dynamic_cast<TQvGlazeForm*>(Component)) {
      Skin->SetStyle(DemoStyle);
      Skin->SetSysMenuStyle(DemoStyle);
      // The style is only stored; the frame takes it when measured again.
      // A form being read is measured when it sizes itself.
      if (Form->HandleAllocated() && !Form->ComponentState().Contains(csLoading)) Skin->RefreshFrame();
    }
  }
}
