#!/usr/bin/env bash
# Packages the VS Code extension as a .vsix with @vscode/vsce.
#   bash editors/vscode/package.sh [OUTPUT_FOLDER]     (default: build/vscode)
# Needs npm; vsce is installed once into OUTPUT_FOLDER/tools and kept there.
# Exit status: 0 packaged, 1 no npm, 3 vsce could not be installed (no registry), other: the
# package failed (vsce says why).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../build/vscode}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

if ! command -v npm > /dev/null; then
  echo "package.sh: npm is not installed; the extension folder $here can be used as it is" >&2
  exit 1
fi
tools="$out/tools"
vsce="$tools/node_modules/.bin/vsce"
if [ ! -x "$vsce" ]; then
  if ! npm install --prefix "$tools" --no-audit --no-fund --loglevel=error @vscode/vsce@3 > /dev/null; then
    echo "package.sh: npm could not install @vscode/vsce" >&2
    exit 3
  fi
fi

version="$(node -p "require('$here/package.json').version")"
cd "$here"
"$vsce" package --no-dependencies --allow-missing-repository --skip-license \
  --out "$out/tevrin-debug-$version.vsix"
