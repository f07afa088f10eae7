#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets from the bundled data and the
# test fixtures: fuzz/corpus/TARGET/seed-*. Run again when the data or
# fixtures change; every run writes the same bytes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
corpus="$root/fuzz/corpus"

# frame: the first frame of each demo sprite and every image fixture, as
# they are, but for files past the fuzzer's largest input (64 KiB).
rm -rf "$corpus/frame"
mkdir -p "$corpus/frame"
for file in "$root"/data/tovik/*/*01.* "$root"/tests/fixtures/*/*; do
    case "$file" in
        *.bmp | *.BMP | *.png | *.PNG) ;;
        *) continue ;;
    esac
    [ "$(stat -c %s "$file")" -le 65536 ] || continue
    cp "$file" "$corpus/frame/seed-$(basename "$(dirname "$file")")-$(basename "$file")"
done

# profile: section, key and value, each ended by a NUL, then a file's text.
mkdir -p "$corpus/profile"
profile_seed() {
    local name=$1 section=$2 key=$3 value=$4 file=$5
    { printf '%s\0%s\0%s\0' "$section" "$key" "$value"; cat "$file"; } >"$corpus/profile/seed-$name"
}
profile_seed settings-current Tovik Current demo "$root/data/tovik.ini"
profile_seed settings-speed Index Speed 15 "$root/data/tovik.ini"
profile_seed sequence-new-key Index Colour 7 "$root/data/tovik/demo.seq"
profile_seed sequence-frame Coin 03 'coin\coin03.bmp' "$root/data/tovik/demo.seq"

# rle: compression (low bit: RLE4), width - 1, height - 1, then the stream:
# the bits of each RLE fixture, after its headers and colour table.
mkdir -p "$corpus/rle"
field() { od -An -tu"$3" -j"$2" -N"$3" "$1" | tr -d ' '; }
for file in "$root"/tests/fixtures/bmp/*.bmp; do
    compression=$(field "$file" 30 4)
    [ "$compression" = 1 ] || [ "$compression" = 2 ] || continue
    width=$(field "$file" 18 4)
    height=$(field "$file" 22 4)
    offset=$(field "$file" 10 4)
    [ "$width" -le 256 ] && [ "$height" -le 256 ] || continue
    {
        printf "\\x$(printf %02x $((compression - 1)))\\x$(printf %02x $((width - 1)))\\x$(printf %02x $((height - 1)))"
        tail -c +$((offset + 1)) "$file"
    } >"$corpus/rle/seed-$(basename "$file" .bmp)"
done

# sequence: the sequence file's text, a NUL, then its frames f1.bmp, f2.bmp
# ... each starting with the marker TOVIKFRM.
mkdir -p "$corpus/sequence"
sequence_seed() {
    local name=$1 effect=$2
    shift 2
    {
        printf '[Index]\r\nSpeed=5\r\nItems=1\r\n01=Fx\r\n\r\n[Fx]\r\nEffect=%s\r\nItems=%d\r\n' "$effect" $#
        local i=1
        for frame in "$@"; do
            printf '%02d=f%d.bmp\r\n' $i $i
            i=$((i + 1))
        done
        printf '\0'
        for frame in "$@"; do
            printf 'TOVIKFRM'
            cat "$frame"
        done
    } >"$corpus/sequence/seed-$name"
    # tovik-check reads the same packs.
    mkdir -p "$corpus/check"
    cp "$corpus/sequence/seed-$name" "$corpus/check/seed-$name"
}
fixtures="$root/tests/fixtures/bmp"
sequence_seed spin 'Spin|2|3' "$fixtures/pal4.bmp" "$fixtures/pal8.bmp" "$fixtures/rle8.bmp"
sequence_seed random 'Random|3|2' "$fixtures/pal1_color.bmp" "$fixtures/rgb24.bmp"
sequence_seed fixed 'Fixed|0|4' "$fixtures/pal8_netpbm.bmp"

# import: six bytes of choices (the art's kind, --step, --grid, --max-frames,
# --delay, flags; fuzz/import_fuzz.cpp tells them), then the art: a GIF, a
# sheet, or frame files each after the marker TOVIKFRM. The pictures are
# drawn by ImageMagick, without the date chunks that would change each run.
rm -rf "$corpus/import"
mkdir -p "$corpus/import"
art=$(mktemp -d)
trap 'rm -rf "$art"' EXIT
png() { convert "$@" -strip -define png:exclude-chunks=date,time "$art/out.png" && cat "$art/out.png"; }
import_seed() {
    local name=$1 choices=$2
    shift 2
    { printf "$choices"; "$@"; } >"$corpus/import/seed-$name"
}

gif() {
    convert -dispose "$1" -delay "$2" -size 12x10 xc:black -fill red -draw 'circle 6,5 6,2' \
        -fill blue -draw 'rectangle 2,2 5,5' "(" -size 12x10 xc:none -fill yellow -draw 'circle 6,5 6,4' ")" \
        "(" -size 6x4 xc:lime -page +3+3 ")" -loop 0 "gif:$art/out.gif" && cat "$art/out.gif"
}
sheet() { png -size 24x10 xc:black -fill orange -draw 'circle 6,5 6,2' -fill cyan -draw 'circle 18,5 18,3'; }
frames() {
    for radius in 1 2 3; do
        printf TOVIKFRM
        png -size 10x10 xc:black -fill "rgb(255,$((radius * 60)),0)" -draw "circle 5,5 5,$((5 - radius))"
    done
}
gradient() { printf TOVIKFRM; png -size 20x16 gradient:red-blue "(" -size 16x20 gradient:black-lime -rotate 90 ")" -compose plus -composite; }
import_seed gif-background '\x00\x03\x00\x00\x18\x00' gif background 10
import_seed gif-previous '\x10\x01\x00\x00\x18\x01' gif previous 0
import_seed gif-none-thinned '\x20\x04\x80\x02\x18\x0a' gif none 7
import_seed sheet '\x01\x02\x01\x00\x18\x00' sheet
import_seed sheet-replace '\x11\x02\x01\x00\x18\x06' sheet
import_seed sheet-kept '\x01\x02\x01\x00\x18\x04' sheet
import_seed folder '\x02\x04\x00\x00\x18\x00' frames
import_seed folder-rgb '\x02\x01\x00\x00\x18\x08' gradient
# Drawn frames: width, height, then a table of colours and indices.
import_seed drawn-sheet '\x05\x02\x01\x00\x18\x00' printf '\x0f\x07\x01\x00\x00\x00\xff\x80\x00\x00\x01\x01\x00'
import_seed drawn-folder '\x06\x03\x00\x00\x18\x01' printf 'TOVIKFRM\x08\x08\x82\x00\x00\x00\x10\x20\x30TOVIKFRM\x08\x08\x00\x40\x40\x40\x00'
# Two GIFs, a sheet with a gutter, a row and a cell list kept blank, and a
# desktop pet drawn and raw.
import_seed gif-twice '\x04\x01\x00\x00\x18\x00' gif background 10
import_seed sheet-cut '\x01\x01\x01\x00\x18\xf0' sheet
import_seed drawn-pet '\x07\x01\x09\x00\x18\x00' printf '\x0f\x07\x01\x00\x00\x00\xff\x00\xff\x00\x01\x01\x00'
import_seed pet '\x03\x01\x00\x00\x18\x00' printf '<image><tilesx>1</tilesx><tilesy>1</tilesy><png>AAAA</png></image>'
