#!/usr/bin/env bash
# Runs a program of the windows preset's build under Wine, as CTest and CMake do through
# CMAKE_CROSSCOMPILING_EMULATOR (see cmake/windows-qt.cmake).
#
#   emulator.sh QT_BIN WINE_DIR PROGRAM.exe [ARGUMENT...]
#
# QT_BIN is the folder of Qt's and the MinGW runtime's DLLs; WINE_DIR holds the prefix (see
# run.sh). A QtTest program writes its log to a file, read back here: under Wine its
# console output is lost on the offscreen platform. VELMORA_WINE_DESKTOP=WIDTHxHEIGHT runs
# the program on a Wine virtual desktop of that size, in a prefix of its own, and
# VELMORA_WINE_FONTS=own with Wine's own fonts only, as a user's prefix has them, in another.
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
windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
export WINEPATH
WINEPATH=$(windows_path "$qt_bin")
if [[ -n ${VELMORA_WINE_DESKTOP:-} ]]; then
    dir=$dir-desktop
fi
if [[ ${VELMORA_WINE_FONTS:-} == own ]]; then
    dir=$dir-ownfonts
fi
# A prefix runs one program at a time (run.sh): with CTest running several, each takes the
# first of VELMORA_WINE_PREFIXES prefixes (default 3) that is free, or waits for the first.
# VELMORA_WINE_PREFIX_SLOT=1 keeps a test to the first, whose browser record it reads.
slots=${VELMORA_WINE_PREFIXES:-3}
slot=${VELMORA_WINE_PREFIX_SLOT:-}
if [[ -z $slot ]]; then
    slot=1
    for ((n = 1; n <= slots; n++)); do
        candidate=$dir
        ((n > 1)) && candidate=$dir-$n
        mkdir -p "$candidate"
        exec 8>"$candidate/slot"
        if flock -n 8; then
            slot=$n
            break
        fi
        exec 8>&-
    done
fi
((slot > 1)) && dir=$dir-$slot
mkdir -p "$dir"
work=$(mktemp -d "$dir/run-XXXXXX")
trap 'rm -rf "$work"' EXIT

log=
imports=$(x86_64-w64-mingw32-objdump -p "$program" 2>/dev/null)
if [[ $imports == *"DLL Name: Qt6Test.dll"* ]] &&
    ! printf '%s\n' "$@" | grep -qx -- '-o'; then
    log=$work/qtest.txt
    set -- "$@" -o "$(windows_path "$log"),txt"
fi

# Qt's offscreen platform on Windows reads fonts from one folder: the Linux suite's faces,
# Liberation (which the windows pick for Arial and MS Sans Serif) and DejaVu.
if [[ -z ${QT_QPA_FONTDIR:-} ]]; then
    mkdir -p "$dir/fonts"
    ln -sf /usr/share/fonts/truetype/liberation/LiberationSans*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf \
        "$dir/fonts/" 2>/dev/null
    QT_QPA_FONTDIR=$(windows_path "$dir/fonts")
fi

# Wine keeps Unix variables named QT_* from Windows programs (they are meant for the
# Linux Qt), so a batch file sets them for this one. cmd reads a batch file in a code page
# of its own: the file stays ASCII, and the values, the program and its arguments (paths
# with blanks or other letters among them) come in through variables of other names.
mapfile -t qt_variables < <(compgen -v QT_)
if ((${#qt_variables[@]})); then
    batch=$work/run.bat
    n=0
    {
        for name in "${qt_variables[@]}"; do
            export "VELMORA_WINE_$name=${!name}"
            printf '@set "%s=%%VELMORA_WINE_%s%%"\r\n' "$name" "$name"
        done
        target=$program
        [[ -f $program ]] && target=$(windows_path "$program")
        export VELMORA_WINE_PROGRAM=$target
        printf '@"%%VELMORA_WINE_PROGRAM%%"'
        for argument in "$@"; do
            n=$((n + 1))
            export "VELMORA_WINE_ARGUMENT_$n=$argument"
            printf ' "%%VELMORA_WINE_ARGUMENT_%d%%"' "$n"
        done
        printf '\r\n@exit /b %%ERRORLEVEL%%\r\n'
    } >"$batch"
    bash "$here/run.sh" "$dir" cmd /c "$(windows_path "$batch")"
else
    bash "$here/run.sh" "$dir" "$program" "$@"
fi
status=$?
if [[ -n $log && -f $log ]]; then
    tr -d '\r' <"$log"  # Wine writes it with Windows line ends
fi
exit "$status"
