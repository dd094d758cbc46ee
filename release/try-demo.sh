#!/bin/sh
# KOR's demo on Linux: the stand-in game walks a party through the town and the first levels, and
# KOR, started beside it by kor-wine, follows it, with this folder as its folder. Both run in your
# Wine prefix (WINEPREFIX, else ~/.wine) with your Wine (WINE, else wine). Closing KOR ends the game.
cd "$(dirname "$0")" || exit 1
wine=${WINE:-wine}
prefix=${WINEPREFIX:-$HOME/.wine}
export WINEDEBUG="${WINEDEBUG:--all}"
command -v "$wine" >/dev/null || { echo "try-demo: no Wine ($wine); install Wine first" >&2; exit 1; }

"$wine" vorkal.exe --demo </dev/null >/dev/null 2>&1 &
# kor-wine joins a game that runs: wait for this one. Wine makes a new prefix first, which can take
# minutes.
tries=0
until game=$(../kor-wine --prefix "$prefix" --show 2>/dev/null | sed -n 's/^game=//p') && [ -n "$game" ]; do
    tries=$((tries + 1))
    [ "$tries" -ne 10 ] || echo "try-demo: waiting for the stand-in game to start in $prefix"
    [ "$tries" -le 1200 ] || { echo "try-demo: the stand-in game did not start" >&2; exit 1; }
    sleep 0.5
done
../kor-wine --prefix "$prefix"
kill "$game" 2>/dev/null
exit 0
