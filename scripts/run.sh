#!/usr/bin/env bash
# Starts the app from a build folder.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
exec "$build/app/brivane" "${@:2}"
