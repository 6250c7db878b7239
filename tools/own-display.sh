#!/usr/bin/env bash
# Launcher of every test program (its CROSSCOMPILING_EMULATOR, which ctest puts before the program).
# A test that puts windows on the display (RWGL_DISPLAY_TEST=1 among its properties) runs on an X
# server no other test uses meanwhile, so its windows are the only ones there and no other test moves
# its focus, pointer or stacking: the server of the "displays" slot ctest gave it (see
# tools/test-displays.sh), or else an Xvfb server of its own for this run. Any other command, and the
# test listing at build time, runs unchanged.
set -uo pipefail

if [[ "${RWGL_DISPLAY_TEST:-}" != 1 ]]; then
    exec "$@"
fi
unset RWGL_DISPLAY_TEST

if [[ "${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}" =~ ^id:([0-9]+), ]]; then
    DISPLAY=":${BASH_REMATCH[1]}" exec "$@"
fi

servers="$(dirname "$0")/test-displays.sh"
folder="$("$servers" start 1)" || exit 1
trap '"$servers" stop "$folder"' EXIT
DISPLAY=":$(cat "$folder/number.0")" "$@"
