#!/usr/bin/env bash
# Runs the fuzzer for a bounded time on a scratch copy of the seed corpus; fails on any
# crash or broken invariant and keeps the reproducer in fuzz-artifacts/.
# Usage: fuzz/run.sh FUZZER SECONDS [CORPUS_DIR [MAX_LEN]]   (default fuzz/corpus, 64 bytes)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fuzzer=$1
seconds=${2:-60}
corpus=${3:-$here/corpus}
max_len=${4:-64}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$corpus"/* "$work"/
mkdir -p fuzz-artifacts
status=0
"$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 -artifact_prefix=fuzz-artifacts/ \
    "$work" >"$work.log" 2>&1 || status=$?
grep -E '^(Done|stat::number_of_executed_units|==|SUMMARY|INFO: seed corpus)' "$work.log" || true
if ((status != 0)); then
    tail -n 40 "$work.log"
    echo "fuzzing failed; reproducer in fuzz-artifacts/"
fi
rm -f "$work.log"
exit "$status"
