#!/usr/bin/env bash
# Two different copies of the program (two distributors, two application
# titles) started in one folder share the name mp3temp.mp3: each plays the
# recording it wrote, also after the other has replaced the name and closed,
# and a close deletes the name only while it holds the closing copy's file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"

e2e_require_commands pulseaudio pactl cmp
FAULT_BOX_TITLE='^(First|Second)$'
brand=$BUILD_DIR/zentravo-brand
[[ -x $FAULT_PROGRAM && -x $brand ]] || e2e_fail "build zentravo-demo and zentravo-brand first (BUILD_DIR=$BUILD_DIR)"
e2e_setup
[[ $E2E_SOUND != none ]] || e2e_skip "no PulseAudio server could run here"
fault_start_demo_site

# ---- two copies: "First" with the sample recording, "Second" branded with
# another one (a short recording repeated, long enough to be heard playing)
mkdir -p "$E2E_DIR/bin" "$E2E_DIR/content"
first=$E2E_DIR/bin/first
second=$E2E_DIR/bin/second
cp "$FAULT_PROGRAM" "$first"
content=$E2E_DIR/content
distributor=$SOURCE_DIR/resources/distributor
for _ in 1 2 3 4 5 6 7 8; do cat "$SOURCE_DIR/tests/data/audio/short.mp3"; done >"$content/recording.mp3"
"$brand" --photo "$distributor/photo.jpg" --letter "$distributor/letter.txt" --email "$distributor/email.txt" \
    --recording "$content/recording.mp3" -o "$second" "$FAULT_PROGRAM" >/dev/null || e2e_fail "zentravo-brand failed"
first_recording=$FAULT_RECORDING
second_recording=$content/recording.mp3

start=$E2E_DIR/start
mkdir -p "$start"
sound=$start/mp3temp.mp3

# start_copy PROGRAM: starts it in the shared folder; sets PID and MAIN.
start_copy() {
    cd "$start"
    e2e_start_program "$1"
    cd "$E2E_DIR"
    PID=$PROGRAM_PID
    e2e_poll 90 bash -c "xdotool search --all --onlyvisible --pid $PID --name '$FAULT_MAIN_TITLE' >/dev/null 2>&1" ||
        e2e_fail "no main window of $1"
    MAIN=$(xdotool search --all --onlyvisible --pid "$PID" --name "$FAULT_MAIN_TITLE" | head -n 1)
}

holds() {
    cmp -s "$1" "$sound"
}

# close_copy PID MAIN: closes the main window; the program ends with 0.
close_copy() {
    PROGRAM_PID=$1 MAIN=$2
    fault_close_main
}

# play_in PID MAIN: shows the distributor dialog of that process and
# presses Play; its stream must sound at the null sink, and every file of
# the process named like the sound file must hold RECORDING.
play_in() {
    local pid=$1 main=$2 recording=$3 dialog
    dialog=$(e2e_click_until_window "$main" 360 21 '^About Distributor/Upline$' 20 "$pid")
    e2e_wait_until_settled "$dialog"
    fault_click "$dialog" 55 200
    if ! e2e_poll 15 sounding "$pid"; then
        e2e_screenshot "no-sound-$pid" >/dev/null || true
        e2e_fail "no sound of process $pid at the sink after Play: $(pactl list sink-inputs)"
    fi
    fault_no_box_for 1
    local fd opened=0
    for fd in /proc/"$pid"/fd/*; do
        [[ $(readlink "$fd" 2>/dev/null) == *mp3temp.mp3* ]] || continue
        opened=$((opened + 1))
        cmp -s "$fd" "$recording" || e2e_fail "process $pid reads another recording through $fd ($(readlink "$fd"))"
    done
    ((opened >= 1)) || e2e_fail "process $pid holds no sound file"
    e2e_log "process $pid plays its own recording (${opened} descriptors)"
}
# True while a stream of PID plays (not corked) at the sound server.
sounding() {
    pactl list sink-inputs 2>/dev/null | awk -v pid="$1" '
        /^Sink Input #/ { corked = "" }
        /Corked:/ { corked = $2 }
        $0 ~ "application.process.id = \"" pid "\"" && corked == "no" { found = 1 }
        END { exit !found }'
}

# ---- First starts, then Second replaces the name; Second closes first and
# deletes the name (its own file); First still plays its own recording.
start_copy "$first"
first_pid=$PID first_main=$MAIN
e2e_poll 15 holds "$first_recording" || e2e_fail "First did not write its recording"
start_copy "$second"
second_pid=$PID second_main=$MAIN
e2e_poll 15 holds "$second_recording" || e2e_fail "Second did not write its recording"
close_copy "$second_pid" "$second_main"
[[ ! -e $sound ]] || e2e_fail "Second's close left its own sound file"
play_in "$first_pid" "$first_main" "$first_recording"

# ---- Second starts again and replaces the name; First closes and leaves
# Second's file alone; Second plays.
start_copy "$second"
second_pid=$PID second_main=$MAIN
e2e_poll 15 holds "$second_recording" || e2e_fail "Second did not write its recording again"
close_copy "$first_pid" "$first_main"
holds "$second_recording" || e2e_fail "First's close deleted or changed Second's sound file"
play_in "$second_pid" "$second_main" "$second_recording"
close_copy "$second_pid" "$second_main"
fault_expect_files "$start"

echo "two copies in one folder: each played its own recording after the other closed"
