#!/usr/bin/env bash
# velmora-qrb --edi and --adif as a script uses them: exit statuses, standard input, -o
# that leaves its file alone when the log cannot be read whole, a log fixed in place.
# Faults in the middle of a run come from fault_shim.cpp (read errors, a writer appending,
# a signal), so that each row is exact and no row waits on a clock.
# Usage: logs_cli.sh VELMORA_QRB WORK_DIR FAULT_SHIM
set -uo pipefail
tool=$1
work=$2
# LD_PRELOAD splits its list at blanks, which the build's path may hold: the shim goes by
# its name alone, found through LD_LIBRARY_PATH, whose list splits at colons only
shim_dir=$(dirname "$3")
shim_name=$(basename "$3")
# the sanitizers' runtime must otherwise come first of all the libraries
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
check() {  # check DESCRIPTION COMMAND...: a claim about what a run left behind
    local what=$1
    shift
    "$@" || { echo "FAIL: $what"; failures=$((failures + 1)); }
}
expect() {  # expect STATUS DESCRIPTION COMMAND...
    local want=$1 what=$2
    shift 2
    "$@" >out 2>err
    local got=$?
    if ((got != want)); then
        echo "FAIL: $what: status $got, not $want"
        sed 's/^/  | /' err
        failures=$((failures + 1))
    fi
}

printf '[REG1TEST;1]\r\nPWWLo=JO55WW\r\nCQSOs=1;1\r\nCQSOP=44\r\nCODXC=OZ2XYZ;JO65FR;43\r\n[Remarks]\r\n[QSORecords;1]\r\n240101;1200;OZ2XYZ;1;59;001;59;001;;JO65FR;44;;N;N;\r\n' >good.edi
sed 's/;44;;N/;40;;N/' good.edi >wrong.edi
sed 's/QSORecords;1/QSORecords;2/' good.edi >short.edi
sed 's/^PWWLo=JO55WW\r$//' good.edi >nohome.edi
printf '<CALL:3>K1A<GRIDSQUARE:4>FN31<MY_GRIDSQUARE:4>JN61<EOR>\n' >good.adi
printf '<CALL:3>K1A<GRIDSQUARE:4>FN31<EOR>\n' >nohome.adi
printf '<CALL:3>K1A<GRIDSQUARE:4>FN31<EOR>\n<CALL:9>K2' >broken.adi

expect 0 "a log that scores as claimed" "$tool" --edi good.edi
expect 1 "a log whose points differ" "$tool" --edi wrong.edi
grep -q 'riga 8  OZ2XYZ  JO65FR  dichiarati 40, calcolati 44' out || { echo "FAIL: the report misses the QSO"; failures=$((failures + 1)); }
expect 1 "a QSO count that disagrees" "$tool" --edi short.edi
expect 1 "no PWWLo" "$tool" --edi nohome.edi
expect 0 "no PWWLo, but --home" "$tool" --edi nohome.edi --home JO55WW
expect 2 "--home of four characters for REG1TEST" "$tool" --edi nohome.edi --home JO55
expect 2 "an ADIF file given as REG1TEST" "$tool" --edi good.adi
expect 1 "a file that is not there" "$tool" --edi missing.edi
expect 0 "REG1TEST from standard input, as TSV" bash -c "'$tool' --edi - --tsv <good.edi"
grep -q $'^8\tOZ2XYZ\tJO65FR\t43.17\t44\t44\tok$' out || { echo "FAIL: TSV row"; failures=$((failures + 1)); }

expect 0 "--fix of a log whose points differ, written and now right" "$tool" --edi wrong.edi --fix -o fixed.edi
cmp -s fixed.edi good.edi || { echo "FAIL: the fixed log is not the good one"; failures=$((failures + 1)); }
echo keep >kept.edi
expect 1 "--fix of a log that is not read whole" "$tool" --edi short.edi --fix -o kept.edi
[[ $(cat kept.edi) == keep ]] || { echo "FAIL: -o was written after a refusal"; failures=$((failures + 1)); }

expect 0 "ADIF with every record computed" "$tool" --adif good.adi
expect 1 "ADIF with a record without home" "$tool" --adif nohome.adi
expect 0 "ADIF with --home" "$tool" --adif nohome.adi --home JN61
expect 2 "a REG1TEST log given as ADIF" "$tool" --adif good.edi
echo keep >kept.adi
expect 1 "--fix of an ADIF file that breaks off" "$tool" --adif broken.adi --fix --home JN61 -o kept.adi
[[ $(cat kept.adi) == keep ]] || { echo "FAIL: -o was written after a refusal"; failures=$((failures + 1)); }
expect 1 "--fix from standard input that breaks off writes nothing" bash -c "'$tool' --adif - --fix --home JN61 <broken.adi"
[[ ! -s out ]] || { echo "FAIL: something was written"; failures=$((failures + 1)); }
cp nohome.adi inplace.adi
expect 0 "--fix in place" "$tool" --adif inplace.adi --fix --home JN61 -o inplace.adi
grep -q '<DISTANCE:6>[0-9]*\.[0-9]<EOR>' inplace.adi || { echo "FAIL: not fixed in place"; failures=$((failures + 1)); }
[[ $(ls -A | grep -c tmp) == 0 ]] || { echo "FAIL: a temporary file was left"; failures=$((failures + 1)); }
expect 0 "--fix from standard input" bash -c "'$tool' --adif - --fix <good.adi"
grep -q '<DISTANCE:' out || { echo "FAIL: nothing added from standard input"; failures=$((failures + 1)); }

expect 2 "--fix with --tsv" "$tool" --edi good.edi --fix --tsv
expect 2 "--overwrite without --fix" "$tool" --adif good.adi --overwrite
expect 2 "--edi and --adif together" "$tool" --edi good.edi --adif good.adi
expect 2 "-o without a log" "$tool" -o x JN61FV FN31PR

# The user's only copy of a log: nothing lost, whatever happens during the run.
# fault FILE PASS OFFSET ACTION STATUS DESCRIPTION COMMAND...: the shim acts on FILE
fault() {
    local file=$1 pass=$2 offset=$3 action=$4 want=$5 what=$6
    shift 6
    expect "$want" "$what" env LD_LIBRARY_PATH="$shim_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" LD_PRELOAD="$shim_name" VELMORA_SHIM_INODE="$(stat -c %i "$file")" VELMORA_SHIM_PASS="$pass" \
        VELMORA_SHIM_OFFSET="$offset" VELMORA_SHIM_ACTION="$action" "$@"
}
for ((i = 1; i <= 4000; i++)); do printf '<CALL:5>K%04d<GRIDSQUARE:4>FN31<EOR>\n' "$i"; done >many.adi
cp many.adi many.orig
fault many.adi 1 65536 eio 1 "a read error between records is no end of the rows" "$tool" --adif many.adi --home JN61
check "the rows say the read error" grep -qx 'velmora-qrb: many.adi: errore di lettura: errore di input/output (record 1772, riga 1772)' err
fault many.adi 1 65536 eio 1 "a read error in --fix's first reading" "$tool" --adif many.adi --fix --home JN61 -o many.adi
fault many.adi 2 65536 eio 1 "a read error in --fix's second reading" "$tool" --adif many.adi --fix --home JN61 -o many.adi
check "a failed second reading replaced the log" cmp -s many.adi many.orig
fault many.adi 2 0 $'append:<CALL:4>LATE<EOR>\n' 1 "a log that grows during --fix" "$tool" --adif many.adi --fix --home JN61 -o many.adi
check "the appended record was lost" grep -q LATE many.adi
check "the refusal says why" grep -q 'cresciuto' err
cp many.orig gone.adi
fault gone.adi 2 0 remove 1 "a log removed during --fix" "$tool" --adif gone.adi --fix --home JN61 -o gone.fixed
check "a removed log is told as another file" grep -q 'cancellato o spostato' err
check "a removed log got a fixed copy" test ! -e gone.fixed
cp wrong.edi grows.edi
fault grows.edi 1 0 $'append:240101;1300;LATE;1;59;002;59;002;;JO65FR;44;;N;N;\r\n' 1 "a REG1TEST log that grows during --fix" \
    "$tool" --edi grows.edi --fix -o grows.edi
check "the appended QSO was lost" grep -q LATE grows.edi
cp many.orig many.adi
fault many.adi 2 0 signal:15 143 "TERM in the middle of --fix" "$tool" --adif many.adi --fix --home JN61 -o many.adi
fault many.adi 2 0 signal:2 130 "INT in the middle of --fix" "$tool" --adif many.adi --fix --home JN61 -o many.adi
fault many.adi 2 0 signal:1 129 "HUP in the middle of --fix" "$tool" --adif many.adi --fix --home JN61 -o many.adi
# every other signal that ends a run from outside takes the file along: QUIT, USR1, USR2,
# ALRM, XCPU, XFSZ, VTALRM, PROF
for signal in 3:131 10:138 12:140 14:142 24:152 25:153 26:154 27:155; do
    fault many.adi 2 0 "signal:${signal%:*}" "${signal#*:}" "signal ${signal%:*} in the middle of --fix" \
        "$tool" --adif many.adi --fix --home JN61 -o many.adi
done
expect 153 "a file larger than ulimit -f allows" bash -c "ulimit -f 16; '$tool' --adif many.adi --fix --home JN61 -o many.adi"
# a PIPE the run does not die of: it goes on, and leaves nothing of its own
fault many.adi 2 0 signal:13 0 "PIPE in the middle of --fix" "$tool" --adif many.adi --fix --home JN61 -o piped.adi
check "PIPE left the fixed log unwritten" grep -q '<DISTANCE:' piped.adi
check "an interrupted run left its temporary file" test -z "$(ls -A | grep '\.tmp$')"
check "an interrupted run touched the log" cmp -s many.adi many.orig

# standard input is a file too: -o that names it, by any name, is the log itself
cp good.adi same.adi
for name in /dev/stdin /proc/self/fd/0 same.adi; do
    expect 2 "-o $name, the log on standard input, without --fix" bash -c "'$tool' --adif - --home JN61FV -o $name <same.adi"
    check "-o $name without --fix replaced the log on standard input" cmp -s same.adi good.adi
done
cp good.edi same.edi
expect 2 "-o /dev/stdin, the REG1TEST log on standard input, as TSV" bash -c "'$tool' --edi - --tsv -o /dev/stdin <same.edi"
check "-o /dev/stdin replaced the REG1TEST log" cmp -s same.edi good.edi
cp nohome.adi stdin.adi
expect 0 "--fix in place through standard input" bash -c "'$tool' --adif - --fix --home JN61 -o /dev/stdin <stdin.adi"
check "the log on standard input was not fixed in place" grep -q '<DISTANCE:' stdin.adi
cp many.orig stdin.adi
fault stdin.adi 1 0 $'append:<CALL:4>LATE<EOR>\n' 1 "a log on standard input that grows during --fix" \
    bash -c "'$tool' --adif - --fix --home JN61 -o /dev/stdin <stdin.adi"
check "the log on standard input was replaced though it grew" grep -q 'cresciuto' err
check "the appended record was lost" grep -q LATE stdin.adi
expect 2 "-o the log itself without --fix" "$tool" --edi same.edi -o same.edi
check "-o without --fix replaced the log" cmp -s same.edi good.edi
expect 2 "-o the log itself without --fix, as TSV by another path" "$tool" --adif good.adi --tsv -o ./good.adi
cp nohome.adi target.adi && ln -sf target.adi link.adi
expect 0 "-o a symbolic link" "$tool" --adif link.adi --fix --home JN61 -o link.adi
check "the link is no link any more" test -L link.adi
check "the link's target was not fixed" grep -q '<DISTANCE:' target.adi
ln -s loop1 loop2 && ln -s loop2 loop1
expect 1 "-o a loop of symbolic links" "$tool" --adif good.adi -o loop1
check "the loop is not told with the system's cause" grep -qx 'velmora-qrb: loop1: troppi collegamenti simbolici' err
check "the link of a loop was replaced" test -L loop1
# the longest names a folder allows: the temporary name is kept within its limit
limit=$(getconf NAME_MAX .)
for length in 234 $limit; do
    long=$(printf 'L%.0s' $(seq 5 "$length")).adi
    cp nohome.adi "$long"
    expect 0 "--fix in place of a log named by $length bytes" "$tool" --adif "$long" --fix --home JN61 -o "$long"
    check "a log named by $length bytes was not fixed" grep -q '<DISTANCE:' "$long"
    rm -f "$long"
done
mkfifo pipe.out
cat pipe.out >from.pipe &
expect 0 "-o a FIFO" "$tool" --adif good.adi -o pipe.out
wait
check "the FIFO was replaced" test -p pipe.out
check "nothing came through the FIFO" grep -q $'^1\tK1A' from.pipe
cp nohome.adi private.adi && chmod 600 private.adi
expect 0 "--fix in place of a 0600 log" "$tool" --adif private.adi --fix --home JN61 -o private.adi
check "the log's mode was not kept" test "$(stat -c %a private.adi)" = 600
if ((EUID == 0)); then  # only root may give a file to another owner
    cp nohome.adi owned.adi && chown 65534:65534 owned.adi
    expect 0 "--fix in place of another user's log" "$tool" --adif owned.adi --fix --home JN61 -o owned.adi
    check "the log's owner was not kept" test "$(stat -c %u:%g owned.adi)" = 65534:65534
fi
expect 0 "-o - is standard output" "$tool" --edi good.edi -o -
check "-o - made a file" test ! -e ./-
check "-o - wrote nothing to standard output" grep -q '^Esito' out

# One fault, one message and one status, whatever the mode.
expect 1 "a missing log" "$tool" --edi missing.edi
cp err missing.edi.err
expect 1 "a missing batch file" "$tool" -f missing.edi
check "the same missing file is told two ways" cmp -s err missing.edi.err
mkdir -p locked && chmod 500 locked
if [[ ! -w locked ]]; then  # root may write anywhere
    expect 1 "-o in a folder that cannot be written" "$tool" --edi good.edi -o locked/report.txt
    check "the message names the temporary file, not FILE" grep -q '^velmora-qrb: locked/report.txt: ' err
fi
expect 2 "--adif --fix of an empty standard input" bash -c "'$tool' --adif - --fix </dev/null"
check "an empty input is not told as empty" grep -q 'il file \(è\|\xC3\xA8\) vuoto' err
# a closed pipe ends it quietly with 1, as it ends the batch and any filter
expect 1 "--adif into a closed pipe" bash -c "set -o pipefail; '$tool' --adif many.orig --home JN61 | head -c 1 >/dev/null"
check "a closed pipe is no error to tell" test ! -s err
# a closed standard error is no free number for the copy of standard input: the messages
# would be written into the log being fixed
printf '<CALL:3>K1A<GRIDSQUARE:4>ZZ99<EOR>\n<CALL:3>K2A<GRIDSQUARE:4>FN31<EOR>\n' >bad.adi
"$tool" --adif - --fix --home JN61 -o told.adi <bad.adi 2>/dev/null
expect 3 "--fix from standard input with standard error closed" bash -c "'$tool' --adif - --fix --home JN61 -o untold.adi <bad.adi 2>&-"
check "a closed standard error changed the fixed log" cmp -s told.adi untold.adi
expect 2 "--edi twice" "$tool" --edi good.edi --edi wrong.edi
check "--edi twice is told as --edi and --adif" grep -q 'due volte' err

# --fix says whether it wrote: 1 nothing written, 3 written with a claim it cannot fix.
sed 's/^CODXC=/CToSc=99999\r\nCODXC=/' wrong.edi >total.edi
expect 3 "--fix of a log whose total no rule gives" "$tool" --edi total.edi --fix -o total.fixed
check "the fixed points were not written" grep -q ';44;;N;N;' total.fixed
sed 's/^CODXC=/CToSc=99999\r\nCODXC=/' good.edi >total.edi
expect 1 "a log whose total no rule gives, checked" "$tool" --edi total.edi
check "an unchecked total is called right" grep -q 'CToSc non si pu' out
expect 3 "--adif --fix with a record left without a distance" "$tool" --adif nohome.adi --fix -o left.adi

# A section after the QSOs: what it holds is not read, and the log is not called right.
printf '[Altro]\r\n240101;1300;OZ2XYW;1;59;002;59;002;;JO65FR;44;;N;N;\r\n' | cat good.edi - >after.edi
expect 1 "QSO lines in a section after [QSORecords]" "$tool" --edi after.edi
check "the lines after [QSORecords] are not told" grep -qx 'velmora-qrb: after.edi: riga 9: \[Altro\] dopo i QSO: 1 riga che segue non .* letta' err
sed 's/^CQSOs=1;1/CQSOs=1;2147483647/' good.edi >multiplier.edi
expect 1 "a band multiplier beyond the limit" "$tool" --edi multiplier.edi
check "the multiplier's limit is not told" grep -q 'non .* un numero da 1 a 1\.000\.000$' err
# what a named ADIF file holds is told with its name
expect 1 "a record of a named ADIF file without home" "$tool" --adif nohome.adi
check "the ADIF message does not name its file" grep -qx 'velmora-qrb: nohome.adi: 1 record non ha MY_GRIDSQUARE: indica il locator di casa con --home' err

# UTF-16 logs, as PowerShell writes them, through the same input as the pairs.
printf '\xff\xfe' >good16.edi && iconv -f UTF-8 -t UTF-16LE good.edi >>good16.edi
expect 0 "a REG1TEST log in UTF-16" "$tool" --edi good16.edi
printf '\xff\xfe' >wrong16.edi && iconv -f UTF-8 -t UTF-16LE wrong.edi >>wrong16.edi
expect 0 "--fix of a REG1TEST log in UTF-16" "$tool" --edi wrong16.edi --fix -o fixed16.edi
check "the fixed UTF-16 log is not the good one in UTF-16" cmp -s fixed16.edi good16.edi
printf '\xfe\xff' >good16.adi && iconv -f UTF-8 -t UTF-16BE good.adi >>good16.adi
expect 0 "an ADIF file in UTF-16" "$tool" --adif good16.adi
check "no row from UTF-16" grep -q $'^1\tK1A\tFN31\tJN61' out
# --adif --fix keeps UTF-16 as --edi does: in place, to another file, to standard output
"$tool" --adif nohome.adi --fix --home JN61 >fixed8.adi
for order in LE:'\xff\xfe' BE:'\xfe\xff'; do
    printf "${order#*:}" >log16.adi && iconv -f UTF-8 -t UTF-16${order%:*} nohome.adi >>log16.adi
    printf "${order#*:}" >want16.adi && iconv -f UTF-8 -t UTF-16${order%:*} fixed8.adi >>want16.adi
    expect 0 "--adif --fix of UTF-16${order%:*} to standard output" bash -c "'$tool' --adif log16.adi --fix --home JN61 >to-stdout.adi"
    check "--adif --fix to standard output is not UTF-16${order%:*}" cmp -s to-stdout.adi want16.adi
    expect 0 "--adif --fix of UTF-16${order%:*} to another file" "$tool" --adif log16.adi --fix --home JN61 -o other16.adi
    check "--adif --fix to another file is not UTF-16${order%:*}" cmp -s other16.adi want16.adi
    expect 0 "--adif --fix of UTF-16${order%:*} in place" "$tool" --adif log16.adi --fix --home JN61 -o log16.adi
    check "--adif --fix in place is not UTF-16${order%:*}" cmp -s log16.adi want16.adi
done
# bytes that are no UTF-16 text (an unpaired surrogate, a lone last byte) stay as they came
u16() { printf "$1" | iconv -f UTF-8 -t UTF-16LE; }
{ printf '\xff\xfe'; u16 '<CALL:3>K1A<GRIDSQUARE:4>FN31<COMMENT:1>'; printf '\x00\xdc'; u16 '<EOR>\n'; printf 'Z'; } >odd16.adi
{ printf '\xff\xfe'; u16 '<CALL:3>K1A<GRIDSQUARE:4>FN31<COMMENT:1>'; printf '\x00\xdc'; u16 '<DISTANCE:6>6848.6<EOR>\n'; printf 'Z'; } >want16.adi
expect 0 "--adif --fix of UTF-16 that is not all text" "$tool" --adif odd16.adi --fix --home JN61 -o odd16.adi
check "--adif --fix changed bytes that are no text" cmp -s odd16.adi want16.adi
for name in wrong good; do
    { printf '\xff\xfe'; head -n 6 $name.edi | iconv -f UTF-8 -t UTF-16LE; u16 'x'; printf '\x00\xd8'; u16 '\r\n';
      tail -n +7 $name.edi | iconv -f UTF-8 -t UTF-16LE; } >odd-$name.edi
done
expect 0 "--edi --fix of UTF-16 that is not all text" "$tool" --edi odd-wrong.edi --fix -o odd-wrong.edi
check "--edi --fix changed bytes that are no text" cmp -s odd-wrong.edi odd-good.edi

# Log fields never drive the terminal.
sed 's/OZ2XYZ/OZ\x1b[2J\xe2\x80\xae/g' good.edi >escape.edi
expect 0 "a call with an escape sequence" "$tool" --edi escape.edi
check "the report passes ESC through" bash -c "! grep -q $'\x1b' out && grep -q 'OZ\\\\x1b' out"
expect 0 "the same as TSV" "$tool" --edi escape.edi --tsv
check "the rows pass ESC through" bash -c "! grep -q $'\x1b' out"

((failures == 0)) && echo ok
exit $((failures > 0))
