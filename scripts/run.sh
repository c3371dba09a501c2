#!/usr/bin/env bash
# Installs what is missing, builds the debugger and opens the demo project in it.
#   scripts/run.sh [PROJECT.prj]     (default: the demo, build/demo/demo.prj)
# Without a display (a server, an SSH session) the window opens on a virtual one under
# xvfb-run, which shows nothing on screen but lets the program start.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"

bash "$here/scripts/setup.sh"
bash "$here/scripts/configure.sh" "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target tevrin tevrin-run demo

project="${1:-$build/demo/demo.prj}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting on a virtual one (xvfb-run)"
  exec xvfb-run -a -s "-screen 0 1400x1000x24" "$build/bin/tevrin" "$project"
fi
exec "$build/bin/tevrin" "$project"
