#!/usr/bin/env bash
# Draws the program's picture (a quill over a page) from one list of shapes into
# quillhaven.svg and, with ImageMagick, the PNG sizes. Run it again after changing
# a shape; the outputs are kept in the repository so the build needs neither.
set -euo pipefail
cd "$(dirname "$0")"

# fill | stroke | stroke width | path (256 x 256 canvas)
shapes=(
  "#fdfaf0|#6b5b45|6|M56 36 H164 L204 76 V220 H56 Z"
  "#e6dcc4|#6b5b45|6|M164 36 V76 H204 Z"
  "none|#a89a80|8|M80 104 H178 M80 132 H178 M80 160 H146"
  "#3b6fb6|#1f3f73|4|M234 20 C196 30 146 74 122 150 L116 176 L132 166 C182 138 218 92 234 20 Z"
  "none|#1f3f73|4|M234 20 L110 196"
  "#2a2a2a|#2a2a2a|2|M116 176 L100 210 L126 184 Z"
  "none|#1f3f73|5|M62 208 C74 196 84 218 96 206"
)

{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
  for s in "${shapes[@]}"; do
    IFS='|' read -r fill stroke width path <<<"$s"
    echo "  <path fill=\"$fill\" stroke=\"$stroke\" stroke-width=\"$width\" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"$path\"/>"
  done
  echo '</svg>'
} >quillhaven.svg

draw=()
for s in "${shapes[@]}"; do
  IFS='|' read -r fill stroke width path <<<"$s"
  draw+=(-fill "$fill" -stroke "$stroke" -strokewidth "$width" -draw "stroke-linejoin round stroke-linecap round path '$path'")
done
convert -size 256x256 xc:none "${draw[@]}" -define png:exclude-chunks=date,time PNG32:quillhaven-256.png
for size in 48 128; do
  convert quillhaven-256.png -resize "${size}x${size}" -define png:exclude-chunks=date,time PNG32:"quillhaven-$size.png"
done
