#!/bin/sh
# Writes the JPEG test pictures with ImageMagick. Each one is a few hundred
# bytes; the cases that need broken bytes edit these in the test itself.
set -e
cd "$(dirname "$0")"
# 48x32, red left half, blue right half, no chroma subsampling, one scan.
convert -size 48x32 xc:'#ff0000' -fill '#0000ff' -draw 'rectangle 24,0 47,31' \
    -strip -sampling-factor 1x1 -interlace none -quality 90 baseline444.jpg
# 40x30 grey: dark grey left half, light grey right half, one component.
convert -size 40x30 xc:'#333333' -fill '#cccccc' -draw 'rectangle 20,0 39,29' \
    -strip -colorspace Gray -type Grayscale -quality 90 gray.jpg
# 37x23 progressive, 4:2:0, green top half, yellow bottom half (odd size on purpose).
convert -size 37x23 xc:'#00ff00' -fill '#ffff00' -draw 'rectangle 0,12 36,22' \
    -strip -sampling-factor 2x2 -interlace Plane -quality 90 progressive.jpg
# 32x16 CMYK (Adobe APP14 marker), orange.
convert -size 32x16 xc:'#ff8000' -strip -colorspace CMYK -quality 90 cmyk.jpg
# Not a JPEG at all.
convert -size 8x8 xc:'#00ff00' -strip png.png
