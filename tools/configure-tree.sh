#!/usr/bin/env bash
# configure-tree.sh <build folder> <cmake arguments>...: configures one build tree of the project.
# A new tree uses Ninja, which compiles a target's sources while the libraries it links are still
# being built; a tree made before keeps the generator it was made with.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tree="$1"
shift

generator=()
if [[ ! -f "$tree/CMakeCache.txt" ]] && command -v ninja > /dev/null; then
    generator=(-G Ninja)
fi
cmake -S "$root" -B "$tree" "${generator[@]}" "$@"
