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
