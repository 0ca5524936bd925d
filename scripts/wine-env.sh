# Sourced by the scripts: the environment every Wine run of this project uses.
: "${QV_CACHE:=${XDG_CACHE_HOME:-$HOME/.cache}/qvsuite}"
export WINEPREFIX="${WINEPREFIX:-$QV_CACHE/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
