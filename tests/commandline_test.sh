#!/usr/bin/env bash
# The program's command line: answers without a window, and refuses what it cannot use.
# usage: commandline_test.sh VELMORA VERSION
set -u
velmora=$1 version=$2
failures=0

check() {  # name, expected status, expected text in the output (regex), arguments...
    local name=$1 status=$2 pattern=$3
    shift 3
    local out rc
    # no display at all: --help and --version must not need one
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 20 "$velmora" "$@" 2>&1)
    rc=$?
    if [[ $rc -ne $status ]] || ! grep -qE -- "$pattern" <<<"$out"; then
        echo "FAIL $name: status $rc (want $status), output:"
        echo "$out" | head -5
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check "help" 0 "\[HOME DX\]" --help
check "version" 0 "^Velmora ${version//./\\.}\$" --version
check "help without a display" 0 "HOME" -h
check "one locator only" 2 "Uso: Velmora \[HOME DX\]" JN61FV
check "three locators" 2 "Uso:" JN61FV FN31PR JN45FL
check "unknown option" 2 "frobnicate" --frobnicate
exit $((failures > 0))
