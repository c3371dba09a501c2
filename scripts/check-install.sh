#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and tries the installed programs: the
# layout, --version of each, and the installed tevrin-run on the installed demo. With
# --package it also makes the Debian package of the same tree (cpack -G DEB, about a
# minute) and checks what it holds.
#   scripts/check-install.sh [BUILD_DIR] [--package]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
package=0
args=()
for a in "$@"; do
  if [ "$a" = "--package" ]; then package=1; else args+=("$a"); fi
done
build="$(cd "${args[0]:-$here/build}" && pwd)"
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

# The Debian package: the same tree under /usr, the links in bin pointing into lib/tevrin.
[ "$package" = 1 ] || exit 0
command -v cpack > /dev/null && command -v dpkg-deb > /dev/null || { echo "check-install: no cpack or dpkg-deb, package not checked"; exit 0; }
(cd "$prefix" && cpack -G DEB -B "$prefix/deb" --config "$build/CPackConfig.cmake" > "$prefix/cpack.log" 2>&1) ||
  { cat "$prefix/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb="$(ls "$prefix"/deb/tevrin_*.deb 2>/dev/null | head -1)"
[ -n "$deb" ] || fail "cpack made no package"
contents="$(dpkg-deb -c "$deb")"
for f in lib/tevrin/tevrin lib/tevrin/tevrin-run lib/tevrin/tevrin-dap lib/tevrin/zqasm \
         lib/tevrin/Lumsel.dll lib/tevrin/ZqKey.dll lib/tevrin/QV5820.dll lib/tevrin/Aurix30.dll \
         lib/tevrin/ZqData.dll share/applications/tevrin.desktop share/mime/packages/tevrin.xml \
         share/icons/hicolor/scalable/apps/tevrin.svg share/man/man1/tevrin.1 share/man/man1/tevrin-run.1 \
         share/man/man1/tevrin-dap.1 share/man/man1/zqasm.1 share/tevrin/demo/demo.prj; do
  grep -q " \./usr/$f\( \|$\)" <<< "$contents" || fail "the package lacks /usr/$f"
done
for p in tevrin tevrin-run tevrin-dap zqasm; do
  grep -q " \./usr/bin/$p -> \.\./lib/tevrin/$p$" <<< "$contents" || fail "the package lacks the link /usr/bin/$p"
done
echo "check-install: the package holds the tree ($(basename "$deb"))"
