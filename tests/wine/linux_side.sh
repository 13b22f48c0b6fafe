#!/usr/bin/env bash
# Runs COMMAND, a comparison with the Linux build, once LINUX_PROGRAM of that build is
# there; skips (status 77) saying what to build when it is not.
#
#   linux_side.sh LINUX_PROGRAM COMMAND [ARGUMENT...]
set -uo pipefail
if (($# < 2)); then
    echo "usage: $0 LINUX_PROGRAM COMMAND [ARGUMENT...]" >&2
    exit 2
fi
if [[ ! -x $1 ]]; then
    echo "skipped: no Linux build to compare with ($1 is missing): build the default preset first" \
        "(scripts/test.sh does), or point VELMORA_LINUX_BUILD at another Linux build"
    exit 77
fi
shift
exec "$@"
