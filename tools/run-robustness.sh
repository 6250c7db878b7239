#!/usr/bin/env bash
# Sanitizer checks: a ThreadSanitizer run of the state operations against a running audio
# thread, and each libFuzzer target (AddressSanitizer + UndefinedBehaviorSanitizer) for a
# bounded time. Any report fails the run.
#
# run-robustness.sh [build|check]: "build" only builds the two sanitizer trees, "check" only runs
# the checks in trees built before; without an argument it does both.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${RWGL_JOBS:-$(nproc)}"
fuzz_seconds="${RWGL_FUZZ_SECONDS:-60}"
tsan_build="${RWGL_TSAN_BUILD_DIR:-$root/build-tsan}"
fuzz_build="${RWGL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
fuzz_targets=(fuzz_parameter_text:text fuzz_host_state:state fuzz_preset_file:preset)

case "${1:-all}" in
    build | check | all) phase="${1:-all}" ;;
    *)
        echo "usage: $0 [build|check]" >&2
        exit 2
        ;;
esac

build_tsan() {
    "$root/tools/configure-tree.sh" "$tsan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRWGL_SANITIZE=thread > /dev/null &&
        cmake --build "$tsan_build" --parallel "$jobs" --target rwgl_tsan_tests
}

build_fuzz() {
    "$root/tools/configure-tree.sh" "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRWGL_SANITIZE=fuzz \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null &&
        cmake --build "$fuzz_build" --parallel "$jobs" --target "${fuzz_targets[@]%%:*}" rwgl_fuzz_seeds \
            RWGlide04_VST3 rwgl_hostile_host_tests rwgl_editor_lifetime_host_tests
}

# Each tree builds only what its checks run. The two build side by side: each one's slow stretches
# (the artwork, JUCE's largest module, the links) leave cores to the other.
build_trees() {
    local tsan_log="$tsan_build/build.log" fuzz_log="$fuzz_build/build.log" tsan_pid status=0
    mkdir -p "$tsan_build" "$fuzz_build"
    echo "building $tsan_build and $fuzz_build (logs: $tsan_log, $fuzz_log)"
    build_tsan > "$tsan_log" 2>&1 &
    tsan_pid=$!
    if ! build_fuzz > "$fuzz_log" 2>&1; then
        tail -n 60 "$fuzz_log"
        echo "$fuzz_build did not build (log: $fuzz_log)" >&2
        status=1
    fi
    if ! wait "$tsan_pid"; then
        tail -n 60 "$tsan_log"
        echo "$tsan_build did not build (log: $tsan_log)" >&2
        status=1
    fi
    return "$status"
}

# fuzz <target>:<seed folder>: one libFuzzer target for the set time, its log in $work/<target>/log.
fuzz() {
    local name="${1%%:*}"
    local seeds="$work/seeds/${1##*:}"
    # The XML fuzzers get the markup the checks look for, so short runs reach it.
    local dict=()
    [[ "$name" == fuzz_parameter_text ]] || dict=(-dict="$root/tests/robustness/xml.dict")
    mkdir -p "$work/$name/corpus" "$work/$name/home"
    HOME="$work/$name/home" ASAN_OPTIONS="detect_leaks=0" \
        "$fuzz_build/tests/robustness/$name" -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=4096 \
        "${dict[@]}" -artifact_prefix="$work/$name/" "$work/$name/corpus" "$seeds" > "$work/$name/log" 2>&1
}

run_checks() {
    TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1" "$tsan_build/tests/robustness/rwgl_tsan_tests"

    # The bare host's table of hostile states, process calls and parameter values over the sanitized
    # bundle.
    ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1" \
        "$fuzz_build/tests/robustness/rwgl_hostile_host_tests"

    # The same bundle's editor while the host ends the instance in every order, on a display.
    ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1" \
        xvfb-run -a "$fuzz_build/tests/robustness/rwgl_editor_lifetime_host_tests"

    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT

    # Text seeds are stored; state and preset seeds are written by the current code.
    mkdir -p "$work/seeds-home"
    HOME="$work/seeds-home" ASAN_OPTIONS="detect_leaks=0" "$fuzz_build/tests/robustness/rwgl_fuzz_seeds" "$work/seeds/state" "$work/seeds/preset"
    cp -R "$root/tests/robustness/corpus/text" "$work/seeds/text"

    # Each fuzzer is one process on one core: with a core for each they run side by side, each for
    # its full time; with fewer cores one after the other, so none gets less of a core.
    local pids=() failed=() target index
    for target in "${fuzz_targets[@]}"; do
        echo "fuzzing ${target%%:*} for ${fuzz_seconds}s"
        if ((jobs > ${#fuzz_targets[@]})); then
            fuzz "$target" &
            pids+=($!)
        elif ! fuzz "$target"; then
            failed+=("${target%%:*}")
        fi
    done
    for index in "${!pids[@]}"; do
        wait "${pids[$index]}" || failed+=("${fuzz_targets[$index]%%:*}")
    done
    for target in "${fuzz_targets[@]%%:*}"; do
        if [[ " ${failed[*]} " == *" $target "* ]]; then
            tail -n 60 "$work/$target/log"
            echo "$target found a fault" >&2
        else
            echo "$target:"
            tail -n 2 "$work/$target/log"
        fi
    done
    if ((${#failed[@]} > 0)); then
        exit 1
    fi
    echo "Sanitizer checks passed."
}

[[ "$phase" == check ]] || build_trees
[[ "$phase" == build ]] || run_checks
