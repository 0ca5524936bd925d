#include "items/QvMenuEvents.h"

#include <algorithm>
#include <vector>

#include "items/QvItemView.h"
#include "items/QvItems.h"
#include "items/QvMenuAccessible.h"

namespace {

// The levels in use, the outermost first, each with the entry whose focus
// was announced last (by serial number, 0 for none). A level's view is
// only looked at while the view is among the views tracking now.
struct TAnnouncedLevel {
  const TQvItemView* View;
  HWND Window;
  uint64_t Announced;
};
std::vector<TAnnouncedLevel> Levels;

// The place of Entry among its level's visible entries, from 1; 0 when it
// has none there.
LONG ChildIdOf(const TQvItemView& View, const TQvCustomItem* Entry) {
  if (!View.GetItem() || !Entry) return 0;
  const std::vector<TQvCustomItem*> Entries = VisibleEntries(*View.GetItem());
  const auto It = std::find(Entries.begin(), Entries.end(), Entry);
  return It == Entries.end() ? 0 : static_cast<LONG>(It - Entries.begin() + 1);
}

}  // namespace

TQvMenuEventScope::TQvMenuEventScope(TQvItemView& View) : FWindow(WindowOfView(&View)) {
  Levels.push_back(TAnnouncedLevel{&View, FWindow, 0});
  if (!FWindow) return;
  if (!View.GetMenuBarMode())
    FStart = EVENT_SYSTEM_MENUPOPUPSTART;
  else if (!View.GetParentView())
    FStart = EVENT_SYSTEM_MENUSTART;
  if (FStart) NotifyWinEvent(FStart, FWindow, OBJID_CLIENT, CHILDID_SELF);
  AnnounceMenuFocus();
}

TQvMenuEventScope::~TQvMenuEventScope() {
  if (!Levels.empty()) Levels.pop_back();
  // The level below has the focus again once it announces its selection.
  if (!Levels.empty()) Levels.back().Announced = 0;
  if (FStart == EVENT_SYSTEM_MENUPOPUPSTART)
    NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, FWindow, OBJID_CLIENT, CHILDID_SELF);
  if (FStart == EVENT_SYSTEM_MENUSTART) NotifyWinEvent(EVENT_SYSTEM_MENUEND, FWindow, OBJID_CLIENT, CHILDID_SELF);
}

void AnnounceMenuFocus() {
  const std::vector<TQvItemView*> InUse = TQvItemView::TrackingViews();
  for (TAnnouncedLevel& Level : Levels) {
    if (std::find(InUse.begin(), InUse.end(), Level.View) == InUse.end()) continue;
    const TQvItemView& View = *Level.View;
    const TQvCustomItem* Selected = View.GetTracking() ? View.GetSelected() : nullptr;
    const uint64_t Serial = Selected ? Selected->Serial() : 0;
    if (Serial == Level.Announced) continue;
    Level.Announced = Serial;
    if (const LONG Id = ChildIdOf(View, Selected)) NotifyWinEvent(EVENT_OBJECT_FOCUS, Level.Window, OBJID_CLIENT, Id);
  }
}
