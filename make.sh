#!/bin/sh
# The README's two commands on a Debian 12 that has nothing but git (no
# make, no compiler): `./make.sh run` and `./make.sh test` install make
# first when it is missing, through the same installer of packages that
# the Makefile runs (sudo when not root), then run `make run` or
# `make test`. Any other make target works the same way.
set -e
cd "$(dirname "$0")"
if ! command -v make >/dev/null 2>&1; then
    bash tools/install-deps.sh make
fi
exec make "$@"
