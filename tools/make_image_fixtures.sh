#!/usr/bin/env bash
# Writes the frame fixtures of tests/fixtures/images: the formats today's
# tools write (ImageMagick's default BMP with a V5 header, BMP3 at 16 and 32
# bits, BMP2 with the OS/2 1.x header, PNG of every colour type), each with
# ImageMagick's own decoding of it composited onto black as a plain-text PPM
# (NAME.ref.ppm), so that the reader's tests compare with a decoder nobody
# here wrote and need no ImageMagick to run. The outputs are committed; run
# this again only to change them. Every run writes the same bytes. Each
# output's header is checked against what it must be, and README.md is
# rewritten from what the files hold.
set -euo pipefail

out="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/fixtures/images"

script=make_image_fixtures
. "$(dirname "${BASH_SOURCE[0]}")/fixture_fields.sh"

mkdir -p "$out"
cd "$out"
rm -f ./*.bmp ./*.png ./*.ppm ./*.pgm

# PNG files carry no time of writing, so that every run writes the same bytes.
nodate=(-define png:exclude-chunk=date,time)

# check_bmp FILE HEADER BITS COMPRESSION: the header size, depth and
# compression wanted, and bfSize the file's length.
check_bmp() {
    local file=$1 header=$2 bits=$3 compression=$4
    [ "$(head -c2 "$file")" = "BM" ] || die "$file does not start with BM"
    [ "$(field "$file" 14 4)" = "$header" ] ||
        die "$file has a $(field "$file" 14 4)-byte info header, wanted $header"
    local got
    if [ "$header" = 12 ]; then got=$(field "$file" 24 2); else got=$(field "$file" 28 2); fi
    [ "$got" = "$bits" ] || die "$file has $got bits per pixel, wanted $bits"
    if [ "$header" != 12 ]; then
        [ "$(field "$file" 30 4)" = "$compression" ] ||
            die "$file has compression $(field "$file" 30 4), wanted $compression"
    fi
    [ "$(field "$file" 2 4)" = "$(stat -c %s "$file")" ] ||
        die "$file has bfSize $(field "$file" 2 4) but is $(stat -c %s "$file") bytes long"
}

# check_png FILE DEPTH COLOUR_TYPE INTERLACE TRNS(0/1)
check_png() {
    local file=$1
    [ "$(field "$file" 24 1)" = "$2" ] || die "$file has bit depth $(field "$file" 24 1), wanted $2"
    [ "$(field "$file" 25 1)" = "$3" ] || die "$file has colour type $(field "$file" 25 1), wanted $3"
    [ "$(field "$file" 28 1)" = "$4" ] || die "$file has interlace $(field "$file" 28 1), wanted $4"
    local trns=0
    grep -q tRNS "$file" && trns=1
    [ "$trns" = "$5" ] || die "$file has tRNS $trns, wanted $5"
}

# reference FILE [DECODED]: ImageMagick's decoding of DECODED (by default
# FILE itself) composited onto black, as FILE's .ref.ppm. It is kept at
# ImageMagick's own 16 bits a sample (its -depth 8 truncates; a test rounds).
reference() {
    local file=$1 decoded=${2:-$1}
    convert "$decoded" -background black -alpha remove -alpha off -depth 16 -compress none \
        "ppm:${file%.*}.ref.ppm"
}

# --- Sources: 9x5 pixels (an odd width leaves row padding at every depth),
# --- every pixel a different colour and alpha from 0 to 255; and a 64x2
# --- ramp through every level of 5- and 6-bit channels.
{
    printf 'P3\n9 5\n255\n'
    for y in 0 1 2 3 4; do
        for x in 0 1 2 3 4 5 6 7 8; do
            printf '%d %d %d  ' $((255 - x * 29)) $(((x * 53 + y * 71) % 256)) $((y * 60 + 7))
        done
        printf '\n'
    done
} >rgb.ppm
# Alpha: the first pixel fully transparent, the last fully opaque.
{
    printf 'P2\n9 5\n255\n'
    for y in 0 1 2 3 4; do
        for x in 0 1 2 3 4 5 6 7 8; do
            if [ $x = 8 ] && [ $y = 4 ]; then printf '255 '; else printf '%d ' $(((x * 32 + y * 61) % 256)); fi
        done
        printf '\n'
    done
} >alpha.pgm
{
    printf 'P3\n64 2\n255\n'
    for y in 0 1; do
        for x in $(seq 0 63); do
            printf '%d %d %d  ' $((x * 4 + y * 2)) $((255 - x * 4 - y)) $(((x * 37 + y * 90) % 256))
        done
        printf '\n'
    done
} >ramp.ppm
{
    printf 'P2\n64 2\n255\n'
    for x in $(seq 0 63); do printf '%d ' $((x * 4)); done
    printf '\n'
    for x in $(seq 0 63); do printf '%d ' $((255 - x * 4)); done
    printf '\n'
} >ramp_alpha.pgm
convert rgb.ppm alpha.pgm -alpha off -compose CopyOpacity -composite "${nodate[@]}" PNG32:rgba.png
convert ramp.ppm "${nodate[@]}" PNG24:ramp.png
convert ramp.ppm ramp_alpha.pgm -alpha off -compose CopyOpacity -composite "${nodate[@]}" PNG32:ramp_alpha.png

# --- BMP. ImageMagick's default: a 124-byte (V5) header; 32 bits with bit
# --- fields for an image with alpha; 16 bits when a subtype asks for it.
convert rgba.png BMP:v5_argb32.bmp
check_bmp v5_argb32.bmp 124 32 3
reference v5_argb32.bmp
convert ramp.png -define bmp:subtype=RGB565 BMP:v5_rgb565.bmp
check_bmp v5_rgb565.bmp 124 16 3
reference v5_rgb565.bmp
convert ramp.png -define bmp:subtype=RGB555 BMP:v5_rgb555.bmp
check_bmp v5_rgb555.bmp 124 16 3
reference v5_rgb555.bmp
# With 16-bit alpha subtypes its reader widens 4-bit channels by shifting
# alone (15 gives 240, not 255) and takes a set 1-bit alpha for half
# transparency, so these two get no reference: the reader repeats the bits
# (15 gives 255, the alpha bit gives opaque), and its tests check that.
convert ramp_alpha.png -define bmp:subtype=ARGB4444 BMP:v5_argb4444.bmp
check_bmp v5_argb4444.bmp 124 16 3
convert ramp_alpha.png -define bmp:subtype=ARGB1555 BMP:v5_argb1555.bmp
check_bmp v5_argb1555.bmp 124 16 3

# BMP3: the 40-byte header. At 32 bits (asked for with bmp3:alpha) the
# fourth byte of each pixel is alpha, with BI_RGB. At 16 bits ImageMagick
# marks the header as bit fields but stores no masks; the pixels are RGB555,
# and its own reader then takes pixels for masks, so the reference is its
# decoding of the same pixels from the V5 file above, which has the masks.
convert rgba.png -define bmp3:alpha=true BMP3:bmp3_argb32.bmp
check_bmp bmp3_argb32.bmp 40 32 0
reference bmp3_argb32.bmp
convert ramp.png -define bmp:subtype=RGB555 BMP3:bmp3_rgb555.bmp
check_bmp bmp3_rgb555.bmp 40 16 3
[ "$(field bmp3_rgb555.bmp 10 4)" = 54 ] || die "bmp3_rgb555.bmp now stores its masks"
reference bmp3_rgb555.bmp v5_rgb555.bmp
convert rgb.ppm BMP3:bmp3_rgb24.bmp
check_bmp bmp3_rgb24.bmp 40 24 0
reference bmp3_rgb24.bmp

# BMP2: the 12-byte OS/2 1.x header, colour entries of 3 bytes.
convert rgb.ppm BMP2:bmp2_rgb24.bmp
check_bmp bmp2_rgb24.bmp 12 24 0
reference bmp2_rgb24.bmp
convert rgb.ppm -colors 12 -type palette BMP2:bmp2_pal4.bmp
check_bmp bmp2_pal4.bmp 12 4 0
reference bmp2_pal4.bmp
convert rgb.ppm -type palette BMP2:bmp2_pal8.bmp
check_bmp bmp2_pal8.bmp 12 8 0
reference bmp2_pal8.bmp
convert rgb.ppm -threshold 50% -type bilevel BMP2:bmp2_pal1.bmp
check_bmp bmp2_pal1.bmp 12 1 0
reference bmp2_pal1.bmp

# --- PNG: each colour type, with and without transparency, 1 to 16 bits a
# --- sample, interlaced or not. ImageMagick writes gAMA and cHRM chunks; its
# --- decoding applies neither.
convert rgb.ppm "${nodate[@]}" PNG24:png_rgb.png
check_png png_rgb.png 8 2 0 0
convert rgba.png "${nodate[@]}" PNG32:png_rgba.png
check_png png_rgba.png 8 6 0 0
convert rgba.png -interlace PNG "${nodate[@]}" PNG32:png_rgba_interlaced.png
check_png png_rgba_interlaced.png 8 6 1 0
convert rgb.ppm -define png:color-type=2 -define png:bit-depth=16 "${nodate[@]}" PNG48:png_rgb16.png
check_png png_rgb16.png 16 2 0 0
convert rgba.png "${nodate[@]}" PNG64:png_rgba16.png
check_png png_rgba16.png 16 6 0 0
convert rgb.ppm "${nodate[@]}" PNG8:png_palette.png
check_png png_palette.png 8 3 0 0
convert rgba.png "${nodate[@]}" PNG8:png_palette_alpha.png
check_png png_palette_alpha.png 8 3 0 1
convert rgb.ppm -transparent 'rgb(255,0,7)' -define png:color-type=2 "${nodate[@]}" png_rgb_trns.png
check_png png_rgb_trns.png 8 2 0 1
convert rgb.ppm -colorspace gray -define png:color-type=0 -define png:bit-depth=8 "${nodate[@]}" png_gray8.png
check_png png_gray8.png 8 0 0 0
convert rgb.ppm -colorspace gray -depth 4 -define png:color-type=0 -define png:bit-depth=4 \
    "${nodate[@]}" png_gray4.png
check_png png_gray4.png 4 0 0 0
convert rgb.ppm -colorspace gray -depth 2 -define png:color-type=0 -define png:bit-depth=2 \
    -interlace PNG "${nodate[@]}" png_gray2_interlaced.png
check_png png_gray2_interlaced.png 2 0 1 0
convert rgb.ppm -threshold 50% -type bilevel "${nodate[@]}" png_gray1.png
check_png png_gray1.png 1 0 0 0
convert rgba.png -colorspace gray -define png:color-type=4 "${nodate[@]}" png_gray_alpha.png
check_png png_gray_alpha.png 8 4 0 0
for file in png_*.png; do reference "$file"; done
rm -f rgba.png ramp.png ramp_alpha.png

# --- README.md, from the files written.

version="$(convert -version | sed -n 's/^Version: ImageMagick \([^ ]*\).*/\1/p')"
describe_bmp() {
    local file=$1 made_by=$2 header bits compression names=(BI_RGB BI_RLE8 BI_RLE4 BI_BITFIELDS)
    header=$(field "$file" 14 4)
    if [ "$header" = 12 ]; then
        bits=$(field "$file" 24 2)
        compression="-"
        size="$(field "$file" 18 2)x$(field "$file" 20 2)"
    else
        bits=$(field "$file" 28 2)
        compression=${names[$(field "$file" 30 4)]}
        size="$(field "$file" 18 4)x$(field "$file" 22 4)"
    fi
    printf '| %s | `%s` | %s | %s | %s | %s | %s |\n' "$file" "$made_by" "$size" "$header" \
        "$bits" "$compression" "$(field "$file" 10 4)"
}
describe_png() {
    local file=$1 made_by=$2 types=([0]=grey [2]=RGB [3]=palette [4]="grey+alpha" [6]=RGBA)
    local trns=no interlace=no
    grep -q tRNS "$file" && trns=yes
    [ "$(field "$file" 28 1)" = 1 ] && interlace=Adam7
    printf '| %s | `%s` | %s | %s | %s | %s |\n' "$file" "$made_by" \
        "${types[$(field "$file" 25 1)]}" "$(field "$file" 24 1)" "$trns" "$interlace"
}

{
    printf '# Frame fixtures of today'\''s formats\n\n'
    printf 'Written by ImageMagick %s with tools/make_image_fixtures.sh from the\n' "$version"
    printf 'sources next to them (rgb.ppm 9x5, alpha.pgm its alpha, ramp.ppm 64x2 through\n'
    printf 'every level of 5- and 6-bit channels, ramp_alpha.pgm its alpha). Each NAME.ref.ppm is ImageMagick'\''s own\n'
    printf 'decoding of the file composited onto black (`-background black -alpha remove`),\n'
    printf 'at its own 16 bits a sample; rounded to 8 bits, it is what the reader must give\n'
    printf 'pixel for pixel. The outputs are committed; CI does not run the script.\n\n'
    printf '| file | written by | size | header | bits | compression | bfOffBits |\n'
    printf '|---|---|---|---|---|---|---|\n'
    describe_bmp v5_argb32.bmp "convert (default BMP)"
    describe_bmp v5_rgb565.bmp "-define bmp:subtype=RGB565 BMP:"
    describe_bmp v5_rgb555.bmp "-define bmp:subtype=RGB555 BMP:"
    describe_bmp v5_argb4444.bmp "-define bmp:subtype=ARGB4444 BMP:"
    describe_bmp v5_argb1555.bmp "-define bmp:subtype=ARGB1555 BMP:"
    describe_bmp bmp3_argb32.bmp "-define bmp3:alpha=true BMP3:"
    describe_bmp bmp3_rgb555.bmp "-define bmp:subtype=RGB555 BMP3:"
    describe_bmp bmp3_rgb24.bmp "BMP3:"
    describe_bmp bmp2_rgb24.bmp "BMP2:"
    describe_bmp bmp2_pal8.bmp "-type palette BMP2:"
    describe_bmp bmp2_pal4.bmp "-colors 12 -type palette BMP2:"
    describe_bmp bmp2_pal1.bmp "-type bilevel BMP2:"
    printf '\n| file | written by | colour type | bits a sample | tRNS | interlace |\n'
    printf '|---|---|---|---|---|---|\n'
    describe_png png_rgb.png "PNG24:"
    describe_png png_rgba.png "PNG32:"
    describe_png png_rgba_interlaced.png "-interlace PNG PNG32:"
    describe_png png_rgb16.png "PNG48:"
    describe_png png_rgba16.png "PNG64:"
    describe_png png_palette.png "PNG8:"
    describe_png png_palette_alpha.png "PNG8: (with alpha)"
    describe_png png_rgb_trns.png "-transparent ... png:color-type=2"
    describe_png png_gray8.png "png:color-type=0 png:bit-depth=8"
    describe_png png_gray4.png "png:bit-depth=4"
    describe_png png_gray2_interlaced.png "png:bit-depth=2 -interlace PNG"
    describe_png png_gray1.png "-type bilevel"
    describe_png png_gray_alpha.png "png:color-type=4"
    printf '\nNotes\n\n'
    printf -- '- bmp3_rgb555.bmp: ImageMagick'\''s BMP3 writer marks 16-bit files BI_BITFIELDS\n'
    printf '  but stores no masks (bfOffBits is 54, right after the header), and its reader\n'
    printf '  then takes the first pixels for masks. Its reference is ImageMagick'\''s decoding\n'
    printf '  of v5_rgb555.bmp, the same pixels with their masks. The reader reads such a\n'
    printf '  file with the masks of uncompressed 16-bit bits (RGB555); the same writer'\''s\n'
    printf '  RGB565 files therefore read with wrong colours, since nothing in them says 565.\n'
    printf -- '- v5_argb4444.bmp and v5_argb1555.bmp have no reference: ImageMagick'\''s reader\n'
    printf '  widens their 4-bit channels by shifting alone (15 gives 240) and reads a set\n'
    printf '  1-bit alpha as 128. The reader repeats the bits of every channel narrower than\n'
    printf '  8 (15 gives 255, the alpha bit opaque), as ImageMagick does for 5 and 6 bits.\n'
    printf -- '- bmp3_argb32.bmp is BI_RGB: the fourth byte is taken as alpha unless it is 0 in\n'
    printf '  every pixel, as ImageMagick reads it.\n'
    printf -- '- Alpha over black: c * a / max, rounded; 16-bit samples are composited at 16\n'
    printf '  bits and then rounded to 8.\n'
} >README.md

echo "make_image_fixtures: wrote $(ls ./*.bmp ./*.png | wc -l) images and README.md in $out"
