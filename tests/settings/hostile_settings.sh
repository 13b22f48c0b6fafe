#!/usr/bin/env bash
# Configures and builds the settings probe with values that a shell, ninja, XML, a desktop
# entry or a resource script would take apart, and checks that nothing ran, that the build
# passed and that every generated file gives each value back as it was set. With a source
# tree and a folder to keep it in, it then builds the whole package with those values and
# reads them back from its control fields, changelog, copyright file, manual page and
# information window, and has lintian check it. Last, values the settings refuse must stop
# configuring with the setting and the character named.
# Usage: hostile_settings.sh PROBE_SOURCE_DIR [SOURCE_DIR PACKAGE_TREE_DIR]
set -euo pipefail
probe=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
tree=${3:-}
if [[ -n $tree ]]; then
    mkdir -p "$tree"
    tree=$(cd "$tree" && pwd)
fi
# The file a command smuggled into a setting would make. It goes into the values, and the
# URL takes no blank or letter outside ASCII, which the checkout's own path may have: a
# name of letters and digits in /tmp instead, fixed for the package tree (the same values
# each run keep it built) and apart for each tree.
marker=/tmp/velmora-hostile-$(id -u)-$(printf '%s' "${tree:-$work}" | sha256sum | cut -c1-16)
rm -f "$marker"
trap 'rm -rf "$work"; rm -f "$marker"' EXIT

url="HTTPS://Example.ORG/a;b?c=1&d='e'\$(touch\$IFS$marker)#f"
url_written="https://example.org/${url#*.ORG/}"   # scheme and host in lower case
name="<b>Niccolò</b>, x\`touch $marker\` & <Co>; \"Rossi\" \\ \$(touch $marker) \${x} @VELMORA_AUTHOR_CALL@"
call=" IZ0VEL;y"   # a leading blank, which a desktop entry would drop unescaped
email="o'hara&cò\$x@xn--citt-5qa.example"
summary="Sommario; con & <segni> \"vari\" e à"   # the probe project's DESCRIPTION
# the name as the phrase of a contact: quoted, '\' and '"' as quoted pairs
phrase=${name//\\/\\\\}
phrase="\"${phrase//\"/\\\"}\""

configure() {
    cmake -S "$probe" -B "$work/build" -G Ninja "$@" \
        "-DVELMORA_HOME_URL=$url" "-DVELMORA_AUTHOR_NAME=$name" "-DVELMORA_AUTHOR_CALL=$call" \
        "-DVELMORA_AUTHOR_EMAIL=$email"
}
configure >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure refused accepted values"; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build"; }
[[ ! -e $marker ]] || fail "a setting ran a command"

# the program's strings
mapfile -t got < <("$work/build/settings_probe" "$work/name.utf16")
want=("$url_written" "$name" "$call" "$email" "org.example.Velmora" "4.5.6" "$summary" "joined: $call")
for i in "${!want[@]}"; do
    [[ ${got[i]-} == "${want[i]}" ]] || fail "header value $i: '${got[i]-}', not '${want[i]}'"
done
cmp -s "$work/name.utf16" <(printf '%s' "$name" | iconv -f UTF-8 -t UTF-16LE) || fail "name as UTF-16"
echo "ok: the header holds every value byte for byte"

files=$work/build/files
metainfo=$files/org.example.Velmora.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" || { cat "$work/appstream.log"; fail "metainfo"; }
xml() { xmllint --xpath "string($1)" "$metainfo"; }
[[ $(xml //developer_name) == "$name, $call" ]] || fail "metainfo developer: $(xml //developer_name)"
[[ $(xml '//url[@type="homepage"]') == "$url_written" ]] || fail "metainfo home page: $(xml '//url')"
[[ $(xml //summary) == "$summary" ]] || fail "metainfo summary: $(xml //summary)"
[[ $(xml //release/@version) == 4.5.6 ]] || fail "metainfo release: $(xml //release/@version)"
echo "ok: the metainfo is valid and gives the values back"

desktop=$files/org.example.Velmora.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
# undoes the entry's escapes the way its readers do: \s \\ and, inside lists, \;
unescape() {
    local v=$1 out="" c
    while [[ -n $v ]]; do
        c=${v:0:1}
        v=${v:1}
        if [[ $c == \\ ]]; then
            c=${v:0:1}
            v=${v:1}
            case $c in s) c=" " ;; \\ | \;) ;; *) fail "unknown escape \\$c" ;; esac
        fi
        out+=$c
    done
    printf '%s' "$out"
}
comment=$(sed -n 's/^Comment=//p' "$desktop")
[[ $(unescape "$comment") == "$summary" ]] || fail "desktop comment: $comment"
keywords=$(sed -n 's/^Keywords=//p' "$desktop")
# split on the semicolons that are not escaped
items=()
item=""
while [[ -n $keywords ]]; do
    c=${keywords:0:1}
    keywords=${keywords:1}
    if [[ $c == \\ ]]; then
        item+=$c${keywords:0:1}
        keywords=${keywords:1}
    elif [[ $c == ";" ]]; then
        items+=("$(unescape "$item")")
        item=""
    else
        item+=$c
    fi
done
[[ " ${items[-2]-} ${items[-1]-}" == " $call $name" ]] || fail "desktop keywords: ${items[*]}"
echo "ok: the desktop entry is valid and gives the values back"

if command -v x86_64-w64-mingw32-windres >/dev/null && command -v x86_64-w64-mingw32-g++ >/dev/null &&
    command -v wrestool >/dev/null; then
    x86_64-w64-mingw32-windres "$files/velmora.rc" -O coff -o "$work/velmora.res"
    echo 'int main() { return 0; }' >"$work/main.cpp"
    x86_64-w64-mingw32-g++ "$work/main.cpp" "$work/velmora.res" -o "$work/probe.exe"
    wrestool -x --raw --type=16 "$work/probe.exe" >"$work/version.bin"
    strings=$(iconv -c -f UTF-16LE -t UTF-8 "$work/version.bin" | tr '\0' '\n')
    for want in "$name, $call" "$summary" "4.05"; do
        grep -qxF -- "$want" <<<"$strings" || fail "version record lacks '$want'"
    done
    # the fixed part after its signature: file version 4.5.6.0 as two 32-bit words
    hex=$(od -An -v -tx1 "$work/version.bin" | tr -d ' \n')
    fixed=${hex#*bd04effe}
    [[ ${fixed:8:16} == 0500040000000600 ]] || fail "numeric version ${fixed:8:16}"
    echo "ok: the version record reads back the values"
fi

if [[ -n $tree ]]; then
    source=$2
    cmake -S "$source" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_DISTRIBUTION_FLAGS=ON \
        -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF "-DCMAKE_PROJECT_Velmora_INCLUDE=$here/render/hook.cmake" \
        "-DVELMORA_HOME_URL=$url" "-DVELMORA_AUTHOR_NAME=$name" "-DVELMORA_AUTHOR_CALL=$call" \
        "-DVELMORA_AUTHOR_EMAIL=$email" >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log"; fail "configure the package"; }
    cmake --build "$tree/build" -j 2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build the package"; }
    (cd "$tree/build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
    [[ ! -e $marker ]] || fail "a setting ran a command in the package build"
    deb=$(ls "$work"/out/*.deb)
    contact="$phrase <$email>"
    [[ $(dpkg-deb -f "$deb" Maintainer) == "$contact" ]] || fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
    [[ $(dpkg-deb -f "$deb" Homepage) == "$url_written" ]] || fail "Homepage: $(dpkg-deb -f "$deb" Homepage)"
    dpkg-deb -x "$deb" "$work/root"
    doc=$work/root/usr/share/doc/velmora
    gzip -dc "$doc/changelog.Debian.gz" >"$work/changelog"
    [[ $(dpkg-parsechangelog -l "$work/changelog" -S Maintainer) == "$contact" ]] ||
        fail "changelog: $(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)"
    field() { sed -n "s/^$1: //p" "$doc/copyright"; }
    [[ $(field Upstream-Contact) == "$contact" ]] || fail "copyright contact: $(field Upstream-Contact)"
    [[ $(field Source) == "$url_written" ]] || fail "copyright source: $(field Source)"
    [[ $(field Copyright) == *" $name, $call" ]] || fail "copyright holder: $(field Copyright)"
    page=$(MANWIDTH=10000 man -P cat -l "$work/root/usr/share/man/man1/Velmora.1.gz" 2>"$work/man.log")
    [[ ! -s $work/man.log ]] || { cat "$work/man.log"; fail "the manual page gives warnings"; }
    grep -qF -- "$name, $call <$email>" <<<"$page" || { echo "$page"; fail "the manual page lacks the author"; }
    grep -qF -- "$url_written" <<<"$page" || fail "the manual page lacks the home page"
    echo "ok: control fields, changelog, copyright file and manual page give the values back"

    # lintian leaves a folder per run in TMPDIR: give it one that goes with this run
    mkdir "$work/tmp"
    TMPDIR=$work/tmp lintian --fail-on error,warning --info "$deb" || fail "lintian on the package with these values"
    echo "ok: lintian accepts the package built with these values"

    mapfile -t shown < <(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$tree/build/settings_render/settings_render")
    [[ ${shown[0]-} == "Label2"$'\t'"plain"$'\t'*"$name, $call"* ]] || fail "information window: ${shown[0]-}"
    [[ ${shown[1]-} == "Label3"$'\t'"plain"$'\t'*"$email"* ]] || fail "information window: ${shown[1]-}"
    echo "ok: the information window shows the values as plain text"
fi

refuse() {
    local setting=$1 value=$2 expect=$3
    rm -rf "$work/build"
    if cmake -S "$probe" -B "$work/build" "-D$setting=$value" >"$work/refused.log" 2>&1; then
        fail "$setting='$value' configured"
    fi
    # CMake wraps a long message over indented lines
    tr '\n' ' ' <"$work/refused.log" | tr -s ' ' | grep -qF -- "$expect" ||
        { cat "$work/refused.log"; fail "message for $setting"; }
    [[ ! -e $marker ]] || fail "a refused setting ran a command"
}
refuse VELMORA_HOME_URL "https://example.org/\$(touch\${IFS}$marker)" "VELMORA_HOME_URL may not hold the character '{'"
refuse VELMORA_HOME_URL "https://example.org/\`touch $marker\`" "VELMORA_HOME_URL may not hold the character '\`'"
refuse VELMORA_AUTHOR_NAME $'Paolo\n x' "VELMORA_AUTHOR_NAME may not hold the control character U+000A"
refuse VELMORA_AUTHOR_CALL $'IZ0\rVEL' "VELMORA_AUTHOR_CALL may not hold the control character U+000D"
refuse VELMORA_AUTHOR_NAME "Paolo "$'\xe2\x80\xae'"ossiR" "VELMORA_AUTHOR_NAME may not hold the invisible or direction-changing character U+202E"
refuse VELMORA_AUTHOR_NAME "Paolo"$'\xef\xbf\xbf' "VELMORA_AUTHOR_NAME may not hold the noncharacter U+FFFF"
refuse VELMORA_AUTHOR_NAME "  " "VELMORA_AUTHOR_NAME has no visible character"
refuse VELMORA_HOME_URL "https://example.org:70000/" "VELMORA_HOME_URL has the port 70000, above 65535"
refuse VELMORA_HOME_URL "https://[1:2:3]/" "VELMORA_HOME_URL has '[1:2:3]', which is no IPv6 address"
refuse VELMORA_HOME_URL "https://1/" "VELMORA_HOME_URL has the host '1', a number"
echo "ok: refused values stop configuring with the setting and the character"
