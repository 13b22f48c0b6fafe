# Sourced: starts a private Xvfb display with the openbox window manager and stops both
# on exit. Sets DISPLAY. Optional: XSESSION_SCALE (screen dpi = 96 * scale).
xsession_start() {
    local scale=${XSESSION_SCALE:-1}
    local dpi=$((96 * scale))
    local n
    for n in $(seq 90 140); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break
    done
    Xvfb ":$n" -screen 0 "$((1280 * scale))x$((960 * scale))x24" -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
    XSESSION_XVFB=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    openbox --sm-disable >/dev/null 2>&1 &
    XSESSION_WM=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    trap xsession_stop EXIT
}

xsession_stop() {
    kill "${XSESSION_WM:-}" "${XSESSION_XVFB:-}" 2>/dev/null || true
    wait 2>/dev/null || true
}
