#!/usr/bin/env bash
# Measures how often velmora-qrb.exe under Wine and the Linux velmora-qrb print other
# --tsv values for the same pair, per kind of pair and per group of columns. A measurement,
# not a test: it prints counts and examples and fails only when it cannot run.
#
#   measure_qrbtool.sh [WINDOWS_BUILD] [LINUX_BUILD] [PAIRS_PER_KIND] [SEED]
#   (default build/windows, build/default, 200000, 1)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows_build=$(realpath "${1:-$here/../../build/windows}")
linux_build=$(realpath "${2:-$here/../../build/default}")
n=${3:-200000} seed=${4:-1}
windows=$windows_build/qrbtool/velmora-qrb.exe linux=$linux_build/qrbtool/velmora-qrb
for f in "$windows" "$linux"; do
    [[ -f $f ]] || { echo "missing $f: build the windows and the default presets first" >&2; exit 1; }
done
qt=$(sed -n 's/^VELMORA_WINDOWS_QT:PATH=//p' "$windows_build/CMakeCache.txt")
work=$windows_build/tests/wine/measure-qrbtool
rm -rf "$work" && mkdir -p "$work"

# Subsquares by index (2160 across, 4320 up), sometimes with the precise pair of digits.
# Kinds: any two; neighbours; near-antipodes (within a few subsquares); exact antipodes;
# the same locator twice.
awk -v n="$n" -v seed="$seed" '
function loc(x, y) {
    return substr(F, int(x / 120) + 1, 1) substr(F, int(y / 240) + 1, 1) int(x % 120 / 12) int(y % 240 / 24) \
        substr(S, x % 12 + 1, 1) substr(S, y % 24 + 1, 1) (rand() < 0.3 ? int(rand() * 10) int(rand() * 10) : "")
}
function wrap(v, m) { return ((v % m) + m) % m }
BEGIN {
    srand(seed); F = "ABCDEFGHIJKLMNOPQR"; S = "abcdefghijklmnopqrstuvwx"
    for (kind = 0; kind < 5; kind++)
        for (i = 0; i < n; i++) {
            x = int(rand() * 2160); y = int(rand() * 4320)
            if (kind == 0) { x2 = int(rand() * 2160); y2 = int(rand() * 4320) }
            else if (kind == 1) { x2 = wrap(x + int(rand() * 3) - 1, 2160); y2 = y + int(rand() * 3) - 1 }
            else if (kind == 2) { x2 = wrap(x + 1080 + int(rand() * 7) - 3, 2160); y2 = 4319 - y + int(rand() * 7) - 3 }
            else if (kind == 3) { x2 = wrap(x + 1080, 2160); y2 = 4319 - y }
            else { x2 = x; y2 = y }
            if (y2 < 0) y2 = 0
            if (y2 > 4319) y2 = 4319
            print loc(x, y), loc(x2, y2)
        }
}' >"$work/pairs.txt"

"$linux" --tsv <"$work/pairs.txt" >"$work/linux.tsv" || true
# names relative to the work folder, the program through the environment (see compare_qrbtool.sh)
export VELMORA_QRBTOOL_EXE
VELMORA_QRBTOOL_EXE=Z:${windows//\//\\}
printf '@echo off\r\n"%%VELMORA_QRBTOOL_EXE%%" --tsv < pairs.txt > windows.tsv\r\nexit /b 0\r\n' >"$work/run.cmd"
(cd "$work" && bash "$here/emulator.sh" "$qt/bin" "$windows_build/wine" cmd /c run.cmd)

tr -d '\r' <"$work/windows.tsv" | paste -d '\n' "$work/linux.tsv" - | awk -F '\t' -v n="$n" '
BEGIN {
    split("any two|neighbours|near-antipodes|exact antipodes|the same twice", kind, "|")
    # column groups: the classic numbers, the long path, the miles, the ellipsoid
    split("7 8 9|10 11 12|13|14 15 16", cols, "|"); split("classic|long path|miles|WGS84", group, "|")
}
NR % 2 == 1 { linux = $0; split($0, l, "\t"); next }
{
    row = NR / 2 - 1
    if (row == 0) next
    k = int((row - 1) / n) + 1
    if ($0 == linux) next
    for (g = 1; g <= 4; g++) {
        m = split(cols[g], c, " "); same = 1
        for (j = 1; j <= m; j++) if (l[c[j]] != $c[j]) same = 0
        if (!same) { diff[k, g]++; if (!(k SUBSEP g in example)) example[k, g] = linux " | " $0 }
    }
}
END {
    printf "%-16s %10s %10s %10s %10s   (rows of %d that differ)\n", "kind", group[1], group[2], group[3], group[4], n
    for (k = 1; k <= 5; k++)
        printf "%-16s %10d %10d %10d %10d\n", kind[k], diff[k, 1], diff[k, 2], diff[k, 3], diff[k, 4]
    for (key in example) { split(key, p, SUBSEP); print "e.g. " kind[p[1]] ", " group[p[2]] ": " example[key] }
}'
