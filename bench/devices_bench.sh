#!/usr/bin/env bash
# How fast the demo runs with the real device plug-ins bound (the LCD, keyboard, display
# controller and sound devices scan, refresh and synthesise at every step), as tevrin-run
# and the debugger run it. tevrin-bench measures the simulation alone, with the null
# devices; the difference between the two is what the plug-ins cost.
#
#   bench/devices_bench.sh [BUILD_DIR] [CYCLES]     (defaults: build, 100000000)
set -euo pipefail
build="${1:-build}"
cycles="${2:-100000000}"
run="$build/bin/tevrin-run"
project="$build/demo/demo.prj"
for mode in debug free; do
    flag=""
    [ "$mode" = free ] && flag="--free"
    ms=$("$run" "$project" --cycles "$cycles" $flag --state 2>/dev/null | sed -n 's/.*"wall_ms": \([0-9]*\).*/\1/p')
    awk -v m="$mode" -v c="$cycles" -v ms="$ms" 'BEGIN {
        s = ms / 1000.0; if (s <= 0) s = 0.001
        printf "devices_%s_cycles_per_sec %.4g\n", m, c / s
        printf "devices_%s_x_realtime_8mhz %.2f\n", m, c / s / 8e6
    }'
done
