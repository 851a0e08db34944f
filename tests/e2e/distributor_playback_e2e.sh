#!/usr/bin/env bash
# The distributor dialog in the real program: the toolbar's "Distributor"
# command shows it, its Play button sends the distributor's recording to the
# sound server, and its Close button stops the sound and hides it. A
# screenshot of the dialog is kept (dialog.png) for a look at its layout.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_commands pulseaudio pactl xwininfo convert
program=$BUILD_DIR/zentravo-demo
[[ -x $program ]] || e2e_fail "no demo program at $program"
port=$(sed -n 's/^ZENTRAVO_DEMO_SITE_PORT:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
[[ $port =~ ^[0-9]+$ ]] || e2e_fail "no ZENTRAVO_DEMO_SITE_PORT in $BUILD_DIR/CMakeCache.txt"

e2e_setup
[[ $E2E_SOUND != none ]] || e2e_skip "no PulseAudio server could run here"
e2e_start_site --port "$port"

# The program unpacks the recording into its current folder.
cd "$E2E_DIR"
e2e_start_program "$program"
main=$(e2e_wait_for_window '^Welcome To Zentravo' 60)
e2e_poll 15 test -s "$E2E_DIR/mp3temp.mp3" || e2e_fail "the recording was not unpacked into $E2E_DIR"

# click WINDOW X Y: a left click at client coordinates of the window.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

sink_inputs() {
    pactl list short sink-inputs 2>/dev/null | grep -c . || true
}
streams_playing() {
    (($(sink_inputs) > 0))
}
# True when every stream at the server is corked (paused by its player).
streams_corked() {
    local info
    info=$(pactl list sink-inputs 2>/dev/null)
    grep -q 'Corked: yes' <<<"$info" && ! grep -q 'Corked: no' <<<"$info"
}

# The toolbar's Distributor button: client 316..405, 2..41.
dialog=$(e2e_click_until_window "$main" 360 21 '^About Distributor/Upline$' 20)
[[ $(sink_inputs) == 0 ]] || e2e_fail "a sound stream before Play: $(pactl list short sink-inputs)"

geometry=$(xdotool getwindowgeometry --shell "$dialog")
width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
[[ ${width}x$height == 405x247 ]] || e2e_fail "the dialog's client area is ${width}x$height, not 405x247"

# The window manager places the dialog after Qt has: click once it stays put.
e2e_wait_until_settled "$dialog"

# Play: client 43..68, 184..217.
click "$dialog" 55 200
if ! e2e_poll 15 streams_playing; then
    e2e_screenshot no-sound >/dev/null || true
    e2e_fail "no sound stream at the server after Play (dialog at $(e2e__place "$dialog"), pointer at $(xdotool getmouselocation))"
fi
e2e_log "playing: $(pactl list short sink-inputs | tr '\n' ' ')"
# One stream while it plays: looked at ten times over a second.
for _ in $(seq 10); do
    listing=$(pactl list short sink-inputs) || e2e_fail "pactl cannot list the streams"
    count=$(grep -c . <<<"$listing" || true)
    ((count == 1)) || e2e_fail "$count streams at the server while the recording plays, not one: $listing"
    sleep 0.1
done

# The dialog as drawn, cut out of the screen at its client area's place.
info=$(xwininfo -id "$dialog")
x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
shot=$(e2e_screenshot distributor-screen)
convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage "$(dirname "$shot")/dialog.png" ||
    e2e_fail "cannot cut the dialog out of $shot"
e2e_log "screenshot: $(dirname "$shot")/dialog.png"

# Close: client 200..273, 192..225. The sound stops and the dialog hides.
click "$dialog" 236 208
e2e_poll 10 bash -c "! xdotool search --onlyvisible --name '^About Distributor/Upline\$' >/dev/null 2>&1" ||
    e2e_fail "the Close button did not hide the dialog"
e2e_poll 10 streams_corked || e2e_fail "the sound goes on after Close: $(pactl list sink-inputs)"
kill -0 "$PROGRAM_PID" || e2e_fail "the program ended"

echo "distributor dialog: shown, played to the sound server, closed"
