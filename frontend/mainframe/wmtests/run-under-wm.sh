#!/usr/bin/env bash
# Runs a test program on a virtual display under the openbox window manager, so that the
# windows are placed and framed as on a user's desktop.
#   run-under-wm.sh PROGRAM [ARGS...]
set -euo pipefail
if [ "${1:-}" != "--on-display" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" --on-display "$@"
fi
shift
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
# The window manager owns the screen before the first window appears.
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
# libxkbcommon-x11 gives strndup a keymap name that is not NUL-terminated within the length
# it passes, which AddressSanitizer's strict string checks report; the xcb platform needs it.
# Leaks inside the desktop libraries it loads are suppressed; the program's own are still found.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/xcb-leaks.supp"
fi
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
kill "$wm" 2>/dev/null || true
exit $status
