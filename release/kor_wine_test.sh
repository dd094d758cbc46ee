#!/bin/sh
# kor-wine joins a game it did not start. Run by ctest inside scripts/with-wine.sh: the games run in
# that prefix (WINEPREFIX) with its loader (WINE), while kor-wine runs without either, so whatever
# it uses it found in the game's process. Other worktrees may run their own games at the same time:
# each case starts a game of its own just before kor-wine, so that it is the newest, and makes sure
# KOR landed in this prefix.
#
# Usage: kor_wine_test.sh SOURCE_DIR KOR_EXE VORKAL_EXE KOR_READOUTS_EXE RESULTS_DIR
set -u
source_dir=$1 kor_exe=$2 vorkal_exe=$3 readouts_exe=$4
. "$source_dir/tools/testkit/shell_cases.sh"
. "$source_dir/tools/testkit/marked_processes.sh"
start_cases kor_wine_test "$5"

kor_wine=$source_dir/release/kor-wine
game_prefix=$WINEPREFIX
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mark=kor-wine-test-$$

# A player's folder with KOR.exe and the town picture, and a party for the game to hold.
mkdir -p "$work/player/Levels"
cp "$kor_exe" "$work/player/KOR.exe"
cp "$source_dir/demo/Levels/town.jpg" "$work/player/Levels/"
printf 'set 3 12 34 2\nwait 600000\n' >"$work/party.txt"

# The wineservers that serve prefix $1 (see kor-wine).
servers_of() {
    # shellcheck disable=SC2046,SC2183 # stat gives the two numbers
    folder=$(printf 'server-%x-%x' $(stat -L -c '%d %i' "$1"))
    for comm in $(grep -l '^wineserver' /proc/[0-9]*/comm); do
        readlink "${comm%/comm}/cwd" | grep -q "/$folder\$" && echo "${comm%/comm}"
    done
}

# kor-wine as a player runs it: from the player's folder, with no Wine settings of its own but a
# WINEFSYNC that the game does not have.
kor_wine() {
    (cd "$work/player" && exec env -u WINEPREFIX -u WINE -u WINESERVER -u WINELOADER KOR_TEST_MARK="$mark" \
        WINEFSYNC=1 "$kor_wine" "$@")
}

# Starts the game with Wine's loader $1 and the changes to the environment that follow (as env takes
# them), then kor-wine; sets $kor to KOR's process id once KOR runs in prefix $joined. Tries again
# when another worktree's game was newer.
start_game_and_kor() {
    loader=$1
    shift
    for _ in 1 2 3; do
        (cd "$work" && exec env "$@" KOR_TEST_MARK="$mark" "$loader" "$vorkal_exe" party.txt) </dev/null >/dev/null 2>&1 &
        wait_for vorkal.exe >/dev/null || fail "the game did not start"
        kor_wine </dev/null >"$work/kor-wine.out" 2>&1 &
        kor=$(wait_for kor.exe) || fail "KOR did not start: $(cat "$work/kor-wine.out")"
        [ "$(environ_of "$kor" WINEPREFIX)" = "$joined" ] && return
        echo "KOR joined $(environ_of "$kor" WINEPREFIX), another game; again" >&2
        stop_marked
    done
    fail "KOR never joined $joined"
}

joins_the_game_in_its_own_prefix() {
    idle=$work/idle
    mkdir -p "$idle"
    # A prefix beside the game's, with a wineserver but no game.
    WINEPREFIX=$idle "$WINESERVER" -p </dev/null >/dev/null 2>&1
    trap 'stop_marked; WINEPREFIX="$idle" "$WINESERVER" -k' EXIT
    joined=$game_prefix
    start_game_and_kor "$WINE" WINEESYNC=1
    game=$(marked vorkal.exe | head -n 1)

    "$WINE" "$readouts_exe" 12 34 3 || fail "KOR does not show the game's cell"
    [ "$(environ_of "$kor" WINELOADER)" = "$(environ_of "$game" WINELOADER)" ] || fail "not the game's loader"
    [ "$(readlink "/proc/$kor/exe")" = "$(readlink "/proc/$game/exe")" ] || fail "not the game's Wine build"
    [ "$(environ_of "$kor" WINEESYNC)" = 1 ] || fail "WINEESYNC not taken from the game"
    ! environ_of "$kor" WINEFSYNC >/dev/null || fail "WINEFSYNC kept though the game has none"
    [ "$(servers_of "$game_prefix" | wc -l)" -eq 1 ] || fail "not one wineserver for the game's prefix"

    kor_wine --prefix "$idle" --show 2>"$work/err" && fail "--prefix found a game in the idle prefix"
    grep -q "not running in $idle" "$work/err" || fail "--prefix: $(cat "$work/err")"
    mkdir -p "$work/other-wine"
    ln -s "$(command -v "$WINE")" "$work/other-wine/wine"
    kor_wine --prefix "$game_prefix" --wine "$work/other-wine/wine" --show >"$work/show" 2>&1
    grep -qx "WINELOADER=$work/other-wine/wine" "$work/show" || fail "--wine: $(cat "$work/show")"
    "$WINE" "$readouts_exe" 12 34 3 --close >/dev/null
}

# A game under Proton: Proton's own Wine (here a link to the system's), a prefix named only by
# STEAM_COMPAT_DATA_PATH. The game's ~/.wine is the same prefix by another path, so the game runs,
# and only the path kor-wine reports shows which rule it followed.
joins_a_proton_game() {
    trap 'stop_marked' EXIT
    proton=$work/proton compat=$work/compat home=$work/home
    mkdir -p "$proton/files/bin" "$compat" "$home"
    ln -s "$(command -v "$WINE")" "$proton/files/bin/wine"
    ln -s "$game_prefix" "$compat/pfx"
    ln -s "$game_prefix" "$home/.wine"
    joined=$compat/pfx
    start_game_and_kor "$proton/files/bin/wine" -u WINEPREFIX HOME="$home" STEAM_COMPAT_DATA_PATH="$compat"
    "$WINE" "$readouts_exe" 12 34 3 --close || fail "KOR does not show the game's cell"
}

says_so_when_no_game_runs() {
    # A process namespace of its own hides the games of other worktrees.
    unshare -p -f --mount-proc true 2>/dev/null || skip "no process namespace to hide other games in"
    message=$(cd "$work/player" && unshare -p -f --mount-proc env -u WINEPREFIX -u WINE "$kor_wine" 2>&1)
    status=$?
    [ "$status" -ne 0 ] || fail "exit status 0"
    [ "$message" = "kor-wine: the game (vorkal.exe) is not running; start it first" ] || fail "said: $message"
}

run_case JoinsTheGameInItsOwnPrefix joins_the_game_in_its_own_prefix
run_case JoinsAProtonGame joins_a_proton_game
run_case SaysSoWhenNoGameRuns says_so_when_no_game_runs
finish_cases
