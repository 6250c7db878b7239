#!/usr/bin/env bash
# Fresh machine to installed plug-in: packages, a Release build, and the bundle in ~/.vst3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RWGL_BUILD_DIR:-$root/build}"

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRWGL_BUILD_TESTS=OFF -DRWGL_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)" --target RWGlide04_VST3

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/RW-GLIDE04.vst3"
cp -R "$build/RWGlide04_artefacts/Release/VST3/RW-GLIDE04.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/RW-GLIDE04.vst3"
