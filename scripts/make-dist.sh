#!/usr/bin/env bash
# Usage: scripts/make-dist.sh WIN_BUILD_DIR OUT_DIR
# The release, OUT_DIR/KOR-<version>.zip, with the version of KOR.exe's version block: KOR.exe,
# KOR.txt, kor-wine, and demo/ (the stand-in game, the demo's maps, a sample annotate.csv,
# try-demo.bat and try-demo.sh). The texts meant for Windows get CR LF line ends here; their
# sources keep LF. Prints the zip's path.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
win=$(realpath "$1")
mkdir -p "$2"
out=$(realpath "$2")

version=$(sed -n 's/.*VALUE "ProductVersion", "\([^"]*\)".*/\1/p' "$source_dir/resources/kor.rc")
[ -n "$version" ] || { echo "make-dist: no ProductVersion in resources/kor.rc" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }

cp "$win/app/KOR.exe" "$stage/"
crlf "$source_dir/release/KOR.txt" "$stage/KOR.txt"
install -m 755 "$source_dir/release/kor-wine" "$stage/"
cp -r "$source_dir/demo" "$stage/demo"
cp "$win/tools/gamesim/vorkal.exe" "$stage/demo/"
install -m 755 "$source_dir/release/try-demo.sh" "$stage/demo/"
crlf "$source_dir/release/try-demo.bat" "$stage/demo/try-demo.bat"

zip="$out/KOR-$version.zip"
rm -f "$zip"
(cd "$stage" && zip -q -r -X "$zip" KOR.exe KOR.txt kor-wine demo)
echo "$zip"
