#!/usr/bin/env bash
# The member site unreachable or slow, in the real program: with the server
# down the program starts, shows its window and ends normally; with a
# server that holds every answer for thirty seconds the window is shown and
# answers input meanwhile (the About dialog opens and closes while the
# pages are still on their way), and closing it then ends the program
# normally.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"

[[ -x $FAULT_PROGRAM ]] || e2e_fail "no demo program at $FAULT_PROGRAM"
port=$(e2e_demo_port)
e2e_setup

# The no-connection warning belongs to a machine without a default route
# (no_connection_e2e); anywhere else no box may show at start.
has_default_route() {
    awk 'NR > 1 && $2 == "00000000" { found = 1 } END { exit !found }' /proc/net/route 2>/dev/null
}

now_ms() { echo $((${EPOCHREALTIME//[!0-9]/} / 1000)); }

# ---- the site server down: nothing listens on the demo's port
e2e_log "---- site down"
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    e2e_skip "something listens on the demo's port $port"
fi
start=$E2E_DIR/start-down
fault_start "$FAULT_PROGRAM" "$start"
if has_default_route; then
    MAIN=$(e2e_wait_for_window "$FAULT_MAIN_TITLE" 90)
    fault_no_box_for 3
else
    fault_answer_box down-no-connection >/dev/null
    MAIN=$(e2e_wait_for_window "$FAULT_MAIN_TITLE" 90)
fi
cmp -s "$FAULT_RECORDING" "$start/mp3temp.mp3" || e2e_fail "the sound file was not written"
e2e_screenshot site-down >/dev/null
# Exit and Yes: the program ends with 0 and deletes the sound file.
fault_click "$MAIN" 530 20
confirm=$(e2e_wait_for_window '^Confirm$' 20)
e2e_key "$confirm" Return
fault_expect_exit_zero
fault_expect_files "$start"

# ---- the site answering only after thirty seconds
e2e_log "---- slow site"
fault_start_demo_site --delay-ms 30000
start=$E2E_DIR/start-slow
fault_start "$FAULT_PROGRAM" "$start"
e2e_wait_for_log_lines '^GET /$' 1 60
first_request=$(now_ms)
MAIN=$(e2e_wait_for_window "$FAULT_MAIN_TITLE" 20)
# The About command: client 405..493, 2..41.
about=$(e2e_click_until_window "$MAIN" 450 21 '^About$' 20)
wmctrl -i -c "$about"
e2e_poll 10 bash -c "! xdotool search --onlyvisible --name '^About\$' >/dev/null 2>&1" ||
    e2e_fail "the About dialog did not close while the pages were loading"
# Before any page came: every page the site sends asks for its style sheet
# (the site forbids keeping it), and none has yet.
! grep -q '^GET /style\.css' "$SITE_LOG" ||
    e2e_fail "the window answered only once pages had come: $(cat "$SITE_LOG")"
elapsed=$(($(now_ms) - first_request))
e2e_log "the About dialog opened and closed ${elapsed} ms after the first page request, before any answer"
fault_no_box_for 1
fault_close_main
fault_expect_files "$start"
echo "site faults: the program starts without the site and answers input while the site is slow"
