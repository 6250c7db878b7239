#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test (editor tests need a display: Xvfb).
#
# The main tree is built and its tests run first, so its failures come first. The sanitizer trees
# build meanwhile in the background at the lowest priority, taking only cores the main tree leaves
# idle, and their checks run after the main tree's tests.
#
# run-tests.sh --quick [ctest arguments]: only builds the main tree and runs its tests (those the
# arguments select, e.g. -R Editor), without installing packages, the benchmark or the sanitizer
# checks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RWGL_BUILD_DIR:-$root/build}"
jobs="${RWGL_JOBS:-$(nproc)}"

quick=0
if [[ "${1:-}" == --quick ]]; then
    quick=1
    shift
elif (($# > 0)); then
    echo "usage: $0 [--quick [ctest arguments]]" >&2
    exit 2
fi

((quick)) || "$root/tools/install-deps.sh"
# Formatting first: it takes a second and needs no build.
"$root/tools/check-format.sh"
"$root/tools/check-include-layers.py"
"$root/tools/check-colour-literals.py"
"$root/tools/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DRWGL_BUILD_TESTS=ON -DRWGL_BUILD_BENCH=ON

sanitizer_builds=""
sanitizer_log="$build/sanitizer-builds.log"
cleanup() {
    if [[ -n "$sanitizer_builds" ]]; then
        # The build runs in a process group of its own (its id is the group's).
        kill -TERM -- "-$sanitizer_builds" 2> /dev/null || true
        wait "$sanitizer_builds" 2> /dev/null || true
    fi
    [[ -z "${displays:-}" ]] || "$root/tools/test-displays.sh" stop "$displays"
}
trap cleanup EXIT

if ((!quick)); then
    echo "building the sanitizer trees in the background (log: $sanitizer_log)"
    set -m
    nice -n 19 "$root/tools/run-robustness.sh" build < /dev/null > "$sanitizer_log" 2>&1 &
    sanitizer_builds=$!
    set +m
fi

cmake --build "$build" --parallel "$jobs"

# Tests that put windows on the display run side by side, one at a time on each of these Xvfb
# servers (tools/own-display.sh gives each test its server).
displays="$("$root/tools/test-displays.sh" start "$jobs")"
xvfb-run -a ctest --test-dir "$build" --output-on-failure --parallel "$jobs" \
    --resource-spec-file "$displays/resources.json" "$@"
"$root/tools/test-displays.sh" stop "$displays"
displays=""
# Pictures of the widgets and the analyser for looking at (not tests), kept current in the build tree.
xvfb-run -a "$build/tools/render/rwgl_renders" "$build/renders" > /dev/null

if ((quick)); then
    echo "Main tree's tests passed (quick run: no benchmark or sanitizer checks)."
    exit 0
fi

# The benchmark is not a test; a short run proves that it still works.
"$build/bench/rwgl_bench" --benchmark_min_time=0.01 > /dev/null

# ThreadSanitizer and the fuzzers, each in a build of its own. Nothing else runs now, so what is left
# of their builds gets its normal priority back (where the user may raise it).
renice -n 0 -g "$sanitizer_builds" > /dev/null 2>&1 || true
echo "waiting for the sanitizer trees"
builds_status=0
wait "$sanitizer_builds" || builds_status=$?
sanitizer_builds=""
if ((builds_status != 0)); then
    tail -n 80 "$sanitizer_log"
    echo "a sanitizer tree did not build (full log: $sanitizer_log)" >&2
    exit 1
fi
"$root/tools/run-robustness.sh" check
echo "All tests passed."
