#!/usr/bin/env bash
# Draws the program's icon from its own view of the sky: the whole
# neighbourhood seen from 7000 light-years out, every panel, label and the
# pointer switched off, cropped round the star cloud and scaled to the
# hicolor sizes with ImageMagick. Writes data/icons/SIZE/vicinoscope.png.
#
# Usage: tools/make_icons.sh [BINARY]     (default build/vicinoscope)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/vicinoscope}")
scripts/install-deps.sh imagemagick
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# F1 hides the command bar, F2 the status panel, t the labels, F10 the
# pointer; > brightens the palette; then 30 frames of warp at 100 ly a
# frame from where the opening flight starts, 10000 ly out facing the Sun.
"$program" --headless --no-intro --script '<F1><F2>t<F10>>>>>>0<Space><frames 30><Space>' --shot "$work/sky.png"

for size in 16 24 32 48 64 128 256; do
  mkdir -p "data/icons/${size}x${size}"
  # Averaging (box filter) keeps the cloud's light; the levels and gamma lift
  # the faint grey points the averaging leaves.
  convert "$work/sky.png" -crop 256x256+192+122 +repage -filter box -resize "${size}x${size}" \
    -auto-level -gamma 2.2 -strip -define png:exclude-chunks=date,time \
    "data/icons/${size}x${size}/vicinoscope.png"
done
echo "icons written to data/icons/"
