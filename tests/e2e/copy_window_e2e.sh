#!/usr/bin/env bash
# The copy window as a distributor uses it, from the keyboard alone:
# zentravo-brand without arguments opens it; a tone played into a PulseAudio
# null sink, whose monitor is the default microphone, is recorded as the
# greeting; a PNG photograph, a letter and an address are given; the copy of
# the demo program is made, and --extract of it gives back the framed
# photograph (226 x 258, twice the dialog's picture, baseline), the letter with CR LF line ends, the
# address and a recording in which the tone sounds. Then the copy runs as a
# member runs it: its distributor dialog shows the framed part of the
# photograph (a screenshot's colours) and the typed letter (read over
# AT-SPI), and Play sends the recorded tone to the null sink.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/atspi_lib.sh"

e2e_require_commands convert identify pactl parec gst-launch-1.0 cmp xwininfo
atspi_require
brand=$BUILD_DIR/zentravo-brand
[[ -x $brand && -x $BUILD_DIR/zentravo-copy && -x $BUILD_DIR/zentravo-demo ]] ||
    e2e_fail "build zentravo-brand, zentravo-copy and zentravo-demo first (BUILD_DIR=$BUILD_DIR)"
# The greeting's tone, found again at the end in what the copy plays.
tone_hz=660

e2e_setup
[[ $E2E_SOUND == zentravo_null ]] || e2e_skip "no PulseAudio null sink"

# ---- the microphone: the monitor of a second null sink, into which a tone plays
pactl load-module module-null-sink sink_name=zentravo_tone >/dev/null || e2e_fail "no second null sink"
pactl set-default-source zentravo_tone.monitor || e2e_fail "cannot make the tone the default source"
gst-launch-1.0 -q audiotestsrc is-live=true freq=$tone_hz volume=0.6 ! pulsesink device=zentravo_tone \
    >>"$E2E_DIR/tone.log" 2>&1 &
e2e_track_pid $! tone

work=$E2E_DIR/work
mkdir -p "$work"
# Flat colours: the frame a new photograph starts with (525 x 600, centred)
# holds green over blue; magenta lies only outside it.
convert -size 900x600 xc:'#e020e0' -fill '#20c020' -draw 'rectangle 150,0 749,299' \
    -fill '#2040e0' -draw 'rectangle 150,300 749,599' -strip "$work/me.png"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_program "$brand"
window=$(e2e_wait_for_window '^Make a copy for your members$' 60)
e2e_wait_until_settled "$window"
copy_title='Make a copy for your members'
atspi_app zentravo-brand

# ---- a second start raises the window that is open, and ends
"$BUILD_DIR/zentravo-copy" >>"$E2E_DIR/second-start.log" 2>&1 &
second=$!
e2e_poll 20 bash -c "! kill -0 $second 2>/dev/null" || e2e_fail "a second start of the window does not end"
wait "$second" || e2e_fail "a second start of the window failed: $(cat "$E2E_DIR/second-start.log")"
(($(xdotool search --onlyvisible --name "^$copy_title\$" | wc -l) == 1)) || e2e_fail "a second window opened"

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

# ---- a microphone that sends nothing: a pipe source nobody writes into.
# Stop answers, the window says so, and records again afterwards.
stalled=$(pactl load-module module-pipe-source source_name=zentravo_stalled file="$E2E_DIR/stalled.fifo" \
    format=s16le rate=44100 channels=1) || e2e_fail "no pipe source"
pactl set-default-source zentravo_stalled || e2e_fail "cannot make the stalled source the default"
e2e_key "$window" alt+r
atspi wait-label "$copy_title" 'Recording' 10 || e2e_fail "recording from the stalled source did not start"
e2e_key "$window" alt+s
atspi wait-label "$copy_title" 'The microphone sends no sound' 20 ||
    e2e_fail "the stalled microphone is not said so: $(e2e_screenshot stalled)"
[[ ! -e $kept/recording.mp3 ]] || e2e_fail "a greeting was kept from the stalled microphone"
pactl set-default-source zentravo_tone.monitor || e2e_fail "cannot make the tone the default source again"
pactl unload-module "$stalled" || e2e_fail "cannot remove the pipe source"

# ---- the greeting: Record; once its stream takes the microphone's sound,
# two seconds of the tone; Stop
recording_stream() {
    pactl list short source-outputs 2>/dev/null | grep -q .
}
e2e_key "$window" alt+r
e2e_poll 20 recording_stream || e2e_fail "Record opened no stream at the microphone: $(e2e_screenshot no-recording)"
sleep 2
e2e_key "$window" alt+s
e2e_poll 15 test -s "$kept/recording.mp3" || e2e_fail "no greeting kept: $(e2e_screenshot no-greeting)"
e2e_screenshot filled >/dev/null

# ---- the copy: the program file alone, from the demo program
e2e_key "$window" alt+c Tab Down alt+m
choose_file 'The program to copy' "$BUILD_DIR/zentravo-demo"
choose_file 'Where to save the copy' "$work/zentravo-zed"
e2e_poll 60 test -s "$work/zentravo-zed" || e2e_fail "no copy made: $(e2e_screenshot no-copy)"

"$brand" --extract "$work/extracted" "$work/zentravo-zed" || e2e_fail "--extract of the copy failed"
[[ $(identify -format '%wx%h %[interlace]' "$work/extracted/photo.jpg") == '226x258 None' ]] ||
    e2e_fail "the photograph is not a 226 x 258 baseline JPEG: $(identify "$work/extracted/photo.jpg")"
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

# ---- the copy as members run it, in a network of its own (loopback only)
wmctrl -i -c "$window" || true
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$E2E_DIR/start"
cd "$E2E_DIR/start"
if [[ $(id -u) == 0 ]] && unshare -n true 2>/dev/null && command -v ip >/dev/null; then
    e2e_start_program unshare -n sh -c 'ip link set lo up && exec "$0"' "$work/zentravo-zed"
else
    e2e_start_program "$work/zentravo-zed"
fi
cd "$E2E_DIR"
atspi_app Zentravo-zed
main_title='Welcome To Zentravo  The Easy Way To Make Money Online Now!!!'
atspi_wait_for_main "$main_title"
main=$(e2e_wait_for_window '^Welcome To Zentravo' 30)
e2e_wait_until_settled "$main"
# The toolbar's Distributor button: client 316..405, 2..41.
dialog=$(e2e_click_until_window "$main" 360 21 '^About Distributor/Upline$' 20)
e2e_wait_until_settled "$dialog"

letter=$(atspi text 'About Distributor/Upline' "Distributor's letter") || e2e_fail "cannot read the dialog's letter"
[[ $(tr -d '\r' <<<"$letter") == $'Dear friend,\nthis copy was made in the window.' ]] ||
    e2e_fail "the dialog's letter is not the typed one: $(od -c <<<"$letter" | head -n 5)"

# The dialog as drawn; its picture is at client 8..120, 40..168.
info=$(xwininfo -id "$dialog")
x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
shot=$(e2e_screenshot made-copy-screen)
shown=$E2E_DIR/made-copy-dialog.png
convert "$shot" -crop "405x247+$x+$y" +repage "$shown" || e2e_fail "cannot cut the dialog out of $shot"
# colour_at X Y: "R G B" of the dialog's pixel at client X, Y.
colour_at() {
    convert "$shown" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}
# expect_colour NAME X Y: the pixel is green or blue (flat, within JPEG's error).
expect_colour() {
    local r g b
    read -r r g b <<<"$(colour_at "$2" "$3")"
    case $1 in
    green) ((g > 140 && r < 100 && b < 100)) ;;
    blue) ((b > 160 && r < 100 && g < 120)) ;;
    esac || e2e_fail "the dialog's picture is $r,$g,$b at $2,$3, not $1 (the framed photograph): $shown"
}
# The frame's top half is green, its bottom half blue, edge to edge: the
# whole picture made small would show magenta at the sides.
for point in '14 46' '114 46' '64 80' '14 162' '114 162' '64 130'; do
    read -r px py <<<"$point"
    if ((py < 104)); then
        expect_colour green "$px" "$py"
    else
        expect_colour blue "$px" "$py"
    fi
done

# ---- Play: the first sound at the null sink is the recorded tone.
sound=$E2E_DIR/played.raw
parec -d zentravo_null.monitor --raw --format=s16le --rate=44100 --channels=1 >"$sound" 2>>"$E2E_DIR/parec.log" &
e2e_track_pid $! parec
e2e_poll 10 test -s "$sound" || e2e_fail "nothing read from the null sink's monitor"
# Play: client 43..68, 184..217.
xdotool mousemove --window "$dialog" 55 200 click 1
# loud_for SECONDS: the monitor has held sound for that long.
loud_for() {
    /usr/bin/python3 - "$sound" "$1" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()
samples = array.array("h", data[: len(data) // 2 * 2])
first = next((i for i, s in enumerate(samples) if abs(s) > 64), None)
sys.exit(0 if first is not None and len(samples) - first >= 44100 * float(sys.argv[2]) else 1)
PY
}
e2e_poll 20 loud_for 1.2 || e2e_fail "no sound at the null sink after Play: $(e2e_screenshot no-play)"
hz=$(/usr/bin/python3 - "$sound" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()
samples = array.array("h", data[: len(data) // 2 * 2])
first = next(i for i, s in enumerate(samples) if abs(s) > 64)
# Half a second of it, past its first tenth.
part = samples[first + 4410 : first + 4410 + 44100 // 2]
crossings = sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0))
print(round(crossings / 2 / (len(part) / 44100)))
PY
) || e2e_fail "cannot read the played sound"
((hz > tone_hz - 40 && hz < tone_hz + 40)) ||
    e2e_fail "the first sound at the null sink is at $hz Hz, not the recorded $tone_hz Hz tone"
e2e_log "the made copy shows the framed photograph and the typed letter, and plays the $hz Hz greeting"
