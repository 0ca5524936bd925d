// The events by which assistive tools follow a menu in use, sent as the
// platform's own menus send them: menu start when a menu bar begins
// tracking, popup start when a popup's loop begins, focus on the selected
// entry whenever a level's selection moves (by key or mouse), popup end as
// a popup's loop ends (the opener's entry then has the focus again), and
// menu end as the bar's loop ends. Each event names the level's window, its
// client, and the entry by its place among the level's visible entries, so
// that a tool asking the window's object for that child finds the entry.
#pragma once
#include <windows.h>

#include <cstdint>

class TQvItemView;

// Held by a level's loop for as long as it runs: starts the level and
// announces the selection it starts on, and ends it.
class TQvMenuEventScope {
 public:
  explicit TQvMenuEventScope(TQvItemView& View);
  ~TQvMenuEventScope();
  TQvMenuEventScope(const TQvMenuEventScope&) = delete;
  TQvMenuEventScope& operator=(const TQvMenuEventScope&) = delete;

 private:
  HWND FWindow = nullptr;  // the level's window, kept: the view may be gone when the loop ends
  DWORD FStart = 0;        // the event that started the level, 0 when none did
};

// Announces the focus on every level in use whose selection moved since it
// was last announced. Called by the loops after each message they handle.
void AnnounceMenuFocus();
