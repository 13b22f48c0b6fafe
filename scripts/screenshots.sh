#!/usr/bin/env bash
# Starts the real Velmora under Xvfb with a window manager and writes PNGs of what a user
# sees: the main window, each coordinate box, the information window.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR] [SCALE]   (SCALE 2 for high-DPI)
#        scripts/screenshots.sh --windows [WINDOWS_BUILD_DIR] [OUT_DIR]
# BUILD_DIR defaults to build/release, the folder scripts/run.sh builds. The Windows mode
# shoots Velmora.exe as the portable zip of the windows build holds it, under Wine on a
# virtual desktop on Xvfb at 96 dpi, with Arial and MS Sans Serif mapped to Liberation Sans
# as in the Wine tests: NAME-windows.png, and NAME-linux-windows.png beside the Linux
# NAME.png where OUT_DIR has one.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} == --windows ]]; then
    build=${2:-build/windows}
    out=${3:-screenshots}
    source packaging/windows/portable.sh
    build=$(realpath "$build")
    mkdir -p "$out"
    work=$build/screenshots
    portable_unpack "$build" "$work" "build the windows preset first (cmake --preset windows && cmake --build --preset windows)" \
        velmora_startup_shot.exe
    app=$PORTABLE_APP
    shoot() {  # shoot NAME [ARGUMENT...]: the main window, started with those arguments
        local name=$1
        shift
        VELMORA_WINE_DESKTOP=1280x1024 bash tests/wine/run.sh "$work/wine-desktop" \
            "$(windows_path "$build/velmora_startup_shot.exe")" "$(windows_path "$work/$name.bmp")" \
            "$(windows_path "$app/Velmora.exe")" "$@"
        convert "$work/$name.bmp" "$out/$name-windows.png"
        echo "$out/$name-windows.png"
        if [[ -f $out/$name.png ]]; then
            convert "$out/$name.png" -size 16x1 xc:white "$out/$name-windows.png" -background white \
                -gravity north +append "$out/$name-linux-windows.png"
            echo "$out/$name-linux-windows.png"
        fi
    }
    shoot main
    # as if typed and confirmed with Enter, as the Linux one is
    shoot main-computed JN61FV FN31PR
    exit 0
fi
build=${1:-build/release}
out=${2:-screenshots}
if [[ ! -x $build/app/Velmora ]]; then
    echo "screenshots.sh: $build/app/Velmora not found: build first (bash scripts/run.sh, or" \
        "cmake --preset release && cmake --build --preset release) or name the build folder" >&2
    exit 1
fi
export XSESSION_SCALE=${3:-1}
mkdir -p "$out"
suffix=""
[[ $XSESSION_SCALE == 1 ]] || suffix="-x$XSESSION_SCALE"
source scripts/xsession.sh
xsession_start
export QT_QPA_PLATFORM=xcb
[[ $XSESSION_SCALE == 1 ]] || export QT_SCALE_FACTOR=$XSESSION_SCALE

"$build/app/Velmora" &
app=$!
# bounded: a program that fails to start must not leave the script waiting for its window
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Velmora$' | head -1 || true)
[[ -n $main ]] || { echo "screenshots.sh: Velmora showed no window within 20 s" >&2; exit 1; }
sleep 0.5

shot() {  # shot NAME WINDOW-NAME: the named window with its frame
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "$2" | tail -1 || true)
    [[ -n $id ]] || { echo "screenshots.sh: no window named $2 within 20 s" >&2; exit 1; }
    sleep 0.4
    import -window root -crop "$(frame_geometry "$id")" +repage "$out/$1$suffix.png"
    echo "$out/$1$suffix.png"
}

frame_of() {  # the window manager's frame around a client window
    local id=$1 parent
    while :; do
        parent=$(xwininfo -id "$id" -tree | awk '/Parent window id/ {print $4}')
        [[ -z $parent || $parent == "$(xwininfo -root | awk '/Window id/ {print $4}')" ]] && break
        id=$parent
    done
    echo "$id"
}

frame_geometry() {
    local f
    f=$(frame_of "$1")
    xwininfo -id "$f" | awk '
        /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2}
        END {printf "%dx%d+%d+%d", w, h, x, y}'
}

shot main '^Velmora$'

# the error box: something typed, nothing computed; Shift+Tab four times reaches "Coordinate"
xdotool type --window "$main" --delay 30 "jn61fv"
xdotool key --window "$main" --delay 60 shift+Tab shift+Tab shift+Tab shift+Tab space
shot report-error '^Errore !!!$'
xdotool key --delay 60 Return
sleep 0.3

# a computation, JN61FV with FN31PR, then the report: Tab from the DX field computes
xdotool key --window "$main" --delay 60 Tab Tab Tab Tab Tab
xdotool type --window "$main" --delay 30 "fn31pr"
xdotool key --window "$main" --delay 60 Tab
sleep 0.3
shot main-computed '^Velmora$'
xdotool key --window "$main" --delay 60 Tab space
shot report '^Coordinate\.\.\.$'
xdotool key --delay 60 Return
sleep 0.3

xdotool key --window "$main" --delay 100 alt+question Down Return
shot info '^Informazioni sul programma$'
xdotool key --delay 60 Return
sleep 0.3

kill "$app" 2>/dev/null || true
