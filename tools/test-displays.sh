#!/usr/bin/env bash
# test-displays.sh start <count>: starts <count> Xvfb servers for the display tests and prints a
# folder holding their ctest resource file (resources.json: one "displays" slot per server, named by
# its display number; run-tests.sh hands it to ctest) and each one's display number (number.<n>).
# test-displays.sh stop <folder>: stops those servers and removes the folder.
set -euo pipefail

case "${1:-}" in
    start)
        count="$2"
        folder="$(mktemp -d)"
        numbers=()
        for ((index = 0; index < count; ++index)); do
            # Xvfb takes the first free display number itself and writes it once it accepts
            # clients; these are the arguments xvfb-run gives it.
            Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$folder/number.$index" > /dev/null 2> "$folder/log.$index" < /dev/null &
            echo $! >> "$folder/pids"
        done
        for ((index = 0; index < count; ++index)); do
            for ((wait = 0; wait < 600; ++wait)); do
                [[ ! -s "$folder/number.$index" ]] || break
                sleep 0.1
            done
            number="$(cat "$folder/number.$index")"
            if [[ -z "$number" ]]; then
                cat "$folder/log.$index" >&2
                "$0" stop "$folder"
                echo "test-displays: an Xvfb server did not start" >&2
                exit 1
            fi
            numbers+=("{\"id\": \"$number\", \"slots\": 1}")
        done
        (
            IFS=,
            echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [${numbers[*]}]}]}"
        ) > "$folder/resources.json"
        echo "$folder"
        ;;
    stop)
        folder="$2"
        if [[ -f "$folder/pids" ]]; then
            while read -r pid; do
                kill "$pid" 2> /dev/null || true
            done < "$folder/pids"
        fi
        rm -rf "$folder"
        ;;
    *)
        echo "usage: $0 start <count> | stop <folder>" >&2
        exit 2
        ;;
esac
