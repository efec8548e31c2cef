#!/usr/bin/env bash
# Starts the stand-in web service in the background on the port of the "webHost" setting (BRV_WEB_HOST or
# resources/settings.json), or on free ports when another program holds one of its ports, then the app from
# a build folder, pointed at the stand-in; the stand-in stops when the app ends. Without a display (or with
# --headless or BRV_HEADLESS=true) and no script of its own, the app takes the tour of scripts/tour.script in
# a fresh data folder (removed at the end, so that the tour always sees a first launch) and writes its
# screenshots into BUILD/screenshots/tour.
set -euo pipefail
build=${1:-build}
shift || true
cd "$(dirname "$0")/.."
host=${BRV_WEB_HOST:-$(sed -n 's/.*"webHost"[[:space:]]*:[[:space:]]*"\([^"]*\)".*/\1/p' resources/settings.json)}
port=${host##*:}
[[ "$port" =~ ^[0-9]+$ ]] || port=8080

# The stand-in plays the social networks over HTTPS with an authority made for this run; the app trusts
# that authority (beside the system's) through the file it writes.
run_folder=$(mktemp -d "${TMPDIR:-/tmp}/brivane-run.XXXXXX")
authority="$run_folder/stand-in-ca.pem"
stand_in_output="$run_folder/stand-in.out"
stand_in=
tour_folder=
cleanUp() {
    [[ -z "$stand_in" ]] || kill "$stand_in" 2>/dev/null || true
    [[ -z "$stand_in" ]] || wait "$stand_in" 2>/dev/null || true
    rm -rf "$run_folder"
    [[ -z "$tour_folder" ]] || rm -rf "$tour_folder"
}
trap cleanUp EXIT

# Starts the stand-in with the flags and waits until it listens: sets `listening` to its port and
# `social` to the port of its social networks, or leaves `listening` empty when it ended without listening.
listening=
social=
startStandIn() {
    : >"$stand_in_output"
    "$build/tools/stand-in/brv-stand-in" --ca-file="$authority" "$@" >"$stand_in_output" &
    stand_in=$!
    for _ in $(seq 100); do
        listening=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\).*|\1|p' "$stand_in_output")
        social=$(sed -n 's|.*social networks on https://127.0.0.1:\([0-9]*\).*|\1|p' "$stand_in_output" | head -1)
        [[ -z "$listening" ]] || return 0
        kill -0 "$stand_in" 2>/dev/null || break
        sleep 0.1
    done
    kill "$stand_in" 2>/dev/null || true
    wait "$stand_in" 2>/dev/null || true
    stand_in=
}

social_hosts=(sina-weibo-api-host sina-weibo-upload-host tencent-weibo-open-host renren-api-host)
# The image picker's photo library holds the demo photos.
args=(--trusted-ca-file="$authority" --photo-library-dir="$PWD/resources/demo/photos")
startStandIn --port="$port"
if [[ -z "$listening" ]]; then
    # Another program holds a port of the settings: free ports for everything, and the app goes there.
    echo "run.sh: the ports of the settings are busy (see above); the stand-in takes free ports instead" >&2
    startStandIn --port=0
    [[ -z "$social" ]] || for name in "${social_hosts[@]}"; do args+=(--"$name"=127.0.0.1:"$social"); done
fi
[[ -n "$listening" ]] || { echo "run.sh: the stand-in web service did not start" >&2; exit 1; }
echo "run.sh: the stand-in web service listens on http://127.0.0.1:$listening; the app talks to it"
args+=(--web-host="127.0.0.1:$listening" --map-tile-url="http://127.0.0.1:$listening/tiles/{z}/{x}/{y}.png"
    --geocoder-url="http://127.0.0.1:$listening/geocoding" "$@")

headless=false
[[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && headless=true
[[ "${BRV_HEADLESS:-}" == true || " ${args[*]} " == *" --headless "* || " ${args[*]} " == *" --headless=true "* ]] &&
    headless=true
if $headless && [[ " ${args[*]} " != *" --script="* && " ${args[*]} " != *" --script "* ]]; then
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
