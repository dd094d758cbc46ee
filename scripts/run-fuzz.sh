#!/usr/bin/env bash
# Usage: scripts/run-fuzz.sh BUILD_DIR [SECONDS]
# Runs every fuzz target of the sanitizer tree (BUILD_DIR/sanitize) for SECONDS each (default 300),
# one after the other, from its seeds in the repository and what earlier runs found
# (BUILD_DIR/sanitize/fuzz/NAME/corpus, where new inputs go). Prints one line per target with the
# executions it made, and exits non-zero when a target found an input that breaks a property; that
# input is kept in BUILD_DIR/sanitize/fuzz/NAME/artifacts/ and the log beside it. Each log begins with
# the random seed; KOR_SEED in the environment sets it.
set -uo pipefail
build=$(realpath "$1")
seconds=${2:-300}
root=$(realpath "$(dirname "$0")/..")
tree="$build/sanitize"

mapfile -t targets < <(find "$tree" -name '*_fuzz' -type f -perm -u+x -printf '%f %p\n' | sort)
[ "${#targets[@]}" -gt 0 ] || { echo "run-fuzz: no fuzz targets in $tree" >&2; exit 1; }

echo "Fuzzing ${#targets[@]} targets for $seconds s each on $(nproc) cores ($(uname -m))"
failed=0
for entry in "${targets[@]}"; do
    name=${entry%% *}
    program=${entry#* }
    seeds=$(find "$root" -path "$build" -prune -o -type d -path "*/corpus/$name" -print | head -n1)
    work="$tree/fuzz/$name"
    mkdir -p "$work/corpus" "$work/artifacts"
    log="$work/fuzz.log"
    UBSAN_OPTIONS=print_stacktrace=1 "$program" ${KOR_SEED:+-seed="$KOR_SEED"} -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds" >"$log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
    units=$(find "$work/corpus" -type f | wc -l)
    if [ "$status" -eq 0 ]; then
        verdict=ok
    else
        verdict="FAILED (see $log)"
        failed=$((failed + 1))
    fi
    printf '%-28s %12s executions %8s/s %6s inputs in its corpus  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$units" \
        "$verdict"
done
[ "$failed" -eq 0 ]
