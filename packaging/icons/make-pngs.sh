#!/usr/bin/env bash
# Renders the PNG sizes of the icon from quorvel.svg with ImageMagick's convert.
# Run it after changing the SVG and commit the PNGs with it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 32 48 64 128 256; do
  convert -background none -density 384 "$here/quorvel.svg" -resize "${size}x${size}" "PNG32:$here/quorvel-$size.png"
done
