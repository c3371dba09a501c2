#!/usr/bin/env bash
# Configures a build tree the one way run.sh and test.sh both build it, so that running
# one after the other builds each file once.
#   scripts/configure.sh BUILD_DIR [extra cmake arguments...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
cmake -S "$here" -B "$build" -DTEVRIN_WERROR=ON -DTEVRIN_TESTS=ON "$@"
