// What a menu bar offers the skinned forms of an MDI application: while an
// MDI child is maximized it carries that child's caption buttons (and its
// icon) at its ends, since the child has no caption of its own then. The
// skinned form of the MDI frame names the bar in its MenuBar property; the
// children's skins reach it through their parent's skin and show or hide the
// buttons as they enter or leave the maximized state.
#pragma once

class TQvCustomForm;

class IQvMDIButtonBar {
 public:
  // Shows the buttons of Child (maximized now) on the bar.
  virtual void ShowMDIButtons(TQvCustomForm* Child) = 0;
  virtual void HideMDIButtons() = 0;

 protected:
  ~IQvMDIButtonBar() = default;
};
