#!/usr/bin/env bash
# velmora-qrb.exe's files under Wine on names outside code page 1252, in a folder with an
# accent: logs read, fixed in place with -o onto the log itself and named in messages as
# typed; a batch of -f and a map written. Each case is one run of the program; its check is
# a text its standard output or error must hold, or one the file must hold afterwards.
#
#   logs_in_place.sh RUN_SH QT_BIN DIR VELMORA-QRB.EXE
set -uo pipefail
run=$1 qt_bin=$2 dir=$(realpath -m "$3") program=$4
work=$dir/work
rm -rf "$work"
folder="$work/Log è"
mkdir -p "$folder"
winpath() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }
export WINEPATH
WINEPATH=$(winpath "$qt_bin")
w=$(winpath "$folder")

# 40 points claimed, 44 scored; an ADIF record without DISTANCE
edi='[REG1TEST;1]\r\nPWWLo=JO55WW\r\nCQSOs=1;1\r\nCQSOP=40\r\nCODXC=OZ2XYZ;JO65FR;43\r\n[Remarks]\r\n[QSORecords;1]\r\n240101;1200;OZ2XYZ;1;59;001;59;001;;JO65FR;40;;N;N;\r\n'
printf "$edi" >"$folder/log.edi"
printf "$edi" >"$folder/Łódź.edi"
printf "$edi" >"$folder/Łódź due.edi"
printf '<CALL:3>K1A<GRIDSQUARE:4>FN31<MY_GRIDSQUARE:4>JN61<EOR>\r\n' >"$folder/log.adi"
cp "$folder/log.adi" "$folder/Łódź.adi"
printf 'JN61FV JN45FL\r\n' >"$folder/Łódź.txt"
# the longest name a folder holds: the temporary name is kept within it
long=$(printf 'L%.0s' $(seq 5 255)).adi
cp "$folder/log.adi" "$folder/$long"

# name | arguments, tab-separated | status | where the check looks (out, err, or a file) | text
cases="edi in place|--edi	$w\\log.edi	--fix	-o	$w\\log.edi|0|log.edi|CQSOP=44
adif in place|--adif	$w\\log.adi	--fix	-o	$w\\log.adi|0|log.adi|<DISTANCE:6>6848.6<EOR>
read Łódź.edi|--edi	$w\\Łódź.edi|1|out|riga 8  OZ2XYZ  JO65FR  dichiarati 40, calcolati 44
Łódź.edi in place|--edi	$w\\Łódź.edi	--fix	-o	$w\\Łódź.edi|0|Łódź.edi|;JO65FR;44;;N;N;
Łódź.adi in place|--adif	$w\\Łódź.adi	--fix	-o	$w\\Łódź.adi|0|Łódź.adi|<DISTANCE:6>6848.6<EOR>
to a new name|--edi	$w\\Łódź due.edi	--tsv	-o	$w\\Żółw.tsv|1|Żółw.tsv|OZ2XYZ
named as typed|--edi	$w\\Łódź.adi|2|err|velmora-qrb: $w\\Łódź.adi: non è un log REG1TEST
missing, as typed|--adif	$w\\Ćma.adi|1|err|velmora-qrb: $w\\Ćma.adi: file inesistente
pairs of -f|-f	$w\\Łódź.txt|0|out|QRB JN61FV - JN45FL: 512 km
a map|--map	$w\\Żółw.svg	JN61FV|0|Żółw.svg|<svg
the longest name in place|--adif	$w\\$long	--fix	-o	$w\\$long|0|$long|<DISTANCE:6>6848.6<EOR>"

failed=0
while IFS='|' read -r name args status where text; do
    bad=0
    IFS=$'\t' read -ra argv <<<"$args"
    bash "$run" "$dir" "$program" "${argv[@]}" >"$work/out" 2>"$work/err"
    got=$?
    case $where in
        out | err) subject=$work/$where ;;
        *) subject=$folder/$where ;;
    esac
    if ((got != status)); then
        echo "FAIL $name: status $got, not $status"
        bad=1
    fi
    # grep reads it all: with -q it would stop early, and pipefail count tr's broken pipe
    if ! tr -d '\r' <"$subject" 2>/dev/null | grep -F -- "$text" >/dev/null; then
        echo "FAIL $name: $where does not hold: $text"
        bad=1
    fi
    if ((bad)); then
        failed=1
        sed 's/^/  out| /' "$work/out"
        sed 's/^/  err| /' "$work/err"
    fi
done <<<"$cases"
# Qt paints the PNG and says nothing of itself: the tool prints only its own words
bash "$run" "$dir" "$program" --map "$w\\Żółw.png" --size 200 JN61FV FN31PR >"$work/out" 2>"$work/err"
got=$?
if ((got != 0)) || [[ -s $work/err || ! -s $folder/Żółw.png ]]; then
    echo "FAIL a PNG map: status $got, or a word on standard error, or no file"
    sed 's/^/  err| /' "$work/err"
    failed=1
fi
# a replacement leaves no temporary file behind
if leftover=$(find "$folder" -name '.*.tmp' | grep .); then
    echo "FAIL: temporary files left: $leftover"
    failed=1
fi
((failed)) && exit 1
echo "velmora-qrb.exe under Wine: $(wc -l <<<"$cases") cases on names outside code page 1252, in place and as typed"
