#!/usr/bin/env bash
# Runs a program of the windows preset's build under Wine, as CTest and CMake do through
# CMAKE_CROSSCOMPILING_EMULATOR (see cmake/windows-qt.cmake).
#
#   emulator.sh QT_BIN WINE_DIR PROGRAM.exe [ARGUMENT...]
#
# QT_BIN is the folder of Qt's and the MinGW runtime's DLLs; WINE_DIR holds the prefix (see
# run.sh). A QtTest program writes its log to a file, read back here: under Wine its
# console output is lost on the offscreen platform. VELMORA_WINE_DESKTOP=WIDTHxHEIGHT runs
# the program on a Wine virtual desktop of that size, in a prefix of its own.
set -uo pipefail

if (($# < 3)); then
    echo "usage: $0 QT_BIN WINE_DIR PROGRAM.exe [ARGUMENT...]" >&2
    exit 2
fi
qt_bin=$1
dir=$2
program=$3
shift 3
here=$(dirname "$0")
export WINEPATH="Z:${qt_bin//\//\\}"
if [[ -n ${VELMORA_WINE_DESKTOP:-} ]]; then
    dir=$dir-desktop
fi

log=
if x86_64-w64-mingw32-objdump -p "$program" 2>/dev/null | grep -q 'DLL Name: Qt6Test.dll' &&
    ! printf '%s\n' "$@" | grep -qx -- '-o'; then
    mkdir -p "$dir"
    log=$(mktemp "$dir/qtest-XXXXXX.txt")
    trap 'rm -f "$log"' EXIT
    set -- "$@" -o "Z:$log,txt"
fi
bash "$here/run.sh" "$dir" "$program" "$@"
status=$?
if [[ -n $log ]]; then
    # Wine writes the file with Windows line ends
    tr -d '\r' <"$log"
fi
exit "$status"
