#!/usr/bin/env bash
# Makes the installer and the portable zip from a windows build and does with them what a
# user does, under Wine, in a prefix made afresh: installs silently into a folder of its
# own choice, two levels below one that is there, starts both programs from there,
# installs again over them, uninstalls, restarts Windows (the uninstaller's copy of itself
# goes then) and finds the prefix's files and registry keys as they were before; then
# unpacks the zip elsewhere and starts the program from there. On the way it reads what
# the user meets: the installer's and the uninstaller's texts (Italian, none of NSIS's
# English ones), the Start-menu entries, and the Uninstall key's records; the licence as
# the page wraps it, the user's PATH with the program's folder until it is uninstalled, and
# the user's settings, which the uninstaller offers to remove and keeps by default.
#
#   installer_test.sh RUN_SH DIR BUILD_DIR LAUNCH_CHECK.exe VERSION
set -uo pipefail

if (($# != 5)); then
    echo "usage: $0 RUN_SH DIR BUILD_DIR LAUNCH_CHECK.exe VERSION" >&2
    exit 2
fi
run=$1
dir=$(realpath -m "$2")
build=$3
launch_check=$4
version=$5
# the installed program must find its DLLs and plugins by itself
unset QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
wine_run() { bash "$run" "$dir/wine" "$@"; }
windows_path() { echo "Z:${1//\//\\}"; }

rm -rf "$dir"
mkdir -p "$dir"
if ! cpack --config "$build/CPackConfig.cmake" -G "NSIS;ZIP" -B "$dir/packages" >"$dir/cpack.log" 2>&1; then
    cat "$dir/cpack.log"
    echo "FAIL: cpack"
    exit 1
fi
installer=$dir/packages/Velmora-$version-win64.exe
zip=$dir/packages/Velmora-$version-win64.zip
for package in "$installer" "$zip"; do
    [[ -f $package ]] || { echo "FAIL: cpack made no $package"; exit 1; }
done
echo "installer $(stat -c %s "$installer") bytes, zip $(stat -c %s "$zip") bytes"

# What either package must hold, and nothing else: the plugins the window loads, no others.
expected_files() {
    printf '%s\n' LICENSE.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Velmora.exe velmora-qrb.exe \
        libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll platforms/qwindows.dll \
        styles/qwindowsvistastyle.dll cty.dat licenses/ERFA-copyright.txt licenses/GCC-runtime-copyright.txt \
        licenses/GPL-3.txt licenses/GeographicLib-copyright.txt licenses/LGPL-3.txt licenses/cty-copyright.txt \
        licenses/MinGW-w64-copyright.txt licenses/Qt-copyright.txt \
        licenses/Qt-source.txt translations/qtbase_it.qm "$@" | LC_ALL=C sort
}
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# the programs of one unpacked or installed folder, as a user starts them
check_programs() {
    local where=$1 out
    out=$(wine_run "$where\\Velmora.exe" --version | tr -d '\r')
    [[ $out == "Velmora $version" ]] || fail "$where\\Velmora.exe --version printed '$out'"
    # Qt's own Italian texts, from translations\ beside the program
    out=$(wine_run "$where\\Velmora.exe" --help | tr -d '\r')
    [[ $out == *"Mostra le informazioni sulla versione."* ]] || fail "$where\\Velmora.exe --help printed '$out'"
    out=$(wine_run "$where\\velmora-qrb.exe" JN61FV FN31PR | tr -d '\r')
    [[ $out == "QRB JN61FV - FN31PR: 6736 km "* ]] || fail "$where\\velmora-qrb.exe printed '$out'"
    # the country file beside it
    out=$(wine_run "$where\\velmora-qrb.exe" --call --tsv JN61FV EA8/DL1ABC | tr -d '\r' | tail -n 1 | cut -f 2)
    [[ $out == "Canary Islands" ]] || fail "$where\\velmora-qrb.exe --call found '$out' for EA8/DL1ABC"
    wine_run "$(windows_path "$launch_check")" "$where\\Velmora.exe" || fail "$where\\Velmora.exe as a window"
}

drive=$dir/wine/prefix/drive_c
wine_run cmd /c exit 0 || { echo "FAIL: no Wine prefix"; exit 1; }
snapshot() {  # every file and folder of drive C:, every registry key
    (cd "$drive" && find . | LC_ALL=C sort)
    sed -n 's/^\(\[[^]]*\]\).*/\1/p' "$dir/wine/prefix/system.reg" "$dir/wine/prefix/user.reg" | LC_ALL=C sort
}

# An NSIS program's texts, as it holds them: its stub's, and its header's (the script,
# every language string, the licence), which is the start of the LZMA stream behind its
# first header, at the 512-byte aligned signature. The strings are UTF-16; with the zero
# bytes dropped, read as Latin-1, every Italian letter reads right.
nsis_texts() {
    local exe=$1 at props dict length
    at=$(LC_ALL=C grep -obUa 'NullsoftInst' "$exe" | head -1 | cut -d: -f1)
    [[ -n $at ]] || { echo "FAIL: $exe has no NSIS header" >&2; return 1; }
    # flags, 0xDEADBEEF, "NullsoftInst", the header's length, the data's: then the data,
    # opened by the LZMA properties (lc=3 lp=0 pb=2 is 93) and the dictionary's size
    length=$(od -An -tu4 -j $((at + 12)) -N4 "$exe" | tr -d ' ')
    props=$(od -An -tu1 -j $((at + 20)) -N1 "$exe" | tr -d ' ')
    dict=$(od -An -tu4 -j $((at + 21)) -N4 "$exe" | tr -d ' ')
    [[ $props == 93 ]] || { echo "FAIL: $exe is not one solid LZMA block (properties $props)" >&2; return 1; }
    # the stub's own texts (shown before the header is read) first
    head -c $((at - 8)) "$exe" | LC_ALL=C tr -d '\000' | iconv -f latin1 -t utf-8
    tail -c +$((at + 26)) "$exe" | xz -dc --format=raw "--lzma1=lc=3,lp=0,pb=2,dict=$dict" 2>/dev/null |
        head -c $((length + 4)) | tail -c +5 | LC_ALL=C tr -d '\000' | iconv -f latin1 -t utf-8
    return 0  # xz's complaint about the stream it was not let finish
}
# NSIS's own English texts, cut where a name or a line break stands: none may be inside.
nsis_dir=$(makensis -HDRINFO 2>/dev/null | tr ',' '\n' | sed -n 's/^NSISDIR=//p')
english_texts() {
    local lang="${nsis_dir:-/usr/share/nsis}/Contrib/Language files"
    { grep -v '^#' "$lang/English.nlf" | tail -n +5
      tr -d '\r' <"$lang/English.nsh" | sed -n 's/^ *\${LangFileString} [A-Za-z_]* "\(.*\)"$/\1/p'; } |
        tr -d '\r' | sed 's/\$([^)]*)\|\$_CLICK\|\$\\r\|\$\\n\|\\r\|\\n\|\\t\|"\|\$0/\n/g' |
        sed 's/^ *//; s/ *$//' | awk 'length >= 12' | LC_ALL=C sort -u
}
check_texts() {  # EXE WHAT ITALIAN... : the Italian texts are there, the English ones not
    local exe=$1 what=$2 texts found
    shift 2
    texts=$(nsis_texts "$exe")
    [[ -n $texts ]] || { fail "$what: no texts read"; return; }
    for italian in "$@"; do
        [[ $texts == *"$italian"* ]] || fail "$what does not say '$italian'"
    done
    if found=$(grep -aF -f <(english_texts) <<<"$texts"); then
        fail "$what holds NSIS's English texts: $(head -c 300 <<<"$found")"
    fi
    for english in "is already installed" "Uninstall failed" "Set install registry" "Choose options" \
        "integrity check" "Error launching" "Error writing temporary" "NSIS Error" "Please wait while" \
        "verifying installer" "unpacking data"; do
        [[ $texts != *"$english"* ]] || fail "$what says '$english'"
    done
}
english_count=$(english_texts | wc -l)
((english_count > 100)) || fail "only $english_count of NSIS's English texts found in $nsis_dir"
check_texts "$installer" "the installer" "è già installato" "Non è stato possibile disinstallare" \
    "Premi 'PagGiù' per visualizzare il resto" "Se accetti tutti i termini dell'accordo di licenza" \
    "Tutti i diritti sono riservati all'autore" "Installazione di " "Cartella destinazione" "Disinstalla " \
    "sotto la GNU Lesser General Public License, versione 3, e con le librerie" "velmora-qrb nel PATH" \
    "Il programma è danneggiato" "Attendi, caricamento in corso" "Impossibile creare una cartella temporanea"

# An NSIS program gone through by hand, its texts kept in OUT: they say each of ITALIAN
# and none of NSIS's English texts.
walk_pages() {  # OUT WHAT PROGRAM ARGUMENTS ITALIAN...
    local out=$1 what=$2 found
    wine_run "$(windows_path "$launch_check")" --pages "$3" "$4" >"$out" || fail "$what: exit status (see $out)"
    shift 4
    for italian in "$@"; do
        grep -qF -- "$italian" "$out" || fail "$what never shows '$italian'"
    done
    if found=$(grep -F -f <(english_texts) "$out"); then
        fail "$what shows NSIS's English texts: $found"
    fi
}

# the user's PATH, as Wine keeps it
user_path() { sed -n '/^\[Environment\]/,/^$/p' "$dir/wine/prefix/user.reg" | sed -n 's/^"Path"=//p'; }

# what Windows' list of programs reads: a value of the Uninstall key, as Wine keeps it
uninstall_value() {
    sed -n '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Velmora\]/,/^$/p' \
        "$dir/wine/prefix/system.reg" | sed -n "s/^\"$1\"=//p"
}

# Into a new folder in a new folder of one that is there already, empty: the uninstaller
# removes the two it made and keeps the third. /D= comes last and unquoted, blanks and all.
mkdir "$drive/Stazione"
# the settings of a user who has used Velmora before
settings=$(ls -d "$drive"/users/*/AppData/Roaming | grep -v /Public/ | head -n 1)/Velmora/Velmora.ini
mkdir -p "$(dirname "$settings")" && printf '[Mappa]\r\nfascio=45\r\n' >"$settings"
snapshot >"$dir/before"
target='C:\Stazione\Programmi radio\Velmora'
wine_run "$(windows_path "$launch_check")" --run "$(windows_path "$installer")" "/S /D=$target" ||
    fail "the installer's exit status"
installed="$drive/Stazione/Programmi radio/Velmora"
if [[ ! -d $installed ]]; then
    fail "nothing installed in $target"
else
    diff <(expected_files Uninstall.exe) <(files_in "$installed") || fail "installed files differ from the list above"
    menu=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Velmora
    links=$(ls "$menu" 2>/dev/null | tr '\n' '|')
    [[ $links == "Disinstalla Velmora.lnk|Velmora.lnk|" ]] || fail "the Start-menu entries in $menu are '$links'"
    grep -aq 'Programmi radio\\Velmora\\Velmora.exe' "$menu/Velmora.lnk" 2>/dev/null || fail "the Start-menu entry does not start $target\\Velmora.exe"
    grep -aq 'Programmi radio\\Velmora\\Uninstall.exe' "$menu/Disinstalla Velmora.lnk" 2>/dev/null ||
        fail "the Start-menu entry 'Disinstalla Velmora' does not start the uninstaller"
    location=$(uninstall_value InstallLocation)
    [[ $location == "\"${target//\\/\\\\}\"" ]] || fail "InstallLocation is '$location', not $target"
    # KB, as the installer rounds them: within one per file of what its files hold
    size=$(uninstall_value EstimatedSize)
    read -r bytes count < <(find "$installed" -type f -printf '%s\n' | awk '{ b += $1; n++ } END { print b, n }')
    kb=0
    [[ $size == dword:* ]] && kb=$((16#${size#dword:}))
    if ((kb == 0)); then
        fail "EstimatedSize is '$size'"
    else
        (( kb >= bytes / 1024 - count && kb <= bytes / 1024 + count )) ||
            fail "EstimatedSize $kb KB, the installed files hold $((bytes / 1024)) KB"
        echo "EstimatedSize $kb KB for $bytes bytes in $count files"
    fi
    path=$(user_path)
    [[ $path == *"Programmi radio\\\\Velmora"* ]] || fail "the user's PATH is '$path', without $target"
    check_texts "$installed/Uninstall.exe" "the uninstaller" "Disinstallazione di " \
        "verrà disinstallato da questa cartella" "&Disinstalla" "Completato" "Il programma è danneggiato" \
        "Impossibile creare una cartella temporanea" "La disinstallazione non è stata completata correttamente"
    check_programs "$target"

    # Installed again over the first, now by hand, every page as it comes: the installer
    # asks, removes the first (its uninstaller silently) and takes its place. Then removed
    # by hand. Every text on the way is Italian, but the buttons of the message box:
    # Windows' own, English in this prefix.
    walk_pages "$dir/pages-installer" "the installer by hand" "$(windows_path "$installer")" "/D=$target" \
        "Velmora è già installato. / Vuoi disinstallare la versione presente" \
        "Premi 'PagGiù' per visualizzare il resto dell'accordo di licenza." \
        "Seleziona la cartella del menu Start" "Esegui Velmora" "Velmora è stato installato." "Seleziona i componenti di Velmora da installare."
    diff <(expected_files Uninstall.exe) <(files_in "$installed") || fail "after installing again, the files differ"
    links=$(ls "$menu" 2>/dev/null | tr '\n' '|')
    [[ $links == "Disinstalla Velmora.lnk|Velmora.lnk|" ]] || fail "after installing again, the Start-menu entries are '$links'"
    # the box of the components' page, ticked as it comes
    path=$(user_path)
    [[ $path == *"Programmi radio\\\\Velmora"* ]] || fail "after installing again, the user's PATH is '$path'"

    walk_pages "$dir/pages-uninstaller" "the uninstaller by hand" "$target\\Uninstall.exe" "" \
        "Velmora verrà disinstallato da questa cartella." "Disinstallazione di Velmora completata." \
        "Velmora è stato disinstallato." "Vuoi eliminare anche le impostazioni di Velmora (C:" \
        'AppData\Roaming\Velmora\Velmora.ini)? / Se le tieni, una nuova installazione le ritroverà.'
    [[ -f $settings ]] || fail "the uninstaller removed the user's settings, which the user chose to keep"
    wine_run wineboot -r || fail "Wine's restart"
    snapshot >"$dir/after"
    if ! diff "$dir/before" "$dir/after" | grep '^>'; then
        echo "nothing left behind"
    else
        fail "left behind after uninstalling (the lines above)"
    fi
    [[ -d $drive/Stazione ]] || fail "the uninstaller removed C:\\Stazione, which was there before"
    # Nor a value that names what the installer made (its folder, its Start-menu folder) or
    # a key of its name: the prefix also holds the test's own paths, which may be anywhere.
    if grep -inE 'Programmi radio|Programs\\\\Velmora|^\[([^]]*\\\\)?Velmora(\\\\[^]]*)?\]' \
        "$dir/wine/prefix/system.reg" "$dir/wine/prefix/user.reg"; then
        fail "the registry still names the installed program (the lines above)"
    fi
fi

# the zip: one folder, the same files, no uninstaller
unzip -q "$zip" -d "$dir/portable"
portable=$dir/portable/Velmora-$version-win64
diff <(expected_files) <(files_in "$portable") || fail "the zip's files differ from the list above"
check_programs "$(windows_path "$portable")"

((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
echo "installed, started and removed; the zip unpacked and started"
