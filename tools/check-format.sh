#!/usr/bin/env bash
# Fails when a C++ source differs from what .clang-format makes of it; with --fix, formats them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t sources < <(git ls-files '*.h' '*.cpp')

# Given no files, clang-format would wait for a source on its input.
if [[ ${#sources[@]} -eq 0 ]]; then
    echo "no C++ sources found: run this in a git checkout" >&2
    exit 1
fi

if [[ "${1:-}" == "--fix" ]]; then
    clang-format -i "${sources[@]}"
    exit 0
fi

log="$(mktemp)"
trap 'rm -f "$log"' EXIT

if ! clang-format --dry-run --Werror "${sources[@]}" 2> "$log"; then
    grep -m 20 'error:' "$log" || true
    echo "sources differ from .clang-format: run tools/check-format.sh --fix" >&2
    exit 1
fi
echo "Formatting matches .clang-format."
