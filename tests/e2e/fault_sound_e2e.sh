#!/usr/bin/env bash
# Sound faults in the real program's distributor dialog: the sound file
# removed by hand before Play, a FIFO in its place, a damaged recording, no sound server, and the
# sound file held open by another process. Each gives its box (or none),
# the program goes on and ends normally. The boxes are found by their title
# and photographed; their exact texts are checked by the gui tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"

[[ -x $FAULT_PROGRAM ]] || e2e_fail "no demo program at $FAULT_PROGRAM"
e2e_setup
fault_start_demo_site

DIALOG_TITLE='^About Distributor/Upline$'

# Shows the distributor dialog from the toolbar (sets DIALOG) and waits until
# the window manager has put it in its place.
show_dialog() {
    DIALOG=$(e2e_click_until_window "$MAIN" 360 21 "$DIALOG_TITLE" 20)
    e2e_wait_until_settled "$DIALOG"
}
play() { fault_click "$DIALOG" 55 200; }
stop() { fault_click "$DIALOG" 106 200; }
close_dialog() {
    fault_click "$DIALOG" 236 208
    e2e_poll 10 bash -c "! xdotool search --onlyvisible --name '$DIALOG_TITLE' >/dev/null 2>&1" ||
        e2e_fail "the Close button did not hide the dialog"
}

# ---- the sound file removed by hand before Play: the program plays the
# file it wrote and still holds open, without a box, and the program goes on
e2e_log "---- removed"
start=$E2E_DIR/start-removed
fault_start "$FAULT_PROGRAM" "$start"
fault_expect_main_window_and_pages
show_dialog
rm "$start/mp3temp.mp3"
play
fault_no_box_for 2
stop
fault_no_box_for 1
close_dialog
fault_alive || e2e_fail "the program ended"
fault_close_main
fault_expect_files "$start"

# ---- a FIFO named mp3temp.mp3 (it once held the start for ever, before
# any window): the start says at once that it cannot create the file, the
# rest starts; Play shows the sound layer's text, Stop "No MCI device
# open.", and the close leaves the FIFO, which is not the program's
e2e_log "---- FIFO"
start=$E2E_DIR/start-fifo
mkdir -p "$start"
mkfifo "$start/mp3temp.mp3"
fault_start "$FAULT_PROGRAM" "$start"
fault_answer_box fifo-create 60 >/dev/null
fault_expect_main_window_and_pages
show_dialog
play
fault_answer_box fifo-play >/dev/null
stop
fault_answer_box fifo-stop >/dev/null
fault_no_box_for 1
close_dialog
fault_alive || e2e_fail "the program ended"
fault_close_main
fault_expect_files "$start" mp3temp.mp3
[[ -p $start/mp3temp.mp3 ]] || e2e_fail "the FIFO was replaced"

# ---- a damaged recording: random bytes in place of the MPEG audio. The
# sound file holds exactly those bytes; Play reports that they cannot be
# played, Stop finds no device, and the program goes on.
e2e_log "---- damaged recording"
copy=$(fault_copy bad-recording)
fault_bundle_layout "$copy"
size=$(stat -c %s "$FAULT_RECORDING")
head -c "$size" /dev/urandom >"$E2E_DIR/random.mp3"
fault_overwrite "$copy" $((DIRECTORY_START - size)) "$E2E_DIR/random.mp3"   # the last entry's data
fault_fix_checksum "$copy"
start=$E2E_DIR/start-bad-recording
fault_start "$copy" "$start"
fault_expect_main_window_and_pages
cmp -s "$E2E_DIR/random.mp3" "$start/mp3temp.mp3" || e2e_fail "the sound file does not hold the recording's bytes"
show_dialog
play
fault_answer_box bad-recording-play >/dev/null
stop
fault_answer_box bad-recording-stop >/dev/null
close_dialog
fault_alive || e2e_fail "the program ended"
fault_close_main
fault_expect_files "$start"

# ---- no sound server: Play either reports that no sound output can be
# opened or plays to nothing; the program goes on either way.
e2e_log "---- no sound server"
start=$E2E_DIR/start-no-server
PULSE_SERVER=unix:$E2E_DIR/no-sound-server fault_start "$FAULT_PROGRAM" "$start"
fault_expect_main_window_and_pages
show_dialog
play
if e2e_poll 15 bash -c "xdotool search --onlyvisible --name '$FAULT_BOX_TITLE' >/dev/null 2>&1"; then
    fault_answer_box no-server-play >/dev/null
    e2e_log "without a sound server Play shows an error box"
else
    e2e_log "without a sound server Play plays to nothing"
fi
fault_alive || e2e_fail "the program ended"
close_dialog
fault_close_main
fault_expect_files "$start"

# ---- mp3temp.mp3 held open by another process (a player reading it, with
# an advisory lock). Nothing on Linux stops the program from replacing the
# file: it puts its recording under the name as always and shows no
# message; the other process keeps running and keeps the file it opened;
# closing deletes the name.
e2e_log "---- held sound file"
start=$E2E_DIR/start-held
mkdir -p "$start"
printf 'an older sound file' >"$start/mp3temp.mp3"
# The holder opens the file, locks it and becomes `sleep` in the same
# process, away from the test's output.
(
    exec 8<"$start/mp3temp.mp3"
    flock 8
    exec sleep 600
) </dev/null >/dev/null 2>&1 &
holder=$!
e2e_poll 10 bash -c "ls -l /proc/$holder/fd 2>/dev/null | grep -q mp3temp.mp3" || e2e_fail "the holder did not open the file"
e2e_track_pid "$holder" holder
fault_start "$FAULT_PROGRAM" "$start"
fault_expect_main_window_and_pages
fault_no_box_for 1
cmp -s "$FAULT_RECORDING" "$start/mp3temp.mp3" || e2e_fail "the held sound file does not hold the recording"
fault_close_main
kill -0 "$holder" || e2e_fail "the holding process ended"
fault_expect_files "$start"

echo "sound faults: every case gave its message and the rest of the program worked"
