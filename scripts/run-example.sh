#!/usr/bin/env bash
# Runs one example program under Wine and drives it with real input: its
# window titled TITLE must show, Ctrl+H (its File / Hello item) must change
# the title to "Hello from the menu", and Ctrl+Q (File / Exit) must end the
# program with exit code 0. Expects the Wine environment and DISPLAY of
# scripts/test.sh.
# With --unreadable, the program's form description does not read: a
# message box titled TITLE must show instead, and once it is closed the
# program must end with a non-zero exit code.
# Usage: scripts/run-example.sh [--unreadable] program.exe TITLE
set -uo pipefail
unreadable=false
if [ "$1" = --unreadable ]; then
  unreadable=true
  shift
fi
exe=$1
title=$2
fail() {
  echo "example $(basename "$exe"): $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}
# Waits up to ten seconds for the program to end; its exit code is in
# $status. Fails with the reason given when it does not end.
wait_for_exit() {
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return 0
    fi
    sleep 0.1
  done
  fail "$1"
}
wine "$exe" >/dev/null 2>&1 </dev/null &
pid=$!
# Wine's top-level windows are X windows titled with the window text.
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$window" ] || fail "no window titled '$title' appeared"
if $unreadable; then
  xdotool windowfocus "$window" key Return
  wait_for_exit "closing the message box did not end the program"
  [ "$status" -ne 0 ] || fail "ended with exit code 0 after a description that does not read"
  echo "example $(basename "$exe"): ok (exit code $status)"
  exit 0
fi
# A click into the client area, below the caption and the menu bar, gives
# the form the keyboard.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 2 / 3)) click 1
xdotool key ctrl+h
timeout 10 xdotool search --sync --onlyvisible --name '^Hello from the menu$' >/dev/null ||
  fail "Ctrl+H did not run File / Hello"
xdotool key ctrl+q
wait_for_exit "Ctrl+Q did not end the program"
[ "$status" -eq 0 ] || fail "ended with exit code $status"
echo "example $(basename "$exe"): ok"
