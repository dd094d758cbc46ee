#!/usr/bin/env bash
# Remakes the pictures in unusual/: one 16 x 16 picture, pixel (x, y) of colour (16x, 16y, 128),
# in the forms a map pack of unknown origin may hold. Needs imagemagick; the results are committed.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/unusual
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    echo "P3 16 16 255"
    for y in $(seq 0 15); do
        for x in $(seq 0 15); do
            echo "$((x * 16)) $((y * 16)) 128"
        done
    done
} >"$work/pattern.ppm"

# No time stamps or profiles, so the bytes are repeatable.
png="-define png:exclude-chunks=date,time,gAMA,cHRM,sRGB,bKGD -strip"
convert "$work/pattern.ppm" $png -depth 16 PNG48:"$out/sixteen_bit.png"
convert "$work/pattern.ppm" $png -interlace PNG PNG24:"$out/interlaced.png"
convert "$work/pattern.ppm" -strip -colorspace CMYK -quality 95 JPEG:"$out/cmyk.jpg"
convert "$work/pattern.ppm" -strip GIF:"$out/gif_named.png"
convert "$work/pattern.ppm" -strip BMP3:"$out/bmp_named.png"
# A JPEG cut off half-way through its picture data.
convert "$work/pattern.ppm" -scale 400% -strip -quality 95 JPEG:"$work/whole.jpg"
head -c $(($(stat -c %s "$work/whole.jpg") * 2 / 3)) "$work/whole.jpg" >"$out/truncated.jpg"
