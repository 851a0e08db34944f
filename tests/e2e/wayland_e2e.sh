#!/usr/bin/env bash
# The program on Wayland: under a headless weston, with Qt's Wayland plugin
# and no X display, it starts as a Wayland client, requests the four pages
# of its tabs and the how-to page once each, and opens its three dialogs
# from the toolbar's buttons. Weston has no way to send input from outside
# (xdotool is X11 only), so the buttons are pressed over AT-SPI, as a screen
# reader's user presses them. Weston's screenshooter takes pictures of the
# main window and of the dialogs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/atspi_lib.sh"

e2e_require_commands weston weston-screenshooter identify convert
atspi_require
e2e_require_qt_wayland
program=$BUILD_DIR/zentravo-demo
[[ -x $program ]] || e2e_fail "no demo program at '$program'"

e2e_setup
e2e_start_site --port "$(e2e_demo_port)"

# ---- weston: headless, drawn in memory by the CPU so that screenshots
# show something; --debug lets its screenshooter client in.
socket=zentravo-wayland
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --idle-time=0 --debug \
    --socket="$socket" --log="$E2E_DIR/weston.log" >"$E2E_DIR/weston.out" 2>&1 &
e2e_track_pid $! weston
e2e_poll 30 test -S "$XDG_RUNTIME_DIR/$socket" || e2e_fail "weston did not start: $(tail -n 5 "$E2E_DIR/weston.log")"
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DISPLAY

mkdir -p "$E2E_DIR/start" "$E2E_DIR/shots"
cd "$E2E_DIR/start"
e2e_start_program "$program"
atspi_app Zentravo-demo
main='Welcome To Zentravo  The Easy Way To Make Money Online Now!!!'
atspi_wait_for_main "$main" 90
grep -q 'libQt6WaylandClient' "/proc/$PROGRAM_PID/maps" ||
    e2e_fail "the program does not draw through Qt's Wayland plugin"

# ---- the start's page requests, each once
e2e_wait_for_log_lines '^GET /howto/howto\.php$' 1 60
for page in '^GET /$' '^GET /member/member\.php\?ref=' '^GET /login/login\.php$' '^GET /contactus/contactus\.php$' \
    '^GET /howto/howto\.php$'; do
    e2e_wait_for_log_lines "$page" 1 30
    (($(e2e__log_count "$page") == 1)) || e2e_fail "'$page' is not in the site log once: $(cat "$SITE_LOG")"
done

# weston_screenshot NAME: a picture of weston's screen as NAME.png in
# $SCREENSHOT_DIR (or $E2E_DIR), taken again until the site's page has drawn
# (its header's colour covers the header's area); prints its path.
header_colour='#1D6FA5'
weston_screenshot() {
    local name=$1 dir=${SCREENSHOT_DIR:-$E2E_DIR}
    mkdir -p "$dir"
    e2e_poll 60 weston__page_shot "$dir/$name.png" ||
        e2e_fail "no screenshot of weston's screen shows the site's page: $(tail -n 3 "$E2E_DIR/screenshooter.log")"
    local size
    size=$(identify -format '%wx%h' "$dir/$name.png")
    [[ $size == 1280x1024 ]] || e2e_fail "the screenshot is $size, not weston's 1280x1024"
    printf '%s\n' "$dir/$name.png"
}

# weston__page_shot FILE: takes a screenshot into FILE; true when it shows
# the page's header.
weston__page_shot() {
    rm -f "$E2E_DIR"/shots/*.png
    (cd "$E2E_DIR/shots" && timeout 20 weston-screenshooter >>"$E2E_DIR/screenshooter.log" 2>&1) || return 1
    local shots=("$E2E_DIR"/shots/*.png)
    [[ -f ${shots[0]} ]] || return 1
    mv "${shots[0]}" "$1"
    local pixels
    pixels=$(convert "$1" -fill black +opaque "$header_colour" -fill white -opaque "$header_colour" \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null) || return 1
    ((pixels > 20000))
}
weston_screenshot wayland-main-window >/dev/null

# ---- the three dialogs, from the toolbar; weston places them
for entry in 'Distributor:About Distributor/Upline' 'About:About' 'How To Make Money:How To Make Money?'; do
    button=${entry%%:*} title=${entry#*:}
    atspi press "$main" "$button" || e2e_fail "cannot press '$button'"
    atspi wait-window "$title" 30 || e2e_fail "'$button' showed no window titled '$title'"
    e2e_log "'$button' showed '$title'"
done
shown=$(atspi windows)
for title in "$main" 'About Distributor/Upline' About 'How To Make Money?'; do
    grep -qxF "$title" <<<"$shown" || e2e_fail "'$title' is not showing; showing: $shown"
done
weston_screenshot wayland-dialogs >/dev/null
e2e_log "Wayland end to end: all checks passed"
