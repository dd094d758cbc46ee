#!/bin/sh
# The release zip: what it holds, and its demo run from the folder it is unpacked into, under Wine.
# Run by ctest inside scripts/with-wine.sh, whose prefix (WINEPREFIX) and Wine (WINE) the demo uses
# as a player's own.
#
# Usage: dist_test.sh SOURCE_DIR WIN_BUILD_DIR KOR_READOUTS_EXE RESULTS_DIR
set -u
source_dir=$1 win_build=$2 readouts_exe=$3
. "$source_dir/tools/testkit/shell_cases.sh"
. "$source_dir/tools/testkit/marked_processes.sh"
start_cases dist_test "$4"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mark=dist-test-$$
zip=$("$source_dir/scripts/make-dist.sh" "$win_build" "$work/out")
cr=$(printf '\r')

# Every line of file $1 ends with CR LF, and without the CRs it is file $2.
has_crlf_lines_of() {
    [ "$(grep -c "$cr\$" "$1")" -eq "$(wc -l <"$1")" ] && tr -d '\r' <"$1" | cmp -s - "$2"
}

holds_the_release() {
    version=$(sed -n 's/.*VALUE "ProductVersion", "\([^"]*\)".*/\1/p' "$source_dir/resources/kor.rc")
    [ "$zip" = "$work/out/KOR-$version.zip" ] || fail "made $zip"
    unzip -q "$zip" -d "$work/listed" || fail "unzip"
    cd "$work/listed" || fail "no folder"
    for file in KOR.exe KOR.txt kor-wine demo/vorkal.exe demo/try-demo.bat demo/try-demo.sh; do
        [ -f "$file" ] || fail "no $file"
    done
    (cd "$source_dir" && find demo -type f) | while read -r file; do
        cmp -s "$file" "$source_dir/$file" || fail "$file differs"
    done || exit 1
    has_crlf_lines_of KOR.txt "$source_dir/release/KOR.txt" || fail "KOR.txt is not its source with CR LF"
    has_crlf_lines_of demo/try-demo.bat "$source_dir/release/try-demo.bat" || fail "try-demo.bat"
    [ -x kor-wine ] && [ -x demo/try-demo.sh ] || fail "the scripts are not executable"
}

# The demo that a player starts, unpacked into an empty folder; KOR follows the stand-in game until
# the read-outs have shown three cells, then is closed.
runs_the_linux_demo_from_an_empty_folder() {
    trap 'stop_marked' EXIT
    mkdir "$work/linux" && unzip -q "$zip" -d "$work/linux" || fail "unzip"
    (cd "$work/linux" && exec env KOR_TEST_MARK="$mark" demo/try-demo.sh) </dev/null >"$work/try-demo.out" 2>&1 &
    demo=$!
    "$WINE" "$readouts_exe" --moving --close || fail "KOR does not follow the game: $(cat "$work/try-demo.out")"
    for _ in $(seq 120); do
        kill -0 "$demo" 2>/dev/null || break
        sleep 0.5
    done
    ! kill -0 "$demo" 2>/dev/null || fail "try-demo.sh goes on after KOR closed"
    [ -z "$(marked vorkal.exe)" ] || fail "try-demo.sh left the game running"
}

runs_the_windows_demo_from_an_empty_folder() {
    trap 'stop_marked' EXIT
    mkdir "$work/windows" && unzip -q "$zip" -d "$work/windows" || fail "unzip"
    (cd "$work/windows/demo" && exec env KOR_TEST_MARK="$mark" "$WINE" cmd /c try-demo.bat) </dev/null >/dev/null 2>&1
    "$WINE" "$readouts_exe" --moving --close || fail "KOR does not follow the game"
}

run_case HoldsTheRelease holds_the_release
run_case RunsTheLinuxDemoFromAnEmptyFolder runs_the_linux_demo_from_an_empty_folder
run_case RunsTheWindowsDemoFromAnEmptyFolder runs_the_windows_demo_from_an_empty_folder
finish_cases
