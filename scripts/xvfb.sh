# Sourced by the scripts: starts a virtual display on a free number unless
# QV_DISPLAY_READY is set, and arranges for it to stop when the script exits.
qv_start_xvfb() {
  local n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      # -noreset: the server would otherwise drop the resource database (and
      # every root-window property) as soon as the last client disconnects.
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
      QV_XVFB_PID=$!
      export DISPLAY=":$n"
      # Wait until the server answers.
      for _ in $(seq 50); do
        if xdpyinfo >/dev/null 2>&1; then
          # Every desktop session loads a resource database. Without one the
          # runtime's X11 driver looks for the user's resource files again on
          # every font it selects, which slows its own menus and frames far
          # more than ours and flatters every comparison with them.
          printf '*customization: -color\n' | xrdb -nocpp -merge - ||
            echo "xvfb: no resource database loaded on :$n" >&2
          return 0
        fi
        sleep 0.1
      done
      echo "xvfb: display :$n did not start" >&2
      return 1
    fi
  done
  echo "xvfb: no free display number" >&2
  return 1
}

qv_stop_xvfb() {
  [ -n "${QV_XVFB_PID:-}" ] && kill "$QV_XVFB_PID" 2>/dev/null || true
}
