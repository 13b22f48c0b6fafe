#!/usr/bin/env bash
# Velmora started where no window can be shown: a failing exit status, no crash (a status
# above 128 is a signal: Qt's abort and its core dump), and a closing line that says what
# to set. With no display at all that line is the only output.
# Usage: no_display.sh VELMORA
set -uo pipefail
app=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
fail() { echo "FAIL: $case: $*"; cat "$err"; exit 1; }

#      case                     DISPLAY  lines of output (0: any)
while read -r case display lines; do
    if [[ $display == - ]]; then x11=(-u DISPLAY); else x11=(DISPLAY="$display"); fi
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "${x11[@]}" timeout 20 "$app" 2>"$err" >/dev/null
    status=$?
    ((status != 0)) || fail "exit status 0"
    ((status < 124)) || fail "exit status $status: killed, hung or crashed"
    ((lines == 0)) || [[ $(wc -l <"$err") == "$lines" ]] || fail "not $lines line(s)"
    tail -1 "$err" | grep -q "^Velmora: .*DISPLAY" || fail "the last line does not say what to set"
    echo "ok: $case: status $status, $(tail -1 "$err")"
done <<'CASES'
no_display_at_all           -       1
display_without_a_server    :97531  0
CASES
