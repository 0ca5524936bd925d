// Stands in for an MDI frame's menu bar in the tests: keeps which child's
// buttons it carries and how often it was told to hide them.
#pragma once
#include "classlib/Classes.h"
#include "forms/QvMDIButtonBar.h"

class TButtonBarRecorder : public TComponent, public IQvMDIButtonBar {
 public:
  using TComponent::TComponent;
  void ShowMDIButtons(TQvCustomForm* Child) override { Serving = Child; }
  void HideMDIButtons() override {
    Serving = nullptr;
    ++Hides;
  }
  TQvCustomForm* Serving = nullptr;
  int Hides = 0;
};
