#!/usr/bin/env bash
# velmora-qrb --edi and --adif as a script uses them: exit statuses, standard input, -o
# that leaves its file alone when the log cannot be read whole, a log fixed in place.
# Usage: logs_cli.sh VELMORA_QRB WORK_DIR
set -uo pipefail
tool=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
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
[[ $(ls | grep -c tmp) == 0 ]] || { echo "FAIL: a temporary file was left"; failures=$((failures + 1)); }
expect 0 "--fix from standard input" bash -c "'$tool' --adif - --fix <good.adi"
grep -q '<DISTANCE:' out || { echo "FAIL: nothing added from standard input"; failures=$((failures + 1)); }

expect 2 "--fix with --tsv" "$tool" --edi good.edi --fix --tsv
expect 2 "--overwrite without --fix" "$tool" --adif good.adi --overwrite
expect 2 "--edi and --adif together" "$tool" --edi good.edi --adif good.adi
expect 2 "-o without a log" "$tool" -o x JN61FV FN31PR

((failures == 0)) && echo ok
exit $((failures > 0))
