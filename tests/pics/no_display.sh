#!/usr/bin/env bash
# Velmora started where there is no display at all: one line on the standard error saying
# what to set, a failing exit status, and no crash (a status above 128 is a signal).
# Usage: no_display.sh VELMORA
set -uo pipefail
app=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
fail() { echo "FAIL: $*"; cat "$err"; exit 1; }

env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$app" 2>"$err" >/dev/null
status=$?
((status != 0)) || fail "exit status 0"
((status < 124)) || fail "exit status $status: killed, hung or crashed"
[[ $(wc -l <"$err") == 1 ]] || fail "not one line"
grep -q DISPLAY "$err" || fail "the line does not name DISPLAY"
echo "ok: status $status, $(cat "$err")"
