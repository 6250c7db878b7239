#!/usr/bin/env bash
# Runs the main tree's tests (tools/run-tests.sh --quick) several times in a row while stress-ng
# keeps the machine loaded to twice its cores, as on a machine that builds other software meanwhile;
# prints each run's result and the load average seen during it.
#
# run-tests-under-load.sh [--runs N] [--load WORKERS] [ctest arguments]
#   --runs N        how many runs (5 unless given)
#   --load WORKERS  stress-ng's CPU workers (twice the cores unless given)
#   ctest arguments select tests as for run-tests.sh --quick, e.g. -R 'EditorShell'.
# Logs: <build>/load-runs/run-<n>.log. Exits non-zero when any run failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RWGL_BUILD_DIR:-$root/build}"
jobs="${RWGL_JOBS:-$(nproc)}"
runs=5
workers=$((2 * $(nproc)))

while (($# > 0)); do
    case "$1" in
        --runs)
            runs="$2"
            shift 2
            ;;
        --load)
            workers="$2"
            shift 2
            ;;
        *) break ;;
    esac
done

if ! command -v stress-ng > /dev/null; then
    if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends stress-ng
fi

# Built before the load starts, so the runs time the tests, not the compiler.
"$root/tools/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DRWGL_BUILD_TESTS=ON -DRWGL_BUILD_BENCH=ON > /dev/null
cmake --build "$build" --parallel "$jobs"

logs="$build/load-runs"
mkdir -p "$logs"
samples="$logs/loadavg.samples"

stress=""
sampler=""
cleanup() {
    [[ -z "$sampler" ]] || kill "$sampler" 2> /dev/null || true
    if [[ -n "$stress" ]]; then
        kill -TERM "$stress" 2> /dev/null || true
        wait "$stress" 2> /dev/null || true
    fi
}
trap cleanup EXIT

stress-ng --cpu "$workers" --timeout 0 --quiet &
stress=$!
# The one-minute load average every two seconds, for each run's figures.
(while true; do
    echo "$(date +%s) $(cut -d' ' -f1 /proc/loadavg)"
    sleep 2
done) > "$samples" &
sampler=$!

# The one-minute average lags: the runs start once it has nearly reached the workers' count (or
# after two minutes).
echo "stress-ng: $workers CPU workers on $(nproc) cores; waiting for the load average to rise"
for ((waited = 0; waited < 120; waited += 2)); do
    awk -v w="$workers" '{ exit !($1 >= 0.8 * w) }' /proc/loadavg && break
    sleep 2
done

failed=0
for ((run = 1; run <= runs; ++run)); do
    log="$logs/run-$run.log"
    started=$(date +%s)
    status=passed
    RWGL_BUILD_DIR="$build" "$root/tools/run-tests.sh" --quick "$@" > "$log" 2>&1 || status=FAILED
    ended=$(date +%s)
    figures=$(awk -v from="$started" -v to="$ended" '$1 >= from && $1 <= to {
            n++; sum += $2; if (n == 1 || $2 < min) min = $2; if ($2 > max) max = $2 }
        END { if (n) printf "mean %.1f, min %.1f, max %.1f", sum / n, min, max; else print "not sampled" }' "$samples")
    echo "run $run/$runs: $status in $((ended - started)) s, load average $figures (log: $log)"

    if [[ $status == FAILED ]]; then
        failed=$((failed + 1))
        if grep -q 'The following tests FAILED' "$log"; then
            sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/    /'
        else
            tail -n 5 "$log" | sed 's/^/    /'
        fi
    fi
done

echo "$runs runs, $failed failed, under $workers stress-ng CPU workers on $(nproc) cores"
((failed == 0))
