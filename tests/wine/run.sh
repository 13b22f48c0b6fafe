#!/usr/bin/env bash
# Runs one Windows program under Wine, headless, and leaves nothing running behind it.
#
#   run.sh DIR PROGRAM.exe [ARGUMENT...]
#
# DIR (under the build folder) holds the throw-away Wine prefix, made on first use and
# reused afterwards, and a recording browser registered in it: whatever URL the shell
# opens is written to DIR/browser-record, one argument a line. Each run has an X display
# of its own (Xvfb picks a free number; no window manager, so nothing reorders windows)
# and waits for the prefix's Wine server to end before the display goes. Runs sharing a
# DIR take turns. The program's exit status is the script's. The prefix maps Arial and MS
# Sans Serif to the metric-compatible Liberation Sans, as the Linux suite sees them;
# VELMORA_WINE_FONTS=own leaves Wine's own fonts as a user's prefix has them (a DIR of its own).
# VELMORA_WINE_DESKTOP=WIDTHxHEIGHT makes the prefix one that runs every program on a Wine
# virtual desktop of that size (use a DIR of its own for it).
set -uo pipefail

if (($# < 2)); then
    echo "usage: $0 DIR PROGRAM.exe [ARGUMENT...]" >&2
    exit 2
fi
dir=$(realpath -m "$1")
program=$2
shift 2
mkdir -p "$dir"

export WINEPREFIX=$dir/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# no Mono or Gecko installer dialogs on a fresh prefix, and no menu entries or file
# associations written into the user's home
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine hands non-ASCII text to Unix programs in the locale's character set: with C or
# POSIX an accented URL arrives mangled.
export LC_ALL=C.UTF-8
unset LANG LANGUAGE

# one run at a time in this prefix, from set-up to the end of its Wine server
exec 9>"$dir/lock"
flock 9

work=$(mktemp -d)
# The Wine server's socket folder goes where this run's files go, and with them.
export TMPDIR=$work
xvfb_pid=
finish() {
    local status=$?
    if [[ -d $WINEPREFIX ]]; then
        timeout 30 wineserver -w || echo "run.sh: Wine programs still running after 30 s, killing them" >&2
        wineserver -k 2>/dev/null
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 600); do  # 30 s at most
    grep -q . "$work/display" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
display=$(head -n1 "$work/display" 2>/dev/null)
if [[ ! $display =~ ^[0-9]+$ ]]; then
    echo "run.sh: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$display
unset WAYLAND_DISPLAY XAUTHORITY

browser=$dir/recording-browser
# What the prefix was made with: a prefix made otherwise, or left half made, is made again.
desktop=${VELMORA_WINE_DESKTOP:-}
fonts=${VELMORA_WINE_FONTS:-Liberation}
made_with="browser \"$browser\" (quoted); windows unmanaged; fonts $fonts; desktop $desktop; $(wine --version)"
if [[ $(cat "$WINEPREFIX/velmora-made-with" 2>/dev/null) != "$made_with" ]]; then
    rm -rf "$WINEPREFIX"
    # the record goes beside the script, wherever that is: no path is written into it
    cat >"$browser" <<'EOF'
#!/bin/sh
# Stands in for the web browser: records what it was asked to open.
dir=$(dirname "$0")
printf '%s\n' "$@" >"$dir/browser-record.part" && mv "$dir/browser-record.part" "$dir/browser-record"
EOF
    chmod +x "$browser"
    # Wine's browser launcher splits each entry of the list as a command line: the path
    # goes in quotes, for a build folder with blanks. A registry file of this format is
    # read as UTF-16, so every letter of the path arrives as it is.
    reg_string() {
        local v=${1//\\/\\\\}
        printf '"%s"' "${v//\"/\\\"}"
    }
    # Unmanaged windows: Wine keeps the stacking itself and waits for no window manager
    # when a window is hidden or destroyed.
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]\r\n'
        printf '"Browsers"=%s\r\n' "$(reg_string "\"$browser\"")"
        printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n'
        if [[ $fonts != own ]]; then
            printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
            printf '"Arial"="Liberation Sans"\r\n"MS Sans Serif"="Liberation Sans"\r\n'
        fi
        if [[ -n $desktop ]]; then
            printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n'
            printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="%s"\r\n' "$desktop"
        fi
    } | { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$work/prefix.reg"
    { wine wineboot --init && wineserver -w &&
        wine regedit /S "Z:${work//\//\\}\\prefix.reg" && wineserver -w; } >"$work/prefix.log" 2>&1 || {
        echo "run.sh: could not make the Wine prefix $WINEPREFIX" >&2
        cat "$work/prefix.log" >&2
        exit 1
    }
    echo "$made_with" >"$WINEPREFIX/velmora-made-with"
fi

wine "$program" "$@"
