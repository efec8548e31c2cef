#!/usr/bin/env bash
# Starts the stand-in web service in the background on the port of the "webHost" setting, then the
# app from a build folder; the stand-in stops when the app ends. Without a display (or with --headless or
# BRV_HEADLESS=true) and no script of its own, the app takes the tour of scripts/tour.script in a fresh data
# folder (removed at the end, so that the tour always sees a first launch) and writes its screenshots into
# BUILD/screenshots/tour.
set -euo pipefail
build=${1:-build}
shift || true
cd "$(dirname "$0")/.."
host=$(sed -n 's/.*"webHost"[[:space:]]*:[[:space:]]*"\([^"]*\)".*/\1/p' resources/settings.json)
port=${host##*:}
[[ "$port" =~ ^[0-9]+$ ]] || port=8080

# The stand-in plays the social networks over HTTPS with an authority made for this run; the app trusts
# that authority (beside the system's) through the file it writes.
run_folder=$(mktemp -d "${TMPDIR:-/tmp}/brivane-run.XXXXXX")
authority="$run_folder/stand-in-ca.pem"
"$build/tools/stand-in/brv-stand-in" --port="$port" --ca-file="$authority" &
stand_in=$!
tour_folder=
cleanUp() {
    kill "$stand_in" 2>/dev/null || true
    wait "$stand_in" 2>/dev/null || true
    rm -rf "$run_folder"
    [[ -z "$tour_folder" ]] || rm -rf "$tour_folder"
}
trap cleanUp EXIT

# The app asks for its token at launch: wait until the stand-in listens.
for _ in $(seq 50); do
    kill -0 "$stand_in" 2>/dev/null || { echo "run.sh: the stand-in web service did not start" >&2; exit 1; }
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done

# The image picker's photo library holds the demo photos.
args=(--trusted-ca-file="$authority" --photo-library-dir="$PWD/resources/demo/photos" "$@")
headless=false
[[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && headless=true
[[ "${BRV_HEADLESS:-}" == true || " ${args[*]} " == *" --headless "* || " ${args[*]} " == *" --headless=true "* ]] &&
    headless=true
if $headless && [[ " ${args[*]} " != *" --script="* ]]; then
    shots="$(realpath -m "$build")/screenshots/tour"
    rm -rf "$shots"
    tour_folder=$(mktemp -d "${TMPDIR:-/tmp}/brivane-tour.XXXXXX")
    args+=(--headless --script="$PWD/scripts/tour.script" --screenshot-folder="$shots"
        --data-dir="$tour_folder/data" --cache-dir="$tour_folder/cache")
    echo "run.sh: no display; taking the tour of scripts/tour.script headless"
fi

status=0
"$build/app/brivane" "${args[@]}" || status=$?
if [[ -n "${shots:-}" ]]; then
    if [[ -n "$(ls -A "$shots" 2>/dev/null)" ]]; then
        echo "run.sh: the tour's screenshots are in $shots:"
        ls "$shots" | sed 's/^/  /'
    else
        echo "run.sh: the tour wrote no screenshots (see the app's log above)"
    fi
fi
exit "$status"
