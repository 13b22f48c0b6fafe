#!/usr/bin/env bash
# Start-up time (launch until the window is mapped) and resident memory once shown, for the
# real Velmora and a bare Qt window of similar controls, in turn, under Xvfb. Prints the
# medians and the ratios Velmora / bare Qt. Not a test: figures only.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-11}
source scripts/xsession.sh
xsession_start
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

declare -a vt vm bt bm
for ((i = 0; i < runs; i++)); do
    read -r t m < <("$build/bench/map_watch" 400 "$build/app/Velmora")
    vt+=("$t"); vm+=("$m")
    read -r t m < <("$build/bench/map_watch" 400 "$build/bench/bare_window")
    bt+=("$t"); bm+=("$m")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mvt=$(median "${vt[@]}"); mvm=$(median "${vm[@]}"); mbt=$(median "${bt[@]}"); mbm=$(median "${bm[@]}")
printf 'runs each:            %d\n' "$runs"
printf 'time to map (median): Velmora %.1f ms, bare Qt %.1f ms, ratio %.3f\n' \
    "$(bc -l <<<"$mvt/1000")" "$(bc -l <<<"$mbt/1000")" "$(bc -l <<<"$mvt/$mbt")"
printf 'resident once shown:  Velmora %d KiB, bare Qt %d KiB, ratio %.3f\n' "$mvm" "$mbm" "$(bc -l <<<"$mvm/$mbm")"
