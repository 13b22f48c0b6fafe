#!/usr/bin/env bash
# Prints what velmora-qrb costs beyond its computations: the time of `--tsv` over
# 1,000,000 pairs against the computations alone, and its peak memory for 10,000,000
# pairs against 100,000; then the geometry benchmark's ratio of two decodes and
# ComputeQrb to the bare maths calls. Given a second build (of an earlier version, say),
# it also prints the cost per row of each and their ratio, from the same run's pairs.
# Usage: bench/qrb_tool.sh [BUILD_DIR [BEFORE_BUILD_DIR]]   (release builds: cmake --preset release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
before=${2:-}
tool=$build/qrbtool/velmora-qrb
alone=$build/bench/qrb_compute_only
geometry=$build/bench/geometry_bench
for f in "$tool" "$alone" "$geometry" ${before:+"$before/qrbtool/velmora-qrb" "$before/bench/qrb_compute_only"}; do
    [[ -x $f ]] || { echo "missing $f: build the release preset first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seeded pairs of 4-, 6- and 8-character locators, now and then lower case.
awk -v n=1000000 'BEGIN {
    srand(13)
    f = "ABCDEFGHIJKLMNOPQR"; s = "ABCDEFGHIJKLMNOPQRSTUVWX"
    for (i = 0; i < n; i++) {
        line = ""
        for (k = 0; k < 2; k++) {
            t = substr(f, int(rand() * 18) + 1, 1) substr(f, int(rand() * 18) + 1, 1) int(rand() * 10) int(rand() * 10)
            r = rand()
            if (r > 0.2) t = t substr(s, int(rand() * 24) + 1, 1) substr(s, int(rand() * 24) + 1, 1)
            if (r > 0.9) t = t int(rand() * 10) int(rand() * 10)
            if (rand() < 0.1) t = tolower(t)
            line = line (k ? " " : "") t
        }
        print line
    }
}' >"$work/pairs"
head -n 100000 "$work/pairs" >"$work/pairs100k"

seconds() {  # best of three wall-clock runs of the command, in seconds
    local best=""
    for _ in 1 2 3; do
        local t0 t1
        t0=$(date +%s%N)
        "$@" >/dev/null
        t1=$(date +%s%N)
        local t=$(((t1 - t0) / 1000))
        [[ -z $best || $t -lt $best ]] && best=$t
    done
    awk -v us="$best" 'BEGIN { printf "%.3f", us / 1e6 }'
}

compute_seconds() {  # best of three runs of a build's computations alone
    local best=""
    for _ in 1 2 3; do
        local t
        t=$("$1" "$work/pairs" 2>/dev/null)
        if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$t
        fi
    done
    echo "$best"
}

# --quiet: the 8-character locators would each be warned of, which is not the cost measured
# here (an earlier build may not know the option, nor warn)
quiet() { "$1" --quiet JN61FV JN61FV >/dev/null 2>&1 && echo --quiet; }

best_alone=$(compute_seconds "$alone")
tool_s=$(seconds bash -c "'$tool' $(quiet "$tool") --tsv <'$work/pairs'")
if [[ -n $before ]]; then
    before_alone=$(compute_seconds "$before/bench/qrb_compute_only")
    before_tool=$(seconds bash -c "'$before/qrbtool/velmora-qrb' $(quiet "$before/qrbtool/velmora-qrb") --tsv <'$work/pairs'")
    awk -v t="$tool_s" -v c="$best_alone" -v bt="$before_tool" -v bc="$before_alone" 'BEGIN {
        printf "per row, before: tool %.0f ns, computations %.0f ns; now: tool %.0f ns, computations %.0f ns\n", bt * 1000, bc * 1000, t * 1000, c * 1000
        printf "now / before: tool %.3f, computations %.3f\n", t / bt, c / bc
    }'
fi
awk -v t="$tool_s" -v c="$best_alone" 'BEGIN {
    printf "velmora-qrb --tsv, 1000000 pairs: %.3f s; computations alone %.3f s; ratio %.2f (at most 1.5)\n", t, c, t / c
    printf "per row: reading, splitting and writing %.0f ns\n", (t - c) * 1000
}'

peak_kib() {  # peak resident memory of the tool over COPIES copies of the 100,000 pairs
    local copies=$1
    { for ((i = 0; i < copies; i++)); do cat "$work/pairs100k"; done; } |
        /usr/bin/time -f %M -o "$work/rss" "$tool" --quiet --tsv >/dev/null
    cat "$work/rss"
}
small=$(peak_kib 1)
large=$(peak_kib 100)
awk -v s="$small" -v l="$large" \
    'BEGIN { printf "peak RSS: 100000 pairs %d KiB, 10000000 pairs %d KiB; difference %d KiB (at most 1024), ratio %.3f\n", s, l, l - s, l / s }'

"$geometry" --benchmark_filter='BM_DecodeAndQrbPerPair|BM_MathCallsOnly' --benchmark_repetitions=7 \
    --benchmark_enable_random_interleaving=true 2>/dev/null | grep '/ bare maths calls'
echo "(ratio at most 1.3)"
