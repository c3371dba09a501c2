#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while.
#   scripts/fuzz.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-fuzz}"
seconds="${2:-20}"

bash "$here/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DTEVRIN_FUZZ=ON -DTEVRIN_TESTS=OFF \
  -DTEVRIN_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target fuzzers -j"$(nproc)"

shopt -s nullglob
targets=("$build"/fuzz/*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi
failed=0
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name="$(basename "$t")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  if ! ( cd "$build" && "$t" -max_total_time="$seconds" -max_len=200000 -rss_limit_mb=4096 \
           -print_final_stats=0 "$corpus" > "$build/$name.log" 2>&1 ); then
    echo "fuzz: $name FAILED"; tail -n 60 "$build/$name.log"; failed=1
  fi
done
exit $failed
