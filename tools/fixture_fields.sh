# Shared by the fixture scripts (sourced): die, and the reading of header
# fields. The script sets `script` to its name first.

die() {
    echo "$script: $*" >&2
    exit 1
}

# Little-endian unsigned field of `size` bytes at `offset` in a file.
field() {
    od -An -tu"$3" -j"$2" -N"$3" "$1" | tr -d ' '
}

command -v convert >/dev/null ||
    die "ImageMagick's convert is not installed (apt-get install imagemagick)"
