#!/usr/bin/env bash
# Prints what a whole log on the map costs from the command line: velmora-qrb --map to a
# 1000 px PNG (and an SVG) of a seeded ADIF logbook and a REG1TEST log of 100,000 QSOs each,
# best of three runs from start to exit (goal: under 3 s), and the peak memory of each
# against the log's size (goal: bounded by the log's size).
# Usage: bench/map_log.sh [BUILD_DIR]   (a release build: cmake --preset release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
tool=$build/qrbtool/velmora-qrb
[[ -x $tool ]] || { echo "missing $tool: build the release preset first" >&2; exit 1; }
. "$here/../tests/qrbtool/logs_generate.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
adif_log 100000 13 >"$work/log.adi"
edi_log 100000 13 >"$work/log.edi"

best_s() {  # the fastest of three wall-clock runs, in seconds
    local best=""
    for _ in 1 2 3; do
        local t0 t1
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        t1=$(date +%s%N)
        local t=$(((t1 - t0) / 1000))
        [[ -z $best || $t -lt $best ]] && best=$t
    done
    awk -v t="$best" 'BEGIN { printf "%.3f", t / 1e6 }'
}
peak_kib() {
    /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/rss"
}
for row in "adi:--adif $work/log.adi --home JN61FV" "edi:--edi $work/log.edi"; do
    name=${row%%:*}
    log=${row#*:}
    size=$(($(stat -c %s "$work/log.$name") / 1024))
    for ext in png svg; do
        # shellcheck disable=SC2086 # the log's options are words
        t=$(best_s "$tool" --map "$work/map.$ext" $log)
        # shellcheck disable=SC2086
        kib=$(peak_kib "$tool" --map "$work/map.$ext" $log)
        printf '%-5s %s: %s s (under 3), peak %d KiB, log %d KiB\n' "$name" "$ext" "$t" "$kib" "$size"
    done
done
