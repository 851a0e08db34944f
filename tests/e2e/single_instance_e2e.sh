#!/usr/bin/env bash
# One running program per copy and user. A second start of the same copy
# brings the running main window to the front through the session bus and
# ends with 0; without a session bus the web profile's lock stops it, with a
# box saying that the program is already running. Either way the second
# start writes nothing, requests no page and starts no web engine, and the
# first goes on with its one renderer tree. Only a running program holds the
# lock: whatever an earlier run, a crash or another host left in its place,
# a start runs, with a session bus and without one; and a start without a
# bus address starts no bus daemon of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"

e2e_require_commands xmessage pgrep
[[ -x $FAULT_PROGRAM ]] || e2e_fail "no demo program at $FAULT_PROGRAM"
e2e_setup
fault_start_demo_site
start=$E2E_DIR/start

# The web engine's processes under PID (Linux cuts the name to 15 bytes).
engine_processes() {
    local child
    for child in $(pgrep -P "$1" || true); do
        [[ $(cat "/proc/$child/comm" 2>/dev/null) == QtWebEngineProc ]] && echo "$child"
        engine_processes "$child"
    done
}
engine_count() {
    engine_processes "$1" | grep -c . || true
}

# Another program's window in front of the main window.
cover_main_window() {
    xmessage -title other-program "another program" </dev/null >/dev/null 2>&1 &
    e2e_track_pid $! xmessage
    OTHER=$(e2e_wait_for_window '^other-program$' 20)
    xdotool windowactivate --sync "$OTHER" >/dev/null 2>&1 || true
    e2e_poll 10 active_is "$OTHER" || e2e_fail "the other program's window did not become active"
}
active_is() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]
}

# second_start NAME: starts the same copy again in the same folder and
# waits for it to end; sets SECOND_PID.
second_start() {
    cd "$start"
    "$FAULT_PROGRAM" >>"$E2E_DIR/second-$1.log" 2>&1 &
    SECOND_PID=$!
    e2e_track_pid "$SECOND_PID" "second start ($1)"
    cd "$E2E_DIR"
}

# Requests for the four site pages a start loads (the first program's pages
# may go on asking for their pictures meanwhile).
page_requests() {
    grep -cE '^GET (/|/member/member\.php\?ref=.*|/login/login\.php|/contactus/contactus\.php)$' "$SITE_LOG" || true
}

# What the first start made, to compare after the second.
snapshot() {
    SOUND_INODE=$(stat -c %i "$start/mp3temp.mp3")
    REQUESTS=$(page_requests)
    ENGINES=$(engine_count "$PROGRAM_PID")
    ((ENGINES > 0)) || e2e_fail "no web engine process under the program"
}
expect_first_untouched() {
    fault_alive || e2e_fail "the first program ended"
    [[ $(stat -c %i "$start/mp3temp.mp3") == "$SOUND_INODE" ]] || e2e_fail "the second start wrote the sound file"
    [[ $(page_requests) == "$REQUESTS" ]] || e2e_fail "the second start requested pages: $(cat "$SITE_LOG")"
    [[ $(engine_count "$PROGRAM_PID") == "$ENGINES" ]] ||
        e2e_fail "the first program's web engine processes went from $ENGINES to $(engine_count "$PROGRAM_PID")"
    # Every web engine process this test started belongs to the first program.
    [[ $(engine_count $$) == "$ENGINES" ]] || e2e_fail "another web engine runs: $(engine_count $$) processes, not $ENGINES"
}

# ---- with a session bus: the second start raises the first window
e2e_log "---- session bus"
fault_start "$FAULT_PROGRAM" "$start"
fault_expect_main_window_and_pages
snapshot
cover_main_window
second_start bus
e2e_poll 30 e2e__gone "$SECOND_PID" || e2e_fail "the second start did not end"
status=0
wait "$SECOND_PID" || status=$?
[[ $status == 0 ]] || e2e_fail "the second start ended with $status: $(cat "$E2E_DIR/second-bus.log")"
e2e_poll 10 active_is "$MAIN" || {
    e2e_screenshot not-raised >/dev/null || true
    e2e_fail "the main window is not active after the second start (active: $(xdotool getactivewindow 2>/dev/null))"
}
fault_no_box_for 1
expect_first_untouched
e2e_screenshot raised >/dev/null
fault_close_main

# ---- without a session bus: the profile's lock stops the second start,
# which says so in a box titled with the application title
e2e_log "---- no session bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/no-session-bus"
fault_start "$FAULT_PROGRAM" "$start"
fault_expect_main_window_and_pages
snapshot
second_start no-bus
box=$(e2e_wait_for_window "$FAULT_BOX_TITLE" 60)
if xdotool search --all --onlyvisible --pid "$SECOND_PID" --name "$FAULT_MAIN_TITLE" >/dev/null 2>&1; then
    e2e_fail "the second start showed a main window"
fi
shot=$(e2e_screenshot already-running)
e2e_log "the box: $shot"
e2e_key "$box" Return
e2e_poll 30 e2e__gone "$SECOND_PID" || e2e_fail "the second start did not end after its box"
status=0
wait "$SECOND_PID" || status=$?
[[ $status == 0 ]] || e2e_fail "the second start ended with $status: $(cat "$E2E_DIR/second-no-bus.log")"
expect_first_untouched
fault_close_main

# ---- what runs before left in the lock's place stops no start
lock=$XDG_DATA_HOME/Zentravo-demo/web-profile/running.lock
with_bus=$(
    unset DBUS_SESSION_BUS_ADDRESS
    dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1 </dev/null
) || e2e_fail "no session bus for the left-behind locks"
e2e_track_pid "$(sed -n 2p <<<"$with_bus")" dbus-daemon

# leave_lock KIND: what a crash, a power cut, another host or a hand leaves.
leave_lock() {
    rm -rf "$lock"
    mkdir -p "$(dirname "$lock")"
    case $1 in
    empty) : >"$lock" ;;
    garbage) printf '\xff\x00\x17 not a lock \x80\n' >"$lock" ;;
    other-host) printf '4242\nZentravo-demo\nother-host.example\n' >"$lock" ;;
    folder) mkdir -p "$lock/inside" ;;
    dead-pid)
        local dead
        sh -c 'exit 0' &
        dead=$!
        wait "$dead"
        printf '%s\nZentravo-demo\n%s\n' "$dead" "$(hostname)" >"$lock"
        ;;
    esac
}

# start_normally NAME: the program starts with its main window and pages, no box.
start_normally() {
    fault_start "$FAULT_PROGRAM" "$start"
    local box
    box=$(e2e_wait_for_main_or_box "$FAULT_MAIN_TITLE" "$FAULT_BOX_TITLE" 90)
    if [[ -n $box ]]; then
        e2e_screenshot "not-started-$1" >/dev/null || true
        e2e_fail "$1: a message box instead of the main window; the program's output: $(tail -n 5 "$E2E_DIR/program.log")"
    fi
    MAIN=$(e2e_wait_for_window "$FAULT_MAIN_TITLE" 10)
    fault_no_box_for 1
}

# An autolaunched bus daemon: dbus-launch notes it under HOME, and it has
# this test's environment (the buses this test started excepted).
autolaunched_daemons() {
    local pid
    for pid in $(pgrep -x dbus-daemon || true) $(pgrep -x dbus-launch || true); do
        cut -d' ' -f1 "$E2E_DIR/pids" | grep -qx "$pid" && continue
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "E2E_DIR=$E2E_DIR" && echo "$pid"
    done
    return 0
}
expect_no_autolaunched_bus() {
    local daemons
    daemons=$(autolaunched_daemons)
    if [[ -n $daemons || -d $HOME/.dbus/session-bus ]]; then
        for pid in $daemons; do kill "$pid" 2>/dev/null || true; done
        e2e_fail "a start without a bus address started a bus daemon ($daemons; $(ls "$HOME/.dbus/session-bus" 2>&1))"
    fi
}

for kind in empty garbage other-host folder dead-pid; do
    for bus in yes no; do
        e2e_log "---- left behind: $kind, session bus: $bus"
        leave_lock "$kind"
        if [[ $bus == yes ]]; then
            export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$with_bus")
        else
            unset DBUS_SESSION_BUS_ADDRESS
        fi
        start_normally "$kind-bus-$bus"
        fault_close_main
    done
done
expect_no_autolaunched_bus

# ---- a run killed where it stands leaves nothing that stops the next
e2e_log "---- after SIGKILL, no bus address"
unset DBUS_SESSION_BUS_ADDRESS
start_normally killed
kill -KILL "$PROGRAM_PID"
e2e_poll 30 e2e__gone "$PROGRAM_PID" || e2e_fail "the program did not end on SIGKILL"
wait "$PROGRAM_PID" 2>/dev/null || true
start_normally after-kill
# A second start while it runs is still refused.
second_start after-kill
box=$(e2e_wait_for_window "$FAULT_BOX_TITLE" 60) || e2e_fail "a second start without a bus address showed no box"
e2e_key "$box" Return
e2e_poll 30 e2e__gone "$SECOND_PID" || e2e_fail "the second start did not end after its box"
fault_close_main
expect_no_autolaunched_bus

echo "single instance: raised over the bus, refused by the profile's lock without one; no left-behind lock stops a start"
