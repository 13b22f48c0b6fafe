#!/usr/bin/env bash
# Computes one seeded sample of pairs with the Windows build under Wine and compares it
# with the Linux build's numbers.
#
#   compare_numbers.sh RUN_SH DIR WINDOWS_SAMPLE.exe LINUX_SAMPLE SEED COUNT [MAX_RATE_PER_KIND...]
set -euo pipefail
run=$1 dir=$2 windows=$3 linux=$4 seed=$5 count=$6
shift 6
mkdir -p "$dir"
results=$(realpath -m "$dir/windows-numbers.bin")
rm -f "$results"
bash "$run" "$dir" "$windows" write "$seed" "$count" "Z:$results"
"$linux" compare "$seed" "$count" "$results" "$@"
