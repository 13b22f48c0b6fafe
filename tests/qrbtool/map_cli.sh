#!/usr/bin/env bash
# velmora-qrb --map from the command line: what it writes, and what it refuses.
#   map_cli.sh VELMORA_QRB WORK_DIR
set -uo pipefail
qrb=$1
work=$2
data=$(cd "$(dirname "$0")/data" && pwd)
rm -rf "$work" && mkdir -p "$work/folder.png" || exit 1
# logs without a home of their own, and one of a row that fails
grep -v '^PWWLo=' "$data/contest.edi" >"$work/nohome.edi"
printf '<CALL:3>K1A<GRIDSQUARE:4>FN31<EOR>\n' >"$work/nohome.adi"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name | arguments | status | a text the standard error must hold (-: it must be empty)
# Each run is without XDG_RUNTIME_DIR, as root's shell or a service has it: Qt, which only
# paints the PNG, would say so, and the tool prints only its own words.
while IFS='|' read -r name arguments status message; do
    [[ -z $name || $name == \#* ]] && continue
    eval "set -- $arguments"
    env -u XDG_RUNTIME_DIR "$qrb" "$@" >"$work/out" 2>"$work/err"
    got=$?
    ((got == status)) || fail "$name: status $got, not $status ($(head -c 300 "$work/err"))"
    if [[ $message == - ]]; then
        [[ -s $work/err ]] && fail "$name: standard error not empty: $(head -c 300 "$work/err")"
    elif ! grep -qF -- "$message" "$work/err"; then
        fail "$name: no '$message' in: $(head -c 300 "$work/err")"
    fi
done <<ROWS
svg|--map "$work/a.svg" JN61FV FN31PR|0|-
home alone|--map "$work/home.svg" IN80DO|0|-
png, its size|--map "$work/b.PNG" --size 300 JN61FV FN31PR|0|-
close up, a decimal comma|--map="$work/c.svg" --radius 1500,5 --size=400 JN61FV JN45FL|0|-
neither png nor svg|--map "$work/a.jpg" JN61FV|2|deve finire in .png o .svg
too small|--map "$work/a.svg" --size 50 JN61FV|2|--size 50: ci vuole un numero intero
not a number|--map "$work/a.svg" --size 1e3 JN61FV|2|--size 1e3
too close|--map "$work/a.svg" --radius 100 JN61FV|2|da 300 a 20016
the night|--map "$work/n.svg" --time 2027-01-04T18:30Z JN61FV FN31PR|0|-
the night now, png|--map "$work/n.png" --size 300 --time now JN61FV|0|-
time without its Z|--map "$work/a.svg" --time 2027-01-04T18:30 JN61FV|2|--time 2027-01-04T18:30: ci vuole l'ora UTC come AAAA-MM-GGTHH:MMZ
time in small letters|--map "$work/a.svg" --time 2027-01-04t18:30z JN61FV|2|ci vuole l'ora UTC
time with seconds|--map "$work/a.svg" --time 2027-01-04T18:30:00Z JN61FV|2|ci vuole l'ora UTC
hour 24|--map "$work/a.svg" --time 2027-01-04T24:00Z JN61FV|2|ci vuole l'ora UTC
not now|--map "$work/a.svg" --time NOW JN61FV|2|--time NOW: ci vuole
no such day|--map "$work/a.svg" --time 2027-02-29T12:00Z JN61FV|2|--time 2027-02-29T12:00Z: ci vuole una data che esiste, dal 1800-01-01 al 2200-12-31
beyond the Sun's dates|--map "$work/a.svg" --time 2201-01-01T00:00Z JN61FV|2|dal 1800-01-01 al 2200-12-31
time without map|--time now JN61FV FN31PR|2|--size, --radius, --time, --band e --title vanno con --map
no home|--map "$work/a.svg"|2|vuole il locator HOME
several DX|--map "$work/d.svg" JN61FV FN31PR IO91WM QF56OD|0|-
the antipode|--map "$work/p.svg" JN61FV AE68FC|0|-
strict, a title|--map "$work/s.svg" --strict --title "Contest & co" JN61 JN45|0|-
no title|--map "$work/t.svg" --title "" JN61FV FN31PR|0|-
strict refuses what it refuses alone|--map "$work/a.svg" --strict JN6IFV|1|JN6IFV: Posizione 4
title without map|--title x JN61FV FN31PR|2|--title vanno con --map
size without map|--size 300 JN61FV FN31PR|2|--size, --radius, --time, --band e --title vanno con --map
map and a batch option|--map "$work/a.svg" --tsv JN61FV|2|con --map vanno solo
size twice|--map "$work/a.svg" --size 300 --size=400 JN61FV|2|--size dato due volte: 400 è il secondo
radius twice|--map "$work/a.svg" --radius 1500 --radius 2000 JN61FV|2|--radius dato due volte: 2000 è il secondo
map of a log and a locator|--edi x.edi --map "$work/a.svg" JN61FV|2|centrata sulla casa del log: JN61FV è di troppo
a log, the map first|--map "$work/edi.svg" --edi "$data/contest.edi"|0|non disegnati 1 doppio, 1 ripetuto senza D, 1 senza locator, 1 con un locator non valido
a log, the map after it, png|--adif "$data/field_day.adi" --map "$work/adif.png" --size 400|0|record 12, riga 17: GRIDSQUARE JN4: servono 4, 6 o 8 caratteri
a band|--map "$work/band.svg" --adif "$data/field_day.adi" --band 70cm|0|non disegnati
a band not in the log|--map "$work/a.svg" --adif "$data/field_day.adi" --band 6m|1|--band 6m: nessun QSO su quella banda (ci sono: 2m, 70cm, 23cm)
a band of a contest log|--map "$work/a.svg" --edi "$data/contest.edi" --band 2m|2|--band va con --adif
a band without a log|--map "$work/a.svg" --band 2m JN61FV|2|--band va con --edi o --adif
two logs|--map "$work/a.svg" --edi "$data/contest.edi" --adif "$data/field_day.adi"|2|--adif non va con
a log that is not there|--map "$work/a.svg" --edi "$work/missing.edi"|1|missing.edi: file inesistente
not REG1TEST|--map "$work/a.svg" --edi "$data/field_day.adi"|2|non è un log REG1TEST
not ADIF|--map "$work/a.svg" --adif "$work/nohome.edi"|2|nohome.edi: è un log REG1TEST (EDI), non ADIF
no PWWLo|--map "$work/a.svg" --edi "$work/nohome.edi"|1|nohome.edi: manca PWWLo, il locator di casa: indicalo con --home
no PWWLo, but --home|--map "$work/nohome.svg" --edi "$work/nohome.edi" --home JN63GN|0|non disegnati
a short --home for REG1TEST|--map "$work/a.svg" --edi "$work/nohome.edi" --home JN63|2|--home JN63: per un log REG1TEST serve un locator di 6 caratteri
no MY_GRIDSQUARE|--map "$work/a.svg" --adif "$work/nohome.adi"|1|nohome.adi: manca il locator di casa: i record non hanno MY_GRIDSQUARE: indicalo con --home
no MY_GRIDSQUARE, but --home|--map "$work/nohome2.svg" --adif "$work/nohome.adi" --home JN61|0|-
a log and several DX|--map "$work/a.svg" --adif "$data/field_day.adi" JN61FV FN31PR|2|centrata sulla casa del log: JN61FV è di troppo
a log and strict|--map "$work/a.svg" --strict --edi "$data/contest.edi"|2|--strict non va con un log
a log, its own title|--map "$work/title.svg" --adif "$data/field_day.adi" --band 2m --title "Field day"|0|non disegnati
not a locator|--map "$work/a.svg" JN6 FN31PR|1|JN6: Posizione 4: ci vuole una cifra da 0 a 9
no such folder|--map "$work/no/such/a.svg" JN61FV|1|no/such/a.svg: file inesistente
png, no such folder|--map "$work/no/such/a.png" JN61FV|1|no/such/a.png: file inesistente
a folder by the name|--map "$work/folder.png" JN61FV|1|folder.png: è una cartella
ROWS
# the maps written, and nothing else: no temporary file, no folder of a failed write
left=$(ls -A "$work" | tr '\n' ' ')
[[ $left == "a.svg adif.png b.PNG band.svg c.svg d.svg edi.svg err folder.png home.svg n.png n.svg nohome.adi nohome.edi nohome.svg nohome2.svg out p.svg s.svg t.svg title.svg " ]] || fail "left in the folder: $left"

# A write that fails leaves the old map as it was, and nothing of its own; a name is the
# bytes typed, in whatever encoding.
faults=$work/faults
mkdir -p "$faults" && cp "$work/b.PNG" "$faults/old.png" && cp "$work/a.svg" "$faults/old.svg"
for old in old.png old.svg; do
    # the write fails (EFBIG) when XFSZ is ignored, and XFSZ ends the run when it is not
    (trap '' XFSZ; ulimit -f 1; exec "$qrb" --map "$faults/$old" --size 1000 JN61FV FN31PR) 2>"$work/err"
    got=$?
    ((got == 1)) || fail "$old on a full disk: status $got, not 1"
    # the tool's one line, and nothing of the encoder's or Qt's
    [[ $(cat "$work/err") == "velmora-qrb: $faults/$old: file troppo grande" ]] ||
        fail "$old on a full disk: $(head -c 300 "$work/err")"
    (ulimit -f 1; exec "$qrb" --map "$faults/$old" --size 1000 JN61FV FN31PR) 2>/dev/null
    got=$?
    ((got == 153)) || fail "$old beyond ulimit -f: status $got, not 153"
done
cmp -s "$faults/old.png" "$work/b.PNG" || fail "a failed write changed the old PNG"
cmp -s "$faults/old.svg" "$work/a.svg" || fail "a failed write changed the old SVG"
mkdir "$faults/"$'cartella\xff'
for name in $'mappa\xff.png' $'mappa\xe8.svg' $'cartella\xff/mappa.png'; do
    "$qrb" --map "$faults/$name" --size 200 JN61FV 2>"$work/err" || fail "the name $name: $(head -c 300 "$work/err")"
    [[ -s $faults/$name ]] || fail "no map by the name $name"
done
left=$(cd "$faults" && ls -A . $'cartella\xff' | tr '\n' ' ')
[[ $left == $'.: cartella\xff mappa\xe8.svg mappa\xff.png old.png old.svg  cartella\xff: mappa.png ' ]] ||
    fail "left in the folder: $left"

head -c 5 "$work/a.svg" | grep -q '<?xml' || fail "a.svg is no XML document"
if command -v xmllint >/dev/null; then
    xmllint --noout "$work/a.svg" "$work/c.svg" "$work/d.svg" "$work/p.svg" "$work/s.svg" "$work/edi.svg" || fail "the SVG is not well-formed"
fi
if command -v identify >/dev/null; then
    [[ $(identify -format '%m %wx%h' "$work/b.PNG") == "PNG 300x300" ]] || fail "b.PNG is not a 300x300 PNG"
fi
grep -q 'FN31PR</text>' "$work/a.svg" || fail "the DX is not named on the map"
# the title: home, each DX with the window's distance and bearing; --title's own, escaped
grep -q '>JN61FV → FN31PR: 6736 km, 301°</text>' "$work/a.svg" || fail "a.svg has not the default title"
grep -q '>JN61FV → FN31PR: 6736 km, 301°; IO91WM: 1433 km, 323°; QF56OD: 16324 km, 89°</text>' "$work/d.svg" ||
    fail "d.svg has not the title of every DX"
for dx in FN31PR IO91WM QF56OD; do
    grep -q ">$dx</text>" "$work/d.svg" || fail "d.svg does not name $dx"
done
[[ $(grep -o 'M500.0 500.0L' "$work/d.svg" | wc -l) -ge 4 ]] || fail "d.svg has not a path from home to each DX"
grep -q '>Contest &amp; co</text>' "$work/s.svg" || fail "s.svg has not its own title"
grep -q '>JN61FV → AE68FC: 20016 km, antipodo: ogni direzione</text>' "$work/p.svg" ||
    fail "p.svg does not say that every bearing leads to the antipode"
grep -q '→' "$work/t.svg" && fail "t.svg has a title though --title gave none"
# a log's map: the log's name, home and ODX, as the ODX's label names it; --title's own
grep -q '>contest.edi: JN63GN, ODX G4CCH 1314 km</text>' "$work/edi.svg" || fail "edi.svg has not the log's title"
grep -q '>field_day.adi (70cm): JO31NF, ODX ' "$work/band.svg" || fail "band.svg has not the band in its title"
grep -q '>Field day</text>' "$work/title.svg" || fail "title.svg has not its own title"
# the night for other programs to find; none without --time
for class in night twilight sun; do
    grep -q "class=\"$class\"" "$work/n.svg" || fail "no class=\"$class\" in n.svg"
done
grep -q 'class=' "$work/a.svg" && fail "a.svg has a night without --time"
# read whole first: grep -q stops at the first match, and the tool's write after it fails
"$qrb" --help >"$work/help.txt"
grep -q -- '--map FILE' "$work/help.txt" || fail "--help says nothing of --map"

((failures == 0)) && echo "all rows passed"
exit $((failures > 0))
