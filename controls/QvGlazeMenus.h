// The Glaze menu bar: the suite's menu bar whose items are Glaze items. Its
// Style gives every item of its tree the Glaze look or the default look and
// colours the bar to match (the pale Glaze face, or the system's menu colour).
#pragma once
#include "controls/QvMenus.h"
#include "render/QvGlazeTypes.h"

class TQvGlazeMenuBar : public TQvCustomMenuBar {
 public:
  QV_CLASS(TQvGlazeMenuBar, TQvCustomMenuBar)
  explicit TQvGlazeMenuBar(TComponent* AOwner);

  static const TClassInfo& ItemClass();

  TQvGlazeStyle GetStyle() const { return FStyle; }
  // Gives the whole tree the style, items added since included, and
  // repaints.
  void SetStyle(TQvGlazeStyle Value);
  // Always the suite's version; writing is ignored.
  TQvGlazeSuiteVersion GetVersion() const;
  void SetVersion(const TQvGlazeSuiteVersion& Value) {}

 protected:
  // Items read with the bar get its style too.
  void Loaded() override;

 private:
  TQvGlazeStyle FStyle = TQvGlazeStyle::gslExperimental;
};

// Registers the Glaze menu bar for form descriptions.
void RegisterQvGlazeMenuClasses();
