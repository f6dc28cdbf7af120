#!/usr/bin/env bash
# Writes the reference images of the built-in screen animations (and of
# the frame-disposal fixtures, below) into
# tests/device/screen-data/, decoded by ffmpeg instead of Qt: every frame as
# BGRA (one output frame per GIF frame), composited over black and turned
# into RGB565 little-endian, all frames one after the other. Each file is
# zlib-compressed behind a 4-byte big-endian length, the layout Qt's
# qUncompress reads. Run it after the built-in animations change, then
# commit the result; the tests themselves never run ffmpeg.
# Usage: tools/lcdoracle/make-oracle.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/tests/device/screen-data"
mkdir -p "$out"
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed (apt-get install ffmpeg)" >&2; exit 1; }
for model in ardel100 ardel65v2 ardel75n; do
  for n in 0 1; do
    gif="$root/resources/theme/theme1/led/$model/$n.gif"
    ffmpeg -hide_banner -loglevel error -i "$gif" -fps_mode passthrough \
      -f rawvideo -pix_fmt bgra - |
      python3 "$root/tools/lcdoracle/bgra_to_rgb565.py" > "$out/${model}_$n.rgb565.qz"
    echo "$out/${model}_$n.rgb565.qz"
  done
done

# The frame-disposal fixtures: GIFs written by make-disposal-gifs.py at the
# Ardel75N's screen size (106, rendered 1:1) and at half of it (53, scaled),
# and the reference of each 1:1 file.
fixtures="$out/disposal"
python3 "$root/tools/lcdoracle/make-disposal-gifs.py" "$fixtures" 106 53
for gif in "$fixtures"/*-106.gif; do
  ffmpeg -hide_banner -loglevel error -i "$gif" -fps_mode passthrough \
    -f rawvideo -pix_fmt bgra - |
    python3 "$root/tools/lcdoracle/bgra_to_rgb565.py" > "${gif%.gif}.rgb565.qz"
  echo "${gif%.gif}.rgb565.qz"
done
