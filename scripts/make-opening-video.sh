#!/usr/bin/env bash
# Makes the opening video resources/video/Brivane_app.mp4 (3 s, 320x568, H.264, no sound) and its poster
# resources/video/Brivane_app_poster.jpg (its first frame, shown until the video plays), both drawn from
# ffmpeg's own sources: soft moving colour gradients with a glow that opens in the middle, faded out to white.
# The outputs are committed; run this only to draw them again.
set -euo pipefail

if ! command -v ffmpeg >/dev/null 2>&1; then
  echo "make-opening-video: ffmpeg is needed; install it with: sudo apt-get install ffmpeg" >&2
  exit 1
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/resources/video"
mkdir -p "$out"

size=320x568
seconds=3
rate=30

background="gradients=s=$size:r=$rate:d=$seconds:n=3:c0=0xf7d6de:c1=0xfbe9dc:c2=0xe8dcf2:speed=0.02:seed=7"
glow="color=c=white:s=$size:r=$rate:d=$seconds,format=rgba,geq=r=255:g=248:b=244:a='210*exp(-(pow(X-W/2\,2)+pow(Y-H*0.45\,2))/(2*pow(20+40*T\,2)))'"
filter="[0:v][1:v]overlay=format=auto,fade=t=out:st=2.4:d=0.6:c=white,format=yuv420p[v]"

ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "$background" -f lavfi -i "$glow" \
  -filter_complex "$filter" -map "[v]" \
  -c:v libx264 -preset veryslow -crf 24 -tune stillimage -g 90 \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact -movflags +faststart \
  -an "$out/Brivane_app.mp4"

ffmpeg -hide_banner -loglevel error -y -i "$out/Brivane_app.mp4" \
  -frames:v 1 -q:v 3 -map_metadata -1 -fflags +bitexact "$out/Brivane_app_poster.jpg"

ls -l "$out/Brivane_app.mp4" "$out/Brivane_app_poster.jpg"
