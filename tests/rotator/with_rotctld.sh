#!/usr/bin/env bash
# Runs a command beside three real rotctld (Hamlib's dummy rotator, -m 1) on free loopback
# ports, and stops them afterwards:
#   VELMORA_ROTCTLD_PORT      the dummy as it comes, limits -180..450
#   VELMORA_ROTCTLD_360_PORT  the same with -C min_az=0,max_az=360
#   VELMORA_ROTCTLD_EL_PORT   the same with -C min_el=10, which refuses elevation 0
# Each logs what it does (-vvvv) to VELMORA_ROTCTLD_LOG and VELMORA_ROTCTLD_360_LOG, where
# a test finds the stop and the park it sent.
#
#   with_rotctld.sh WORK_DIR COMMAND [ARGUMENT...]
set -uo pipefail

if (($# < 2)); then
    echo "usage: $0 WORK_DIR COMMAND [ARGUMENT...]" >&2
    exit 2
fi
work=$1
shift
if ! command -v rotctld > /dev/null; then
    echo "skipped: rotctld is not installed (Debian's libhamlib-utils)"
    exit 77
fi
mkdir -p "$work"

pids=()
stop_all() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done
}
trap stop_all EXIT

listening() { (exec 3<> "/dev/tcp/127.0.0.1/$1") 2> /dev/null; }

# start_rotctld LOG [OPTION...]: prints the port once it listens there
start_rotctld() {
    local log=$1 port pid try wait
    shift
    for ((try = 0; try < 20; try++)); do
        port=$((20000 + RANDOM % 40000))
        listening "$port" && continue
        rotctld -m 1 -T 127.0.0.1 -t "$port" -vvvv "$@" > "$log" 2>&1 &
        pid=$!
        for ((wait = 0; wait < 100; wait++)); do
            if listening "$port"; then
                pids+=("$pid")
                echo "$port $pid"
                return 0
            fi
            kill -0 "$pid" 2> /dev/null || break  # the port was taken after all
            sleep 0.1
        done
        kill "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done
    echo "no free port for rotctld" >&2
    return 1
}

read -r port pid < <(start_rotctld "$work/rotctld.log") || exit 1
pids+=("$pid")
read -r port360 pid360 < <(start_rotctld "$work/rotctld360.log" -C min_az=0,max_az=360) || exit 1
pids+=("$pid360")
read -r port_el pid_el < <(start_rotctld "$work/rotctld_el.log" -C min_el=10) || exit 1
pids+=("$pid_el")
export VELMORA_ROTCTLD_PORT=$port VELMORA_ROTCTLD_360_PORT=$port360 VELMORA_ROTCTLD_EL_PORT=$port_el
export VELMORA_ROTCTLD_LOG=$work/rotctld.log VELMORA_ROTCTLD_360_LOG=$work/rotctld360.log
"$@"
