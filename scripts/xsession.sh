# Sourced: starts a private Xvfb display with the openbox window manager and stops both
# on exit, leaving nothing behind. Sets DISPLAY. Optional: XSESSION_SCALE (screen dpi =
# 96 * scale, screen 1280x960 times scale), XSESSION_SCREEN (WIDTHxHEIGHT instead).
xsession_start() {
    local scale=${XSESSION_SCALE:-1}
    local dpi=$((96 * scale))
    local screen=${XSESSION_SCREEN:-$((1280 * scale))x$((960 * scale))}
    local n=""
    XSESSION_DIR=$(mktemp -d)
    # the server takes a free display itself and names it once it listens: no two runs
    # can end up on one server
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -dpi "$dpi" -nolisten tcp \
        3>"$XSESSION_DIR/display" >/dev/null 2>&1 &
    XSESSION_XVFB=$!
    trap xsession_stop EXIT
    for _ in $(seq 400); do
        read -r n <"$XSESSION_DIR/display" 2>/dev/null && break
        kill -0 "$XSESSION_XVFB" 2>/dev/null || break
        sleep 0.05
    done
    [[ $n =~ ^[0-9]+$ ]] || { echo "xsession.sh: Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$n"
    # a home of its own: openbox writes its log under the cache folder
    HOME=$XSESSION_DIR XDG_CACHE_HOME=$XSESSION_DIR/cache XDG_CONFIG_HOME=$XSESSION_DIR/config \
        XDG_DATA_HOME=$XSESSION_DIR/data openbox --sm-disable >/dev/null 2>&1 &
    XSESSION_WM=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
}

xsession_stop() {
    kill "${XSESSION_WM:-}" "${XSESSION_XVFB:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    [[ -z ${XSESSION_DIR:-} ]] || rm -rf "$XSESSION_DIR"
}
