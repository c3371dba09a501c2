#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and tries the installed programs: the
# layout, --version of each, and the installed tevrin-run on the installed demo.
#   scripts/check-install.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/tevrin-install.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "check-install: $*" >&2; exit 1; }
for f in lib/tevrin/tevrin lib/tevrin/tevrin-run lib/tevrin/tevrin-dap lib/tevrin/zqasm \
         lib/tevrin/Lumsel.dll lib/tevrin/ZqKey.dll lib/tevrin/QV5820.dll lib/tevrin/Aurix30.dll \
         lib/tevrin/ZqData.dll share/applications/tevrin.desktop \
         share/icons/hicolor/scalable/apps/tevrin.svg share/mime/packages/tevrin.xml \
         share/man/man1/tevrin.1 share/man/man1/tevrin-run.1 share/man/man1/zqasm.1 \
         share/tevrin/demo/demo.prj; do
  [ -e "$prefix/$f" ] || fail "$f is missing"
done
for p in tevrin tevrin-run tevrin-dap zqasm; do
  [ -L "$prefix/bin/$p" ] || fail "bin/$p is not a link"
  version="$("$prefix/bin/$p" --version)" || fail "$p --version failed"
  case "$version" in "$p "*1.11*) ;; *) fail "$p --version said: $version" ;; esac
done

# The installed runner binds the installed plug-ins (its own folder), not the build's.
state="$(cd "$prefix" && env -u TEVRIN_PROGRAM_FOLDER "$prefix/bin/tevrin-run" --cycles 200000 --state \
           "$prefix/share/tevrin/demo/demo.prj")" || fail "the installed tevrin-run failed on the demo"
case "$state" in *'"stop": "cycles"'*) ;; *) fail "unexpected state: $state" ;; esac
echo "check-install: the installed tree works ($prefix)"
