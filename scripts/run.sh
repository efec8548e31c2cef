#!/usr/bin/env bash
# Starts the stand-in web service in the background on the port of the "webHost" setting, then the
# app from a build folder; the stand-in stops when the app ends.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
host=$(sed -n 's/.*"webHost"[[:space:]]*:[[:space:]]*"\([^"]*\)".*/\1/p' resources/settings.json)
port=${host##*:}
[[ "$port" =~ ^[0-9]+$ ]] || port=8080
"$build/tools/stand-in/brv-stand-in" --port="$port" &
stand_in=$!
trap 'kill "$stand_in" 2>/dev/null || true; wait "$stand_in" 2>/dev/null || true' EXIT
"$build/app/brivane" "${@:2}"
