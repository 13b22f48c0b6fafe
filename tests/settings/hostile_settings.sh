#!/usr/bin/env bash
# Builds the settings probe (probe/) with values that a shell, ninja, XML, a desktop entry or
# a resource script would take apart: nothing may run, and every generated file must give
# each value back as it was set. Given a folder to keep it in, it builds the whole package
# with them too, reads them back from its control fields, changelog, copyright file, manual
# page, pictures and information window, and has lintian check it. Last, refused values
# must stop configuring.
# Usage: hostile_settings.sh [ICO [PACKAGE_TREE_DIR]]   (ICO: any icon, for the version record)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ico=${1:-} tree=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f "${marker:-}"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# runs a step with its output kept, shown only when it fails
step() { "${@:2}" >"$work/log" 2>&1 || { cat "$work/log"; fail "$1"; }; }
same() { [[ $2 == "$3" ]] || fail "$1: '$2', not '$3'"; }
[[ -z $tree ]] || { mkdir -p "$tree" && tree=$(cd "$tree" && pwd); }
# The file a command smuggled into a setting would make, named in the values: in /tmp, as
# the URL takes none of the blanks or letters the checkout's path may have, and the same
# for each run on a package tree, whose build the same values keep.
marker=/tmp/velmora-hostile-$(id -u)-$(printf '%s' "${tree:-$work}" | sha256sum | cut -c1-16)
rm -f "$marker"

url="HTTPS://Example.ORG/a;b?c=1&d='e'\$(touch\$IFS$marker)#f"
url_written="https://example.org/${url#*.ORG/}"   # scheme and host in lower case
name="<b>Niccolò</b>, x\`touch $marker\` & <Co>; \"Rossi\" \\ \$(touch $marker) \${x} @VELMORA_AUTHOR_CALL@"
call=" IK0ABC;y"   # not the default, and a leading blank, which a desktop entry would drop unescaped
email="o'hara&cò\$x@xn--citt-5qa.example"
summary="Sommario; con & <segni> \"vari\" e à"   # the probe project's DESCRIPTION
settings=("-DVELMORA_HOME_URL=$url" "-DVELMORA_AUTHOR_NAME=$name" "-DVELMORA_AUTHOR_CALL=$call"
    "-DVELMORA_AUTHOR_EMAIL=$email")

step "configure with accepted values" cmake -S "$here/probe" -B "$work/build" -G Ninja "-DVELMORA_ICO=$ico" "${settings[@]}"
step "build" cmake --build "$work/build"
[[ ! -e $marker ]] || fail "a setting ran a command"
mapfile -t got < <("$work/build/settings_probe" "$work/name.utf16")
want=("$url_written" "$name" "$call" "$email" "org.example.Velmora" "4.5.6" "$summary" "joined: $call")
for i in "${!want[@]}"; do same "header value $i" "${got[i]-}" "${want[i]}"; done
cmp -s "$work/name.utf16" <(printf '%s' "$name" | iconv -f UTF-8 -t UTF-16LE) || fail "name as UTF-16"

files=$work/build/files
metainfo=$files/org.example.Velmora.metainfo.xml
step "metainfo" appstreamcli validate --no-net "$metainfo"
xml() { xmllint --xpath "string($1)" "$metainfo"; }
same "metainfo developer" "$(xml //developer_name)" "$name, $call"
same "metainfo home page" "$(xml '//url[@type="homepage"]')" "$url_written"
same "metainfo summary" "$(xml //summary)" "$summary"
same "metainfo release" "$(xml //release/@version)" 4.5.6

desktop=$files/org.example.Velmora.desktop
step "desktop entry" desktop-file-validate "$desktop"
# a key's value as the entry's readers take it: \s and \\ undone and, for a list (a second
# argument), one item a line, split at the semicolons that \; does not escape
entry() {
    local v backslash='\'
    v=$(sed -n "s/^$1=//p" "$desktop")
    v=${v//\\\\/$'\1'}
    [[ -z ${2:-} ]] || { v=${v//\\;/$'\2'}; v=${v//;/$'\n'}; v=${v//$'\2'/;}; }
    v=${v//\\s/ }
    [[ $v != *\\* ]] || fail "desktop entry: an unknown escape in $1"
    printf '%s' "${v//$'\1'/$backslash}"
}
same "desktop comment" "$(entry Comment)" "$summary"
mapfile -t items < <(entry Keywords list)
same "desktop keywords" "${items[-2]-}|${items[-1]-}" "$call|$name"
echo "ok: the header, the metainfo and the desktop entry give the values back"

if [[ -n $ico ]] && type -P x86_64-w64-mingw32-windres x86_64-w64-mingw32-g++ wrestool >/dev/null; then
    x86_64-w64-mingw32-windres "$files/velmora.rc" -O coff -o "$work/velmora.res"
    echo 'int main() { return 0; }' | x86_64-w64-mingw32-g++ -x c++ - -x none "$work/velmora.res" -o "$work/probe.exe"
    wrestool -x --raw --type=16 "$work/probe.exe" >"$work/version.bin"
    strings=$(iconv -c -f UTF-16LE -t UTF-8 "$work/version.bin" | tr '\0' '\n')
    for want in "$name, $call" "$summary" "4.05"; do grep -qxF -- "$want" <<<"$strings" || fail "version: '$want'"; done
    # the fixed part after its signature: file version 4.5.6.0 as two 32-bit words
    hex=$(od -An -v -tx1 "$work/version.bin" | tr -d ' \n')
    hex=${hex#*bd04effe}
    same "numeric version" "${hex:8:16}" 0500040000000600
    echo "ok: the version record reads back the values"
fi

if [[ -n $tree ]]; then
    step "configure the package" cmake -S "$here/../.." -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVELMORA_DISTRIBUTION_FLAGS=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
        "-DCMAKE_PROJECT_Velmora_INCLUDE=$here/render/hook.cmake" "${settings[@]}"
    step "build the package" cmake --build "$tree/build" -j 2
    (cd "$tree/build" && step cpack cpack -G DEB -B "$work/out")
    [[ ! -e $marker ]] || fail "a setting ran a command in the package build"
    deb=$(ls "$work"/out/*.deb)
    # the name as the phrase of a contact: quoted, '\' and '"' as quoted pairs
    phrase=${name//\\/\\\\}
    contact="\"${phrase//\"/\\\"}\" <$email>"
    same Maintainer "$(dpkg-deb -f "$deb" Maintainer)" "$contact"
    same Homepage "$(dpkg-deb -f "$deb" Homepage)" "$url_written"
    dpkg-deb -x "$deb" "$work/root"
    doc=$work/root/usr/share/doc/velmora
    same changelog "$(gzip -dc "$doc/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Maintainer)" "$contact"
    field() { sed -n "s/^$1: //p" "$doc/copyright"; }
    same "copyright contact" "$(field Upstream-Contact)" "$contact"
    same "copyright source" "$(field Source)" "$url_written"
    [[ $(field Copyright) == *" $name, $call" ]] || fail "copyright holder: $(field Copyright)"
    # in the C locale man would write the name's ò as o
    page=$(LC_ALL=C.UTF-8 MANWIDTH=10000 man -P cat -l "$work/root/usr/share/man/man1/Velmora.1.gz" 2>"$work/log")
    [[ ! -s $work/log ]] || { cat "$work/log"; fail "the manual page gives warnings"; }
    grep -qF -- "$name, $call <$email>" <<<"$page" || { echo "$page"; fail "the manual page lacks the author"; }
    grep -qF -- "$url_written" <<<"$page" || fail "the manual page lacks the home page"

    # The pictures drawn from the call sign carry it as their "Author" text: the installed
    # icons, and the house (at both sizes) and the icons inside the program, where each is a
    # PNG text chunk: its length, "tEXt", "Author", a NUL and the text.
    icons=("$work"/root/usr/share/icons/hicolor/*/apps/*.png)
    for png in "${icons[@]}"; do same "${png#"$work/root"}" "$(convert "$png" -format '%[Author]' info:)" "$call"; done
    program=$work/root/usr/bin/Velmora
    chunks=$(LC_ALL=C grep -aobF tEXtAuthor "$program" | cut -d: -f1)
    for at in $chunks; do
        length=$(od -An -tu4 --endian=big -j $((at - 4)) -N 4 "$program")
        same "a picture in the program" "$(dd if="$program" bs=1 skip=$((at + 11)) count=$((length - 7)) status=none)" "$call"
    done
    same "pictures in the program" "$(wc -w <<<"$chunks")" $((${#icons[@]} + 2))
    echo "ok: control fields, changelog, copyright file, manual page and pictures give the values back"

    mkdir "$work/tmp"  # lintian leaves a folder per run in TMPDIR: one that goes with this run
    TMPDIR=$work/tmp step lintian lintian --fail-on error,warning --info "$deb"
    mapfile -t shown < <(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$tree/build/settings_render/settings_render")
    [[ ${shown[0]-} == "Label2"$'\t'"plain"$'\t'*"$name, $call"* ]] || fail "information window: ${shown[0]-}"
    [[ ${shown[1]-} == "Label3"$'\t'"plain"$'\t'*"$email"* ]] || fail "information window: ${shown[1]-}"
    echo "ok: lintian takes the package, and the information window shows the values as plain text"
fi

# The checks themselves are settings_check_test's; here, that a refusal stops configuring.
refuse() {
    rm -rf "$work/refused"
    ! cmake -S "$here/probe" -B "$work/refused" "-D$1=$2" >"$work/log" 2>&1 || fail "$1='$2' configured"
    # CMake wraps a long message over indented lines
    tr '\n' ' ' <"$work/log" | tr -s ' ' | grep -qF -- "$1 $3" || { cat "$work/log"; fail "message for $1"; }
    [[ ! -e $marker ]] || fail "a refused setting ran a command"
}
refuse VELMORA_HOME_URL "https://example.org/\$(touch\${IFS}$marker)" "may not hold the character '{'"
refuse VELMORA_AUTHOR_NAME $'Paolo\n x' "may not hold the control character U+000A"
echo "ok: refused values stop configuring with the setting and the character"
