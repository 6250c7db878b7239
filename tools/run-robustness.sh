#!/usr/bin/env bash
# Sanitizer checks: a ThreadSanitizer run of the state operations against a running audio
# thread, and each libFuzzer target (AddressSanitizer + UndefinedBehaviorSanitizer) for a
# bounded time. Any report fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${RWGL_FUZZ_SECONDS:-60}"

tsan_build="${RWGL_TSAN_BUILD_DIR:-$root/build-tsan}"
cmake -S "$root" -B "$tsan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRWGL_SANITIZE=thread > /dev/null
cmake --build "$tsan_build" --parallel "$jobs" --target rwgl_tsan_tests
TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1" "$tsan_build/tests/robustness/rwgl_tsan_tests"

fuzz_build="${RWGL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
cmake -S "$root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRWGL_SANITIZE=fuzz \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build "$fuzz_build" --parallel "$jobs" --target fuzz_parameter_text fuzz_host_state fuzz_preset_file rwgl_fuzz_seeds \
      RWGlide04_VST3 rwgl_hostile_host_tests

# The bare host's table of hostile states, process calls and parameter values over the sanitized
# bundle.
ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1" \
    "$fuzz_build/tests/robustness/rwgl_hostile_host_tests"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Text seeds are stored; state and preset seeds are written by the current code.
mkdir -p "$work/seeds-home"
HOME="$work/seeds-home" ASAN_OPTIONS="detect_leaks=0" "$fuzz_build/tests/robustness/rwgl_fuzz_seeds" "$work/seeds/state" "$work/seeds/preset"
cp -R "$root/tests/robustness/corpus/text" "$work/seeds/text"

for target in fuzz_parameter_text:text fuzz_host_state:state fuzz_preset_file:preset; do
    name="${target%%:*}"
    seeds="$work/seeds/${target##*:}"
    # The XML fuzzers get the markup the checks look for, so short runs reach it.
    dict=()
    [[ "$name" == fuzz_parameter_text ]] || dict=(-dict="$root/tests/robustness/xml.dict")
    mkdir -p "$work/$name/corpus" "$work/$name/home"
    echo "fuzzing $name for ${fuzz_seconds}s"
    if ! HOME="$work/$name/home" ASAN_OPTIONS="detect_leaks=0" \
         "$fuzz_build/tests/robustness/$name" -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=4096 \
         "${dict[@]}" -artifact_prefix="$work/$name/" "$work/$name/corpus" "$seeds" > "$work/$name/log" 2>&1; then
        tail -n 60 "$work/$name/log"
        echo "$name found a fault" >&2
        exit 1
    fi
    tail -n 2 "$work/$name/log"
done
echo "Sanitizer checks passed."
