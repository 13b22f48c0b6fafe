#!/usr/bin/env bash
# Makes the installer and the portable zip from a windows build and does with them what a
# user does, under Wine, in a prefix made afresh: installs silently into a folder of its
# own choice, starts both programs from there, uninstalls, restarts Windows (the
# uninstaller's copy of itself goes then) and finds the prefix's files and registry keys as
# they were before; then unpacks the zip elsewhere and starts the program from there.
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
        styles/qwindowsvistastyle.dll licenses/GCC-runtime-copyright.txt licenses/GPL-3.txt \
        licenses/LGPL-3.txt licenses/MinGW-w64-copyright.txt licenses/Qt-copyright.txt \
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
    wine_run "$(windows_path "$launch_check")" "$where\\Velmora.exe" || fail "$where\\Velmora.exe as a window"
}

drive=$dir/wine/prefix/drive_c
wine_run cmd /c exit 0 || { echo "FAIL: no Wine prefix"; exit 1; }
snapshot() {  # every file and folder of drive C:, every registry key
    (cd "$drive" && find . | LC_ALL=C sort)
    sed -n 's/^\(\[[^]]*\]\).*/\1/p' "$dir/wine/prefix/system.reg" "$dir/wine/prefix/user.reg" | LC_ALL=C sort
}
snapshot >"$dir/before"

# /D= must come last and unquoted, so a folder without blanks
target='C:\Velmora-prova'
wine_run "$(windows_path "$installer")" /S "/D=$target" || fail "the installer's exit status"
installed=$drive/Velmora-prova
if [[ ! -d $installed ]]; then
    fail "nothing installed in $target"
else
    diff <(expected_files Uninstall.exe) <(files_in "$installed") || fail "installed files differ from the list above"
    menu=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Velmora
    [[ -f $menu/Velmora.lnk && -f $menu/Uninstall.lnk ]] || fail "no Start-menu entries in $menu"
    grep -aq 'Velmora-prova\\Velmora.exe' "$menu/Velmora.lnk" 2>/dev/null || fail "the Start-menu entry does not start $target\\Velmora.exe"
    grep -q '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Velmora\]' "$dir/wine/prefix/system.reg" ||
        fail "not registered for Windows' list of programs"
    check_programs "$target"

    wine_run "$target\\Uninstall.exe" /S || fail "the uninstaller's exit status"
    wine_run wineboot -r || fail "Wine's restart"
    snapshot >"$dir/after"
    if ! diff "$dir/before" "$dir/after" | grep '^>'; then
        echo "nothing left behind"
    else
        fail "left behind after uninstalling (the lines above)"
    fi
    # Nor a value that names what the installer made (its folder, its Start-menu folder) or
    # a key of its name: the prefix also holds the test's own paths, which may be anywhere.
    if grep -inE 'C:\\\\Velmora-prova|Programs\\\\Velmora|^\[([^]]*\\\\)?Velmora(\\\\[^]]*)?\]' \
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
