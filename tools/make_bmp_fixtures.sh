#!/usr/bin/env bash
# Writes the bitmap fixtures of tests/fixtures/bmp: small source images typed
# in here as plain-text PPM files, converted to BMP by ImageMagick (and one by
# Netpbm), so the reader's tests meet files from encoders nobody here wrote.
# The outputs are committed; run this again only to change them. Every run
# writes the same bytes. Each output's header is checked against the depth and
# compression wanted, and README.md is rewritten from what the files hold.
set -euo pipefail

out="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/fixtures/bmp"

script=make_bmp_fixtures
. "$(dirname "${BASH_SOURCE[0]}")/fixture_fields.sh"

mkdir -p "$out"
cd "$out"

# check FILE BITS COMPRESSION: fails unless FILE is a BMP with a 40-byte info
# header, that depth and that compression, whose bfSize is its length.
check() {
    local file=$1 bits=$2 compression=$3
    [ "$(head -c2 "$file")" = "BM" ] || die "$file does not start with BM"
    [ "$(field "$file" 14 4)" = 40 ] || die "$file has no 40-byte info header"
    [ "$(field "$file" 28 2)" = "$bits" ] ||
        die "$file has biBitCount $(field "$file" 28 2), wanted $bits"
    [ "$(field "$file" 30 4)" = "$compression" ] ||
        die "$file has biCompression $(field "$file" 30 4), wanted $compression"
    [ "$(field "$file" 2 4)" = "$(stat -c %s "$file")" ] ||
        die "$file has bfSize $(field "$file" 2 4) but is $(stat -c %s "$file") bytes long"
}

# --- Sources, 9x5 pixels: an odd width leaves padding at the end of every row
# --- at every depth (1 bit: 2 of 4 bytes used, 4: 5 of 8, 8: 9 of 12, 24: 27 of 28).

# Two colours, black and white: a diagonal and a frame corner.
{
    printf 'P3\n9 5\n255\n'
    printf '255 255 255  255 255 255  255 255 255  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  255 255 255\n'
    printf '255 255 255  0 0 0  0 0 0  255 255 255  0 0 0  0 0 0  0 0 0  0 0 0  255 255 255\n'
    printf '255 255 255  0 0 0  0 0 0  0 0 0  255 255 255  0 0 0  0 0 0  0 0 0  255 255 255\n'
    printf '0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  255 255 255  0 0 0  0 0 0  255 255 255\n'
    printf '0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  255 255 255  255 255 255  255 255 255\n'
} >pal1_bw.ppm

# Two colours that are neither black nor white: navy and gold checks.
{
    printf 'P3\n9 5\n255\n'
    printf '16 32 96  240 200 40  16 32 96  240 200 40  16 32 96  240 200 40  16 32 96  240 200 40  16 32 96\n'
    printf '16 32 96  16 32 96  240 200 40  240 200 40  16 32 96  16 32 96  240 200 40  240 200 40  16 32 96\n'
    printf '240 200 40  240 200 40  240 200 40  240 200 40  240 200 40  16 32 96  16 32 96  16 32 96  16 32 96\n'
    printf '16 32 96  16 32 96  16 32 96  16 32 96  16 32 96  16 32 96  16 32 96  16 32 96  240 200 40\n'
    printf '240 200 40  16 32 96  16 32 96  16 32 96  16 32 96  16 32 96  16 32 96  16 32 96  16 32 96\n'
} >pal1_color.ppm

# Twelve colours of the old 16-colour set.
{
    printf 'P3\n9 5\n255\n'
    printf '0 0 0  128 0 0  0 128 0  128 128 0  0 0 128  128 0 128  0 128 128  192 192 192  255 0 0\n'
    printf '0 255 0  255 255 0  0 0 255  0 0 0  128 0 0  0 128 0  128 128 0  0 0 128  128 0 128\n'
    printf '255 0 0  255 0 0  255 0 0  0 255 0  0 255 0  0 255 0  0 0 255  0 0 255  0 0 255\n'
    printf '192 192 192  0 128 128  128 0 128  0 0 128  128 128 0  0 128 0  128 0 0  0 0 0  255 255 0\n'
    printf '0 0 255  255 255 0  0 255 0  255 0 0  192 192 192  0 128 128  128 0 128  0 0 128  0 0 0\n'
} >pal4.ppm

# Forty-five different colours, too many for 4 bits: a ramp of red across,
# green down and blue along the diagonal.
{
    printf 'P3\n9 5\n255\n'
    for y in 0 1 2 3 4; do
        for x in 0 1 2 3 4 5 6 7 8; do
            printf '%d %d %d  ' $((x * 31)) $((y * 63)) $(((x + y) * 21))
        done
        printf '\n'
    done
} >pal8.ppm

# Runs and single pixels for run-length coding: a full-width run, two runs,
# nine different pixels, a short run before a long one, alternating pixels.
{
    printf 'P3\n9 5\n255\n'
    printf '200 0 0  200 0 0  200 0 0  200 0 0  200 0 0  200 0 0  200 0 0  200 0 0  200 0 0\n'
    printf '0 0 200  0 0 200  0 0 200  0 0 200  0 160 0  0 160 0  0 160 0  0 160 0  0 160 0\n'
    printf '255 255 255  0 0 0  200 0 0  0 160 0  0 0 200  255 255 0  0 255 255  255 0 255  128 128 128\n'
    printf '255 255 0  255 255 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0\n'
    printf '255 255 255  0 0 0  255 255 255  0 0 0  255 255 255  0 0 0  255 255 255  0 0 0  255 255 255\n'
} >rle8.ppm

# Direct colour: a different colour in every pixel.
{
    printf 'P3\n9 5\n255\n'
    for y in 0 1 2 3 4; do
        for x in 0 1 2 3 4 5 6 7 8; do
            printf '%d %d %d  ' $((255 - x * 29)) $(((x * 53 + y * 71) % 256)) $((y * 60 + 7))
        done
        printf '\n'
    done
} >rgb24.ppm

# --- Conversions. BMP3: asks for the 40-byte info header. ImageMagick picks the
# --- smallest depth that holds the colours of a palette image, and writes
# --- 8-bit palette images run-length coded unless told -compress None.

convert pal1_bw.ppm -type bilevel BMP3:pal1_bw.bmp
check pal1_bw.bmp 1 0
convert pal1_color.ppm -type palette BMP3:pal1_color.bmp
check pal1_color.bmp 1 0
convert pal4.ppm -type palette BMP3:pal4.bmp
check pal4.bmp 4 0
convert pal8.ppm -type palette -compress None BMP3:pal8.bmp
check pal8.bmp 8 0
convert rle8.ppm -type palette -compress RLE BMP3:rle8.bmp
check rle8.bmp 8 1
convert rgb24.ppm -type truecolor BMP3:rgb24.bmp
check rgb24.bmp 24 0

# Netpbm leaves biSizeImage and biClrUsed at 0, both allowed for uncompressed
# files; a reader must size the bits itself.
netpbm=""
if command -v ppmtobmp >/dev/null; then
    ppmtobmp -windows -bpp=8 pal8.ppm >pal8_netpbm.bmp 2>/dev/null
    check pal8_netpbm.bmp 8 0
    netpbm="$(ppmtobmp -version 2>&1 | sed -n 's/.*Netpbm \([^ ]*\).*/\1/p' | head -n1)"
elif [ -f pal8_netpbm.bmp ]; then
    echo "make_bmp_fixtures: ppmtobmp (netpbm) is not installed; keeping the old pal8_netpbm.bmp" >&2
else
    die "ppmtobmp (netpbm) is not installed (apt-get install netpbm)"
fi

# --- README.md, from the headers of the files written.

version="$(convert -version | sed -n 's/^Version: ImageMagick \([^ ]*\).*/\1/p')"
describe() {
    local file=$1 source=$2 made_by=$3
    local bits compression clr_used off_bits table_end names=(BI_RGB BI_RLE8 BI_RLE4)
    bits=$(field "$file" 28 2)
    compression=$(field "$file" 30 4)
    clr_used=$(field "$file" 46 4)
    off_bits=$(field "$file" 10 4)
    local entries=0
    [ "$bits" -le 8 ] && entries=$((clr_used == 0 ? 1 << bits : clr_used))
    table_end=$((54 + 4 * entries))
    local layout="bits right after the table"
    [ "$off_bits" -ne "$table_end" ] && layout="bits at $off_bits, table ends at $table_end"
    [ "$bits" -le 8 ] && [ "$clr_used" -ne 0 ] && [ "$clr_used" -lt $((1 << bits)) ] &&
        layout="$layout; short table"
    printf '| %s | %s | %s | %dx%d | %s | %s (%s) | %s | %s | %s | %s |\n' \
        "$file" "$source" "$made_by" "$(field "$file" 18 4)" "$(field "$file" 22 4)" "$bits" \
        "$compression" "${names[$compression]}" "$(field "$file" 34 4)" "$clr_used" "$off_bits" \
        "$layout"
}

{
    printf '# BMP fixtures\n\n'
    printf 'Small bitmaps written by encoders nobody here wrote, for the reader'\''s tests.\n'
    printf 'Made by tools/make_bmp_fixtures.sh from the PPM sources next to them, with\n'
    printf 'ImageMagick %s' "$version"
    [ -n "$netpbm" ] && printf ' and Netpbm %s (pal8_netpbm.bmp)' "$netpbm"
    printf '.\nThe outputs are committed; CI does not run the script.\n\n'
    printf 'All are 9x5 pixels, bottom-up (positive biHeight), with a 40-byte info header,\n'
    printf 'so every row ends in padding. The fields below are read from the files.\n\n'
    printf '| file | source | encoder | size | biBitCount | biCompression | biSizeImage | biClrUsed | bfOffBits | layout |\n'
    printf '|---|---|---|---|---|---|---|---|---|---|\n'
    describe pal1_bw.bmp pal1_bw.ppm "convert -type bilevel"
    describe pal1_color.bmp pal1_color.ppm "convert -type palette"
    describe pal4.bmp pal4.ppm "convert -type palette"
    describe pal8.bmp pal8.ppm "convert -type palette -compress None"
    describe rle8.bmp rle8.ppm "convert -type palette -compress RLE"
    describe rgb24.bmp rgb24.ppm "convert -type truecolor"
    describe pal8_netpbm.bmp pal8.ppm "ppmtobmp -bpp=8"
    printf '\nNotes\n\n'
    printf -- '- ImageMagick writes biClrUsed = biClrImportant = 2^biBitCount and the full\n'
    printf '  table even when fewer colours are used (pal4.bmp uses 12 of 16, pal8.bmp 45\n'
    printf '  of 256). Neither encoder writes a short colour table, so no file here has\n'
    printf '  one; that case has to be built by hand in a test.\n'
    printf -- '- rle8.bmp: ImageMagick codes each row as 12 pixels, the 9 of the image and\n'
    printf '  3 more of index 0 standing for the row padding, then an end-of-line; the\n'
    printf '  last row ends in end-of-line and end-of-bitmap. It uses encoded runs only\n'
    printf '  (single pixels are runs of 1): no absolute mode, no delta. A reader must\n'
    printf '  drop the pixels past the width.\n'
    printf -- '- pal8_netpbm.bmp has biSizeImage = 0 and biClrUsed = 0 (full table), and 0\n'
    printf '  pixels per metre.\n'
    printf -- '- Which palette index holds which colour is the encoder'\''s choice; compare\n'
    printf '  decoded colours, not indices.\n'
} >README.md

echo "make_bmp_fixtures: wrote $(ls ./*.bmp | wc -l) bitmaps and README.md in $out"
