#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (make fuzz) for a while: first over its seeds in tests/fuzz/corpus/
# and what earlier runs kept in BUILD/fuzz-corpus/, then on inputs of its own making.
# Usage: scripts/fuzz.sh BUILD SECONDS [PARALLEL]
# Prints the executions of each target; an input that makes a target fail is kept in BUILD/fuzz-findings/
# and the run ends with status 1.
set -euo pipefail
build=${1:?usage: scripts/fuzz.sh BUILD SECONDS [PARALLEL]}
seconds=${2:?usage: scripts/fuzz.sh BUILD SECONDS [PARALLEL]}
parallel=${3:-1}
[[ "$seconds" =~ ^[0-9]+$ && "$parallel" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: SECONDS and PARALLEL are numbers" >&2; exit 2; }
cd "$(dirname "$0")/.."
build=$(realpath "$build")
source=$PWD
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings" "$build/fuzz-logs"
export LSAN_OPTIONS="suppressions=$source/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export BRV_SOURCE_DIR=$source

# Runs one target; prints its line of the summary.
fuzzOne() {
    local program=$1
    local name
    name=$(basename "$program" _fuzz)
    local log="$build/fuzz-logs/$name.log"
    mkdir -p "$build/fuzz-corpus/$name"
    local status=0
    "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -malloc_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$name-" \
        "$build/fuzz-corpus/$name" "$source/tests/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [[ $status -eq 0 ]]; then
        printf '%-22s %12s executions in %s s: passed\n' "$name" "${runs:-?}" "$seconds"
    else
        printf '%-22s %12s executions: FAILED (status %s); see %s\n' "$name" "${runs:-?}" "$status" "$log"
        grep -m 3 -E 'ERROR|SUMMARY|Test unit written' "$log" | sed 's/^/    /'
    fi
    return "$status"
}
export -f fuzzOne
export build seconds source

programs=("$build"/tests/fuzz/*_fuzz)
[[ -x "${programs[0]}" ]] || { echo "fuzz.sh: no fuzz programs in $build/tests/fuzz (make fuzz builds them)" >&2; exit 2; }
echo "fuzz.sh: ${#programs[@]} targets, $seconds s each, $parallel at a time"
failures=0
printf '%s\n' "${programs[@]}" | xargs -P "$parallel" -I{} bash -c 'fuzzOne "$@"' _ {} || failures=1
if [[ $failures -ne 0 ]]; then
    echo "fuzz.sh: a target failed; its input is in $build/fuzz-findings/"
    exit 1
fi
echo "fuzz.sh: ${#programs[@]} passed, 0 failed"
