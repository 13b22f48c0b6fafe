#!/usr/bin/env bash
# Runs velmora-qrb.exe under Wine on one batch of pairs and on the cases of the table below,
# all in one Wine session, and compares every output, message and exit status with the
# Linux velmora-qrb's on the same input. The Windows program writes its standard output
# and error in text mode: the same bytes with each line ended by CR LF.
#
#   compare_qrbtool.sh WINDOWS.exe LINUX WORK_DIR EMULATOR...
# EMULATOR is the command that runs a Windows program (the build's CMAKE_CROSSCOMPILING_EMULATOR).
set -euo pipefail
windows=$(realpath "$1") linux=$(realpath "$2") work=$(realpath -m "$3")
shift 3
emulator=("$@")
rm -rf "$work"
mkdir -p "$work/windows" "$work/linux"

# Blank lines, a comment, CR LF, tabs, precise and lower-case locators, the same square
# twice, corners of the grid, near-antipodes (the ellipsoid's hardest case), texts the
# window takes but --strict refuses, accented and broken UTF-8, a quote and a backslash for
# JSON, a Ctrl-Z (the end of a text-mode stream on Windows), two malformed lines and a last
# line without line end.
printf '%b' \
    '# home dx\n' \
    '\n' \
    'JN61fw JO22\n' \
    'jn61FW   io91wm\r\n' \
    'JN61fw\tJN61fw\n' \
    'AA00aa RR99xx\n' \
    'JN61fw AE68fb\n' \
    'JJ00aa JJ00aa\n' \
    'AJ00 RJ00\n' \
    'JN61fw12ab JO22aa00\n' \
    'KP20 KP20le\n' \
    'JN6 JO22\n' \
    'ZZ99 JO22\n' \
    'JN\xc3\xa81 JO22\n' \
    '\xff\xfeJN JO22\n' \
    '12345 "q\\\\o\n' \
    '\x1aX JO22\n' \
    '   \t \n' \
    'JN61 JO22 IO91\n' \
    'JN61fw\r\n' \
    'IO91wm JN61fw' >"$work/batch.txt"
# What Windows users have: UTF-16 with its byte-order mark (PowerShell 5), a UTF-8 one before
# a comment, a CR alone; and a list of DX locators for --home.
{ printf '\xff\xfe'; printf '# casa dx\r\nJN61fw JO22\r\nJN6 JO22\r\nIO91wm PM95vq\r\n' | iconv -f ASCII -t UTF-16LE; } \
    >"$work/utf16.txt"
printf '\xef\xbb\xbf# casa dx\nJN61fw JO22\rIO91wm JN61fw\n' >"$work/bom.txt"
printf 'JO22\nIO91wm\nJN61 JO22\n' >"$work/dx.txt"
# Calls for --call, the packaged country file on both sides (beside velmora-qrb.exe on
# Windows): CR LF, a comment, a call of no entity, in UTF-8 and in UTF-16.
printf 'ea8/dl1abc\r\n# calls\r\nXX1ABC\r\n  4U1UN\r\n3D2AG/P' >"$work/calls.txt"
{ printf '\xff\xfe'; iconv -f ASCII -t UTF-16LE "$work/calls.txt"; } >"$work/calls16.txt"

# name | arguments | standard input (a file in the work folder, or none) | exit status
cases='tsv|--tsv|batch.txt|1
json|--json|batch.txt|1
strict|--strict --tsv|batch.txt|1
text|-|batch.txt|1
pair|--json JN61fw JO22|none|0
help|--help|none|0
shorthelp|-h|none|0
windowshelp|/?|none|0
utf16|--tsv|utf16.txt|0
bom|--json|bom.txt|0
home|--home JN61fw|dx.txt|0
version|--version|none|0
option|--bogus|none|2
formats|--tsv --json|none|2
sun|--sun --date 2027-01-04 JN61fw FN31PR|none|0
suntsv|--sun --date 2027-06-21 --tsv JN61fw KP03|none|0
sunpolar|--sun --date 2026-12-21 --json KQ19 RB32|none|0
sundate|--sun --date 2027-02-30 JN61fw|none|2
call|--call --tsv JN61FV EA8/DL1ABC W1AW/MM KH6/K1ABC K1ABC/4 9A/IK0ABC|none|1
calls|--call --json JN61FV|calls.txt|1
calls16|--call --tsv JN61FV|calls16.txt|1'

winpath() { printf 'Z:%s' "${1//\//\\}"; }
# The script names its files relative to the work folder and the program through the
# environment: cmd reads a script in a code page of its own, and a path with a blank or a
# letter outside ASCII would not survive it.
export VELMORA_QRBTOOL_EXE VELMORA_QRBTOOL_WORK
VELMORA_QRBTOOL_EXE=$(winpath "$windows")
VELMORA_QRBTOOL_WORK=$(winpath "$work")
script=$work/cases.cmd
printf '@echo off\r\ncd /d "%%VELMORA_QRBTOOL_WORK%%"\r\n' >"$script"
while IFS='|' read -r name args input status; do
    redirect=
    [[ $input == none ]] || redirect="< $input"
    printf '"%%VELMORA_QRBTOOL_EXE%%" %s %s > windows\\%s.out 2> windows\\%s.err\r\n' "$args" "$redirect" \
        "$name" "$name" >>"$script"
    # the dot keeps the status's last digit from reading as a handle to redirect
    printf 'echo %s %%ERRORLEVEL%%.>> windows\\status\r\n' "$name" >>"$script"
    read -ra argv <<<"$args"
    set +e
    if [[ $input == none ]]; then
        "$linux" "${argv[@]}" >"$work/linux/$name.out" 2>"$work/linux/$name.err"
    else
        "$linux" "${argv[@]}" <"$work/$input" >"$work/linux/$name.out" 2>"$work/linux/$name.err"
    fi
    echo "$name $?." >>"$work/linux/status"
    set -e
done <<<"$cases"
printf 'exit /b 0\r\n' >>"$script"  # the statuses are in the file; this says all ran

(cd "$work" && "${emulator[@]}" cmd /c cases.cmd)
[[ -f $work/windows/status ]] || { echo "FAIL: the Windows session ran no case (its files are in $work)"; exit 1; }

failed=0
while IFS='|' read -r name args input status; do
    for build in windows linux; do
        got=$(awk -v n="$name" '$1 == n { print $2 }' "$work/$build/status" | tr -d '.\r')
        if [[ $got != "$status" ]]; then
            echo "FAIL $name ($args): the $build build ends with status '$got', not $status"
            failed=1
        fi
    done
    for stream in out err; do
        expected=$work/linux/$name.$stream.crlf
        sed 's/$/\r/' "$work/linux/$name.$stream" >"$expected"
        if ! cmp -s "$expected" "$work/windows/$name.$stream"; then
            echo "FAIL $name ($args): standard $stream differs (- Linux with CR LF, + Windows):"
            diff -a "$expected" "$work/windows/$name.$stream" | sed -n '1,40p' | cat -A
            failed=1
        fi
    done
done <<<"$cases"
if ((failed)); then
    echo "the outputs are in $work"
    exit 1
fi
echo "velmora-qrb.exe under Wine: $(wc -l <<<"$cases") cases, every output, message and status as on Linux"
