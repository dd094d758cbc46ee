#!/usr/bin/env bash
# Usage: scripts/run-soak.sh BUILD_DIR
# The long runs, which `make test` runs only briefly: every test labelled `soak`, in both trees,
# with KOR_FULL=1 for its full count. Among them is the soak proper, KOR beside the stand-in game
# walking its party for SOAK_MINUTES minutes (30 unless given), which prints what KOR holds every
# minute. Test output is shown as it comes. Ends with "N passed, M failed", counting test cases.
set -uo pipefail
build=$(realpath "$1")
here=$(dirname "$0")
export KOR_FULL=1
export SOAK_MINUTES=${SOAK_MINUTES:-30}
echo "make soak: the long runs, the soak for $SOAK_MINUTES minutes"

for tree in host win; do
    rm -rf "$build/$tree/results"
    mkdir -p "$build/$tree/results"
done

ctest --test-dir "$build/host" -L soak --verbose --output-junit "$build/host/results/ctest.xml"
"$here/with-wine.sh" "$build/win" \
    ctest --test-dir "$build/win" -L soak --verbose --output-junit "$build/win/results/ctest.xml"

"$here/test-summary.sh" "$build/host/results" "$build/win/results"
