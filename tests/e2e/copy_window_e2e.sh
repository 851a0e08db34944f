#!/usr/bin/env bash
# The copy window as a distributor uses it, from the keyboard alone:
# zentravo-brand without arguments opens it; a tone played into a PulseAudio
# null sink, whose monitor is the default microphone, is recorded as the
# greeting; a PNG photograph, a letter and an address are given; the copy of
# an executable is made, and --extract of it gives back the framed
# photograph (113 x 129, baseline), the letter with CR LF line ends, the
# address and a recording in which the tone sounds.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_commands convert identify pactl gst-launch-1.0 cmp
brand=$BUILD_DIR/zentravo-brand
[[ -x $brand && -x $BUILD_DIR/zentravo-copy && -x $BUILD_DIR/zentravo ]] ||
    e2e_fail "build zentravo-brand, zentravo-copy and zentravo first (BUILD_DIR=$BUILD_DIR)"

e2e_setup
[[ $E2E_SOUND == zentravo_null ]] || e2e_skip "no PulseAudio null sink"

# ---- the microphone: the monitor of a second null sink, into which a tone plays
pactl load-module module-null-sink sink_name=zentravo_tone >/dev/null || e2e_fail "no second null sink"
pactl set-default-source zentravo_tone.monitor || e2e_fail "cannot make the tone the default source"
gst-launch-1.0 -q audiotestsrc is-live=true freq=440 volume=0.6 ! pulsesink device=zentravo_tone \
    >>"$E2E_DIR/tone.log" 2>&1 &
e2e_track_pid $! tone

work=$E2E_DIR/work
mkdir -p "$work"
convert -size 900x600 gradient:'#c03030-#3030c0' -strip "$work/me.png"

e2e_start_program "$brand"
window=$(e2e_wait_for_window '^Make a copy for your members$' 60)
e2e_wait_until_settled "$window"

# A file dialog that opens from the window: the path typed into it.
choose_file() {
    local title=$1 path=$2 dialog
    dialog=$(e2e_wait_for_window "^$title" 20)
    e2e_key "$dialog" ctrl+a
    xdotool type --delay 10 "$path"
    e2e_key "$dialog" Return
    e2e_poll 10 bash -c "! xdotool search --onlyvisible --name '^$title' >/dev/null 2>&1" ||
        e2e_fail "the dialog '$title' stays open"
}

# ---- the photograph: Alt+P reaches its button
e2e_key "$window" alt+p space
choose_file 'Choose a photograph' "$work/me.png"
kept=$XDG_DATA_HOME/zentravo-brand
e2e_poll 10 test -s "$kept/photo.jpg" || e2e_fail "the photograph is not kept"

# ---- the letter and the address
e2e_key "$window" alt+l
xdotool type --delay 10 "Dear friend,"
e2e_key "$window" Return
xdotool type --delay 10 "this copy was made in the window."
e2e_key "$window" alt+e
xdotool type --delay 10 "zed.window@example.com"

# ---- the greeting: Record, two seconds of the tone, Stop
e2e_key "$window" alt+r
sleep 2.5
e2e_key "$window" alt+s
e2e_poll 15 test -s "$kept/recording.mp3" || e2e_fail "no greeting kept: $(e2e_screenshot no-greeting)"
e2e_screenshot filled >/dev/null

# ---- the copy: the program file alone, from build/zentravo
e2e_key "$window" alt+c Tab Down alt+m
choose_file 'The program to copy' "$BUILD_DIR/zentravo"
choose_file 'Where to save the copy' "$work/zentravo-zed"
e2e_poll 60 test -s "$work/zentravo-zed" || e2e_fail "no copy made: $(e2e_screenshot no-copy)"

"$brand" --extract "$work/extracted" "$work/zentravo-zed" || e2e_fail "--extract of the copy failed"
[[ $(identify -format '%wx%h %[interlace]' "$work/extracted/photo.jpg") == '113x129 None' ]] ||
    e2e_fail "the photograph is not a 113 x 129 baseline JPEG: $(identify "$work/extracted/photo.jpg")"
printf 'Dear friend,\r\nthis copy was made in the window.' | cmp -s - "$work/extracted/letter.txt" ||
    e2e_fail "the letter differs: $(od -c "$work/extracted/letter.txt" | head -n 5)"
printf 'zed.window@example.com\r\n' | cmp -s - "$work/extracted/email.txt" || e2e_fail "the address differs"
cmp -s "$kept/recording.mp3" "$work/extracted/recording.mp3" || e2e_fail "the recording differs from the kept one"

# The tone sounds in the recording: its loudest RMS level is well above silence.
levels=$(gst-launch-1.0 -m filesrc location="$work/extracted/recording.mp3" ! decodebin ! audioconvert ! \
    level interval=100000000 ! fakesink 2>/dev/null | sed -n 's/.*rms=([A-Za-z]*)[<{] *\([-0-9.e]*\).*/\1/p' || true)
loudest=$(sort -g <<<"$levels" | tail -n 1)
[[ -n $loudest ]] || e2e_fail "no level read from the recording"
awk -v l="$loudest" 'BEGIN { exit !(l > -30) }' || e2e_fail "the recording is silent (loudest $loudest dB)"
e2e_log "copy made; the greeting's loudest level is $loudest dB"
