#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix; CTest uses it as the emulator.
. "$(dirname "$0")/wine-env.sh"
exec wine "$@"
