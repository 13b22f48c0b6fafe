#!/usr/bin/env bash
# velmora-qrb --rotctld against the real rotctld of with_rotctld.sh: the bearing each
# rotator ends at, stop and park, and the statuses of the refusals.
#
#   rotctld_tool.sh VELMORA_QRB [ARGUMENT...]   (run by with_rotctld.sh)
# The tool is the whole command line: under Wine, the emulator, its arguments and the .exe.
set -uo pipefail

qrb=("$@")
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# the rotator's own reading, through rotctld's line protocol
position() {
    local az
    exec 3<> "/dev/tcp/127.0.0.1/$1" || return 1
    printf 'p\n' >&3
    read -r -t 10 az <&3
    exec 3>&-
    echo "${az%$'\r'}"
}

near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) <= d && (b - a) <= d) }'; }

# "arrived" is within 1 degree, and the rotator may still be creeping the last of it
expect_at() {  # what PORT TARGET
    local at try
    for ((try = 0; try < 120; try++)); do
        at=$(position "$2")
        near "$at" "$3" 0.5 && return 0
        sleep 0.5
    done
    fail "$1: the rotator is at $at, not at $3"
}

# run STATUS NAME ARGUMENT...: the tool's output in $out, its status checked
run() {
    local want=$1 name=$2 status
    shift 2
    out=$("${qrb[@]}" "$@" 2>&1)
    status=$?
    out=${out//$'\r'/}  # Windows ends its lines with CR LF
    ((status == want)) || fail "$name: status $status, not $want: $out"
}

a=127.0.0.1:$VELMORA_ROTCTLD_PORT
b=127.0.0.1:$VELMORA_ROTCTLD_360_PORT

# the 0..360 rotator's turn takes longest: under way while the other one is tested
"${qrb[@]}" --rotctld "$b" --wait JN61FV FN31PR > b.out 2>&1 &
b_pid=$!

run 0 "short path" --rotctld "$a" --wait JN61FV FN31PR
[[ $out == *'inviato "P -58.6 0"'* && $out == *'Arrivato: 301,4'* ]] || fail "short path said: $out"
[[ $out != *$'\e'* ]] || fail "short path: a terminal sequence on a pipe: $out"
expect_at "short path, -180..450" "$VELMORA_ROTCTLD_PORT" -58.6

# a standard output that cannot be written fails the run, though the turn went out (the
# rotator is already there: the tests after this one find it where they left it)
"${qrb[@]}" --rotctld "$a" --wait JN61FV FN31PR > /dev/full 2> full.err
status=$?
((status == 1)) || fail "into a full standard output: status $status, not 1: $(cat full.err)"
grep -q 'errore di scrittura sullo standard output' full.err || fail "into a full standard output said: $(cat full.err)"

# a closed standard output fails as in every mode: the socket never stands in for it
"${qrb[@]}" --rotctld "$a" JN61FV FN31PR >&- 2> closed.err
status=$?
((status == 1)) || fail "into a closed standard output: status $status, not 1: $(cat closed.err)"
grep -q 'errore di scrittura sullo standard output' closed.err || fail "into a closed standard output said: $(cat closed.err)"

# a rotator whose elevation starts at 10 takes a turn at its own least elevation
run 0 "raised minimum elevation" --rotctld "127.0.0.1:$VELMORA_ROTCTLD_EL_PORT" JN61FV FN31PR
[[ $out == *'inviato "P -58.6 10"'* ]] || fail "raised minimum elevation said: $out"

run 0 "long path" --rotctld "$a" --long-path --wait JN61FV FN31PR
[[ $out == *'Percorso lungo JN61FV FN31PR: 121,4'*'inviato "P 121.4 0"'* ]] || fail "long path said: $out"
expect_at "long path" "$VELMORA_ROTCTLD_PORT" 121.4

# a turn under way, then stopped and parked
run 0 "turn" --rotctld "$a" JN61FV FN31PR
run 0 "stop" --rotctld "$a" --stop
[[ $out == 'Rotore fermato ('*')' ]] || fail "stop said: $out"
grep -q dummy_rot_stop "$VELMORA_ROTCTLD_LOG" || fail "the stop did not reach rotctld"
run 0 "park" --rotctld "$a" --park
[[ $out == 'In parcheggio ('*')' ]] || fail "park said: $out"
grep -q dummy_rot_park "$VELMORA_ROTCTLD_LOG" || fail "the park did not reach rotctld"

# refusals and usage
run 1 "nobody listening" --rotctld 127.0.0.1:1 --stop
[[ $out == *'Connessione rifiutata da 127.0.0.1:1'* ]] || fail "nobody listening said: $out"
run 2 "bad port" --rotctld localhost:99999 --stop
run 2 "no DX" --rotctld "$a" JN61FV
run 2 "a locator that is none" --rotctld "$a" JN61FV XX99
run 2 "same locator" --rotctld "$a" JN61FV JN61FV
run 2 "stop and park" --rotctld "$a" --stop --park
run 2 "stop with a pair" --rotctld "$a" --stop JN61FV FN31PR
run 2 "wait without rotctld" --wait JN61FV FN31PR
run 2 "other options" --rotctld "$a" --json JN61FV FN31PR

# the name's look-up is bounded by the 3 s of the connection, and a resolver's temporary
# failure is not an unknown name; the bound given to timeout only ends a hung run
if [[ -n ${VELMORA_RESOLVER_SHIM:-} ]]; then
    # the shim goes by its name alone, found through LD_LIBRARY_PATH (LD_PRELOAD's list
    # splits at blanks, which the build's path may hold); under the sanitizers their runtime
    # would otherwise have to come first
    shim_dir=$(dirname "$VELMORA_RESOLVER_SHIM")
    shim_name=$(basename "$VELMORA_RESOLVER_SHIM")
    shimmed() {  # STATUS NAME VARIABLE HOST: the tool with the shim answering so for HOST
        local want=$1 name=$2 variable=$3 host=$4 status
        out=$(env LD_LIBRARY_PATH="$shim_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" LD_PRELOAD="$shim_name" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
            "$variable=$host" timeout 60 "${qrb[@]}" --rotctld "$host" --stop 2>&1)
        status=$?
        ((status == want)) || fail "$name: status $status, not $want: $out"
    }
    shimmed 1 "silent resolver" VELMORA_SHIM_SILENT_HOST rotore.test
    [[ $out == *'non ha trovato rotore.test entro 3 s'* ]] || fail "silent resolver said: $out"
    shimmed 1 "resolver failing for now" VELMORA_SHIM_AGAIN_HOST rotore.test
    [[ $out == *"rotore.test non si pu"*"cercare ora"* ]] || fail "resolver failing for now said: $out"
    # a name's bytes shown as the usage errors show them: no U+202E, CSI or bad byte raw
    shimmed 1 "unknown name" VELMORA_SHIM_NONAME_HOST "$(printf 'ro\342\200\256tore\302\233\377.test')"
    [[ $out == *'Indirizzo sconosciuto: ro\u202etore\u009b\xff.test'* ]] || fail "unknown name said: $out"
fi

wait "$b_pid"
b_status=$?
out=$(tr -d '\r' < b.out)
((b_status == 0)) || fail "short path on 0..360: status $b_status: $out"
[[ $out == *'inviato "P 301.4 0"'* ]] || fail "short path on 0..360 said: $out"
expect_at "short path, 0..360" "$VELMORA_ROTCTLD_360_PORT" 301.4

((failures == 0)) && echo "all passed"
exit $((failures > 0))
