#!/usr/bin/env bash
# Prints how long Hamlib's dummy rotator (rotctld -m 1, limits -180..450) takes from 0 to
# JN61FV-FN31PR's 301.4 degrees: with the bearing velmora-qrb sends (-58.6, the short
# turn) and with the naive 301.4; and what a 0..360 rotator answers to the naive "az > 180
# as a negative number". Needs rotctld (libhamlib-utils). About two minutes.
# Usage: bench/rotator_turn.sh [BUILD_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
tool=$build/qrbtool/velmora-qrb
[[ -x $tool ]] || { echo "missing $tool: build first" >&2; exit 1; }

measure() {
    local port=$VELMORA_ROTCTLD_PORT start end az
    exec 3<> "/dev/tcp/127.0.0.1/$port"
    printf 'P 0 0\n' >&3; read -r _ <&3  # back to 0 first
    while printf 'p\n' >&3 && read -r az <&3 && read -r _ <&3 &&
        ! awk -v a="$az" 'BEGIN { exit !(a > -0.5 && a < 0.5) }'; do sleep 0.2; done
    start=$(date +%s.%N)
    if [[ $1 == velmora ]]; then
        exec 3>&-
        "$tool" --rotctld "127.0.0.1:$port" --wait JN61FV FN31PR > /dev/null || return 1
    else
        printf 'P 301.4 0\n' >&3; read -r _ <&3
        while printf 'p\n' >&3 && read -r az <&3 && read -r _ <&3 &&
            ! awk -v a="$az" 'BEGIN { exit !(a > 300.4 && a < 302.4) }'; do sleep 0.2; done
        exec 3>&-
    fi
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" -v w="$1" 'BEGIN { printf "%-28s %5.1f s\n", w, e - s }'
}

run() {
    measure velmora
    measure "naive (P 301.4 0)"
    local answer
    exec 3<> "/dev/tcp/127.0.0.1/$VELMORA_ROTCTLD_360_PORT"
    printf 'P -58.6 0\n' >&3; read -r answer <&3
    exec 3>&-
    echo "0..360 rotator, P -58.6 0:   $answer"
}
export -f measure run
export tool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/../tests/rotator/with_rotctld.sh" "$work" bash -c run
