#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test (editor tests need a display: Xvfb).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RWGL_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/tools/install-deps.sh"
# Formatting first: it takes a second and needs no build.
"$root/tools/check-format.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRWGL_BUILD_TESTS=ON -DRWGL_BUILD_BENCH=ON
cmake --build "$build" --parallel "$jobs"

# Tests that put windows on the display run side by side, one at a time on each of these Xvfb
# servers (tools/own-display.sh gives each test its server).
displays="$("$root/tools/test-displays.sh" start "$jobs")"
trap '"$root/tools/test-displays.sh" stop "$displays"' EXIT
xvfb-run -a ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --resource-spec-file "$displays/resources.json"

# The benchmark is not a test; a short run proves that it still works.
"$build/bench/rwgl_bench" --benchmark_min_time=0.01 > /dev/null
# ThreadSanitizer and the fuzzers, each in a build of its own.
"$root/tools/run-robustness.sh"
echo "All tests passed."
