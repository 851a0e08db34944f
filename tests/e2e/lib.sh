# shellcheck shell=bash
# Shared helpers for the end-to-end tests: a private X display with a window
# manager, a PulseAudio null sink, the sample member site on loopback, and
# polling helpers with deadlines. Source it from a test script:
#
#   #!/usr/bin/env bash
#   set -euo pipefail
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#
#   e2e_setup                        # Xvfb + openbox + sound; torn down on exit
#   e2e_start_site                   # exports SITE_PORT, SITE_URL, SITE_LOG
#   e2e_start_program "$BUILD_DIR/zentravo"    # exports PROGRAM_PID
#   wid=$(e2e_wait_for_window '^Zentravo' 60)
#   e2e_wait_for_log_lines '^GET /member/member\.php\?ref=' 1 60
#   e2e_screenshot main-window       # prints the PNG's path
#   [[ -n $wid ]] || e2e_fail "no main window"
#
# Functions that print a value exit their command substitution with status 1
# on failure: run scripts under `set -e` (or add `|| exit 1`).
# Environment: BUILD_DIR (where zentravo-site and the program are),
# ZENTRAVO_SITE_BIN (the server; default $BUILD_DIR/zentravo-site),
# ZENTRAVO_SITE_ROOT (its pages; default sample_site/pages of this tree),
# SCREENSHOT_DIR (keep screenshots there), E2E_KEEP=1 (keep the temporary
# folder even when the test passes; it is always kept when a test fails),
# E2E_NETWORK=shared (run in this machine's network, not one of its own).

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# ---------------------------------------------------------------- the network

# The test runs again, from its first line, in a network of its own
# (own_network.sh: loopback and a default route that leads nowhere), where
# this machine permits it: the site it serves on the demo's fixed port, its
# X server, session bus and sound server are then its own, beside other
# tests and a hand run of the demo. E2E_NETWORK says which network the test
# has: "own", or "shared" (not root, no namespaces, or E2E_NETWORK=shared
# given), where fault_start_demo_site refuses a demo port already taken.
if [[ -z ${E2E_NETWORK:-} ]]; then
    if [[ -f $0 ]] && bash "$E2E_LIB_DIR/own_network.sh" check; then
        export E2E_NETWORK=own
        exec bash "$E2E_LIB_DIR/own_network.sh" run bash "$0" "$@"
    fi
    export E2E_NETWORK=shared
fi

# ---------------------------------------------------------------- messages

e2e_log() {
    printf '[e2e %s] %s\n' "$(date +%H:%M:%S)" "$*" >&2
}

# Prints MESSAGE and ends the test as failed.
e2e_fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# Prints "SKIP: REASON" and ends the test as skipped (CTest's SKIP_RETURN_CODE).
e2e_skip() {
    printf 'SKIP: %s\n' "$*"
    exit 77
}

# Skips the test unless every named command is installed.
e2e_require_commands() {
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null 2>&1 || e2e_skip "$command is not installed"
    done
}

# Skips the test where Qt has no Wayland platform plugin.
e2e_require_qt_wayland() {
    local plugins
    plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
    [[ -f $plugins/platforms/libqwayland-generic.so ]] || e2e_skip "Qt's Wayland plugin (qt6-wayland) is not installed"
}

# ---------------------------------------------------------------- polling

# e2e_poll TIMEOUT_S COMMAND...: runs COMMAND every 0.1 s until it succeeds
# (status 0) or TIMEOUT_S seconds (decimals allowed) have passed (status 1).
e2e_poll() {
    local timeout=$1
    shift
    local deadline
    deadline=$(e2e__deadline "$timeout")
    while true; do
        "$@" && return 0
        e2e__before "$deadline" || return 1
        sleep 0.1
    done
}

# Microseconds since the epoch, TIMEOUT_S from now.
e2e__deadline() {
    local now=${EPOCHREALTIME//[!0-9]/} span
    span=$(awk -v t="$1" 'BEGIN { printf "%d\n", t * 1000000 }')
    echo $((now + span))
}

# True while the deadline lies ahead.
e2e__before() {
    local now=${EPOCHREALTIME//[!0-9]/}
    ((now < $1))
}

# ---------------------------------------------------------------- processes

# Remembers a process to end at teardown (also for a parent that is killed).
# NAME is for messages only.
e2e_track_pid() {
    local pid=$1 name=${2:-process}
    printf '%s %s\n' "$pid" "$name" >>"$E2E_DIR/pids"
}

# Ends one process: SIGTERM, then SIGKILL if it is still there after
# TIMEOUT_S (default 5). Returns the process's exit status when it is a
# child of this shell, else 0.
e2e_stop_pid() {
    local pid=$1 timeout=${2:-5}
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return $?; }
    kill -TERM "$pid" 2>/dev/null || true
    if ! e2e_poll "$timeout" e2e__gone "$pid"; then
        e2e_log "process $pid did not end on SIGTERM; killing it"
        kill -KILL "$pid" 2>/dev/null || true
        e2e_poll 5 e2e__gone "$pid" || true
    fi
    wait "$pid" 2>/dev/null
}

# True once PID has ended (a child that ended but was not waited for counts).
e2e__gone() {
    local state
    kill -0 "$1" 2>/dev/null || return 0
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
    [[ $state == Z ]]
}

# e2e_start_program COMMAND [ARGS...]: starts the program under test in the
# background (output in $E2E_DIR/program.log) and exports PROGRAM_PID.
e2e_start_program() {
    "$@" >>"$E2E_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    export PROGRAM_PID
    e2e_track_pid "$PROGRAM_PID" program
    e2e_log "started $1 (pid $PROGRAM_PID)"
}

# ---------------------------------------------------------------- setup

# Makes the temporary folder, the display, the window manager and the sound
# sink, points the XDG folders and HOME into the temporary folder, and
# tears everything down when the script exits.
e2e_setup() {
    e2e_require_commands Xvfb openbox wmctrl xdotool xprop import awk
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zentravo-e2e.XXXXXX") || e2e_fail "cannot make a temporary folder"
    export E2E_DIR
    : >"$E2E_DIR/pids"
    trap e2e_teardown EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    e2e__start_watchdog

    export HOME="$E2E_DIR/home"
    export XDG_DATA_HOME="$E2E_DIR/data"
    export XDG_CONFIG_HOME="$E2E_DIR/config"
    export XDG_CACHE_HOME="$E2E_DIR/cache"
    export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
    mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    if [[ $(id -u) == 0 ]]; then
        export QTWEBENGINE_DISABLE_SANDBOX=1
    fi
    export LC_ALL=${LC_ALL:-C.UTF-8}
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY PULSE_SERVER

    e2e__start_session_bus
    e2e__start_display
    e2e__start_window_manager
    e2e__start_sound
    e2e_log "ready in $E2E_DIR (DISPLAY=$DISPLAY, network: $E2E_NETWORK)"
}

# A session bus of our own, so that nothing starts one through X11
# autolaunch (slow, and outliving the test) or reaches the user's.
e2e__start_session_bus() {
    if ! command -v dbus-daemon >/dev/null 2>&1; then
        export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-session-bus"
        return 0
    fi
    local answer
    answer=$(dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1 </dev/null 2>>"$E2E_DIR/dbus.log") ||
        e2e_fail "dbus-daemon did not start: $(tail -n 3 "$E2E_DIR/dbus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$answer")
    export DBUS_SESSION_BUS_ADDRESS
    e2e_track_pid "$(sed -n 2p <<<"$answer")" dbus-daemon
}

e2e__start_display() {
    local number_file="$E2E_DIR/display"
    : >"$number_file"
    # -displayfd: Xvfb picks a free display number and writes it once it
    # accepts connections.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$number_file" >"$E2E_DIR/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_track_pid "$E2E_XVFB_PID" Xvfb
    e2e_poll 30 e2e__display_ready ||
        e2e_fail "Xvfb did not start: $(tail -n 5 "$E2E_DIR/xvfb.log")"
    DISPLAY=":$(head -n 1 "$number_file")"
    export DISPLAY
}

e2e__display_ready() {
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb ended: $(tail -n 5 "$E2E_DIR/xvfb.log")"
    grep -qE '^[0-9]+$' "$E2E_DIR/display"
}

e2e__start_window_manager() {
    openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
    E2E_OPENBOX_PID=$!
    e2e_track_pid "$E2E_OPENBOX_PID" openbox
    e2e_poll 30 e2e__window_manager_ready ||
        e2e_fail "openbox did not start: $(tail -n 5 "$E2E_DIR/openbox.log")"
}

e2e__window_manager_ready() {
    kill -0 "$E2E_OPENBOX_PID" 2>/dev/null || e2e_fail "openbox ended: $(tail -n 5 "$E2E_DIR/openbox.log")"
    wmctrl -m >/dev/null 2>&1
}

# A PulseAudio daemon of our own with a null sink as the default output,
# when PulseAudio is installed; sound simply goes nowhere otherwise.
e2e__start_sound() {
    E2E_SOUND=none
    if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v pactl >/dev/null 2>&1; then
        e2e_log "no PulseAudio: running without a sound server"
        return 0
    fi
    # As root PulseAudio warns that it should run as a system service; a
    # per-user daemon works all the same.
    if ! pulseaudio -D --exit-idle-time=-1 --system=false \
        --log-target="file:$E2E_DIR/pulseaudio.log" >/dev/null 2>&1; then
        e2e_log "PulseAudio did not start: running without a sound server"
        return 0
    fi
    if ! e2e_poll 15 e2e__sound_ready; then
        e2e_log "PulseAudio does not answer: running without a sound server"
        return 0
    fi
    local pid
    pid=$(head -n 1 "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null) && [[ $pid =~ ^[0-9]+$ ]] &&
        e2e_track_pid "$pid" pulseaudio
    if pactl load-module module-null-sink sink_name=zentravo_null >/dev/null 2>&1 &&
        pactl set-default-sink zentravo_null >/dev/null 2>&1; then
        E2E_SOUND=zentravo_null
    else
        e2e_log "no null sink: PulseAudio plays to its default output"
        E2E_SOUND=pulseaudio
    fi
    export E2E_SOUND
}

e2e__sound_ready() {
    pactl info >/dev/null 2>&1
}

# Ends whatever e2e_setup and the test started, newest first, and removes
# the temporary folder unless the test failed or E2E_KEEP=1.
e2e_teardown() {
    local status=$?
    trap - EXIT INT TERM
    [[ -n ${E2E_DIR:-} && -d $E2E_DIR ]] || return "$status"
    if [[ -n ${E2E_SOUND:-} && $E2E_SOUND != none ]]; then
        pactl exit >/dev/null 2>&1 || true
    fi
    local pid name
    if [[ -f $E2E_DIR/pids ]]; then
        while read -r pid name; do
            [[ -n $pid ]] || continue
            e2e_stop_pid "$pid" 5 >/dev/null 2>&1 || true
        done < <(tac "$E2E_DIR/pids")
    fi
    if [[ -n ${E2E_WATCHDOG_PID:-} ]]; then
        kill -TERM "$E2E_WATCHDOG_PID" 2>/dev/null || true
        wait "$E2E_WATCHDOG_PID" 2>/dev/null || true
    fi
    if [[ $status != 0 && $status != 77 ]] || [[ ${E2E_KEEP:-0} == 1 ]]; then
        printf 'e2e: logs and screenshots kept in %s\n' "$E2E_DIR" >&2
    else
        rm -rf "$E2E_DIR"
    fi
    return "$status"
}

# When the test script itself is killed (no EXIT trap runs), a watchdog
# still ends what it started: PulseAudio, for one, lives in its own session.
e2e__start_watchdog() {
    local parent=$$ pids="$E2E_DIR/pids"
    (
        trap 'exit 0' TERM
        while kill -0 "$parent" 2>/dev/null; do
            sleep 1 &
            wait $!
        done
        if [[ -f $pids ]]; then
            tac "$pids" | while read -r pid _; do
                kill -TERM "$pid" 2>/dev/null
            done
        fi
    ) </dev/null >/dev/null 2>&1 &
    E2E_WATCHDOG_PID=$!
}

# ---------------------------------------------------------------- the site

# e2e_start_site [--port N] [--delay-ms MS]: starts zentravo-site on a free loopback
# port, logging to $E2E_DIR/site.log; exports SITE_PORT, SITE_URL, SITE_LOG
# and SITE_PID.
e2e_start_site() {
    local -a extra=()
    local port=0
    while (($#)); do
        case $1 in
        --port)
            [[ $# -ge 2 ]] || e2e_fail "e2e_start_site: --port needs a value"
            port=$2
            shift 2
            ;;
        --delay-ms)
            [[ $# -ge 2 ]] || e2e_fail "e2e_start_site: --delay-ms needs a value"
            extra+=(--delay-ms "$2")
            shift 2
            ;;
        *) e2e_fail "e2e_start_site: unknown option $1" ;;
        esac
    done
    local bin=${ZENTRAVO_SITE_BIN:-${BUILD_DIR:-}/zentravo-site}
    local root=${ZENTRAVO_SITE_ROOT:-$E2E_LIB_DIR/../../sample_site/pages}
    [[ -x $bin ]] || e2e_fail "no site server at '$bin' (set BUILD_DIR or ZENTRAVO_SITE_BIN)"
    [[ -d $root ]] || e2e_fail "no site pages at '$root'"

    local port_file="$E2E_DIR/site.port"
    rm -f "$port_file"
    SITE_LOG="$E2E_DIR/site.log"
    touch "$SITE_LOG"
    "$bin" --root "$root" --port "$port" --port-file "$port_file" --log "$SITE_LOG" "${extra[@]}" \
        >>"$E2E_DIR/site.out" 2>&1 &
    SITE_PID=$!
    e2e_track_pid "$SITE_PID" zentravo-site
    e2e_poll 15 e2e__site_ready "$port_file" ||
        e2e_fail "zentravo-site did not start: $(tail -n 5 "$E2E_DIR/site.out")"
    SITE_PORT=$(head -n 1 "$port_file")
    SITE_URL="http://127.0.0.1:$SITE_PORT"
    export SITE_PORT SITE_URL SITE_LOG SITE_PID
    e2e_log "site at $SITE_URL (pid $SITE_PID)"
}

e2e__site_ready() {
    kill -0 "$SITE_PID" 2>/dev/null || e2e_fail "zentravo-site ended: $(tail -n 5 "$E2E_DIR/site.out")"
    [[ -s $1 ]] && grep -qE '^[0-9]+$' "$1"
}

# Stops the site server (SIGTERM); returns its exit status.
e2e_stop_site() {
    [[ -n ${SITE_PID:-} ]] || return 0
    e2e_stop_pid "$SITE_PID" 10
}

# e2e_http METHOD TARGET [BODY]: sends one request to the site, TARGET sent
# exactly as given (no encoding), BODY as a form; prints the whole answer
# (status line, headers, body) with the CRs removed. Needs no curl.
e2e_http() {
    local method=$1 target=$2 body=${3-} fd
    exec {fd}<>"/dev/tcp/127.0.0.1/$SITE_PORT" || return 1
    {
        printf '%s %s HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nConnection: close\r\n' "$method" "$target" "$SITE_PORT"
        if [[ $method == POST ]]; then
            printf 'Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %s\r\n' \
                "$(LC_ALL=C; printf '%s' "${#body}")"
        fi
        printf '\r\n%s' "$body"
    } >&"$fd"
    timeout "${E2E_HTTP_TIMEOUT:-30}" cat <&"$fd" | tr -d '\r'
    local status=${PIPESTATUS[0]}
    exec {fd}>&-
    return "$status"
}

# e2e_wait_for_log_lines REGEX COUNT [TIMEOUT_S]: waits until the site log
# holds COUNT lines matching the extended REGEX.
e2e_wait_for_log_lines() {
    local regex=$1 count=$2 timeout=${3:-30}
    [[ -n ${SITE_LOG:-} ]] || e2e_fail "e2e_wait_for_log_lines: the site is not started"
    e2e_poll "$timeout" e2e__log_has "$regex" "$count" && return 0
    e2e_fail "the site log has $(e2e__log_count "$regex") of $count lines matching '$regex' after ${timeout}s; it reads:
$(cat "$SITE_LOG")"
}

e2e__log_count() {
    local count
    count=$(grep -cE -- "$1" "$SITE_LOG" 2>/dev/null) || true
    echo "${count:-0}"
}

e2e__log_has() {
    (($(e2e__log_count "$1") >= $2))
}

# ---------------------------------------------------------------- windows

# e2e_wait_for_window TITLE_REGEX [TIMEOUT_S]: waits until a visible window
# whose title matches appears; prints its window id.
e2e_wait_for_window() {
    local regex=$1 timeout=${2:-30}
    if e2e_poll "$timeout" e2e__window_shown "$regex"; then
        xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -n 1
        return 0
    fi
    e2e_screenshot "no-window" >/dev/null 2>&1 || true
    e2e_fail "no window titled '$regex' after ${timeout}s; windows: $(wmctrl -l 2>/dev/null | tr '\n' ';')"
}

e2e__window_shown() {
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# e2e_click_until_window WINDOW X Y TITLE_REGEX [TIMEOUT_S] [PID]: clicks at
# X, Y in WINDOW's client area until a visible window whose title matches
# (of process PID, when given) appears; prints its window id. A click that
# comes while the program is still starting can be lost, so it is repeated
# when no window has come within two seconds of it.
e2e_click_until_window() {
    local window=$1 x=$2 y=$3 regex=$4 timeout=${5:-20} pid=${6:-}
    local search=(xdotool search --all --onlyvisible)
    [[ -n $pid ]] && search+=(--pid "$pid")
    search+=(--name "$regex")
    local deadline
    deadline=$(e2e__deadline "$timeout")
    while e2e__before "$deadline"; do
        xdotool mousemove --window "$window" "$x" "$y" click 1 >/dev/null 2>&1 || true
        if e2e_poll 2 e2e__found "${search[@]}"; then
            "${search[@]}" 2>/dev/null | head -n 1
            return 0
        fi
    done
    e2e_screenshot "no-window-after-click" >/dev/null 2>&1 || true
    e2e_fail "clicking $x,$y in window $window showed no window titled '$regex' within ${timeout}s"
}

e2e__found() {
    "$@" >/dev/null 2>&1
}

# e2e_wait_for_main_or_box MAIN_REGEX BOX_REGEX [TIMEOUT_S]: waits until the
# main window or a message box shows (without a default route the program
# first asks the user to connect); prints the box's window id when a box
# came first, nothing otherwise.
e2e_wait_for_main_or_box() {
    local main=$1 box=$2 timeout=${3:-60}
    e2e_poll "$timeout" e2e__main_or_box "$main" "$box" ||
        e2e_fail "neither the main window nor a message box appeared"
    xdotool search --onlyvisible --name "$box" 2>/dev/null | head -n 1 || true
}

e2e__main_or_box() {
    e2e__window_shown "$1" || e2e__window_shown "$2"
}

# e2e_wait_until_settled WINDOW [TIMEOUT_S]: waits until the window manager
# has put WINDOW in its place: it manages the window (it has set its
# WM_STATE to Normal, which it does once it has placed the window), and two
# looks in a row find it at the same spot (a move of the program's own).
e2e_wait_until_settled() {
    local window=$1 timeout=${2:-10}
    E2E_LAST_PLACE=
    e2e_poll "$timeout" e2e__settled "$window" ||
        e2e_fail "window $window does not stay in place: $(e2e__place "$window")"
}

e2e__place() {
    xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Absolute upper-left [XY]: *//p' | tr '\n' ' '
}

e2e__settled() {
    local now
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal' || return 1
    now=$(e2e__place "$1")
    [[ -n $now && $now == "${E2E_LAST_PLACE:-}" ]] && return 0
    E2E_LAST_PLACE=$now
    return 1
}

# e2e_screenshot NAME: saves the whole screen as NAME.png in $SCREENSHOT_DIR
# (or $E2E_DIR) and prints the path.
e2e_screenshot() {
    local dir=${SCREENSHOT_DIR:-$E2E_DIR}
    mkdir -p "$dir"
    local file="$dir/$1.png"
    timeout 30 import -display "$DISPLAY" -window root "png:$file" 2>>"$E2E_DIR/import.log" ||
        e2e_fail "cannot take a screenshot: $(tail -n 3 "$E2E_DIR/import.log")"
    printf '%s\n' "$file"
}

# e2e_key WINDOW KEY...: brings WINDOW to the front and types the keys into
# whatever has the focus there (a modal box takes them as a user's would).
e2e_key() {
    local window=$1
    shift
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers "$@"
}

# e2e_build_package: makes the project's Debian packages from $BUILD_DIR with
# CPack into $E2E_DIR/cpack; prints the program's package's path. The
# tool's package lies beside it (e2e_tool_package).
e2e_build_package() {
    cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$E2E_DIR/cpack" >"$E2E_DIR/cpack.log" 2>&1 ||
        e2e_fail "cpack failed: $(tail -n 20 "$E2E_DIR/cpack.log")"
    local debs=("$E2E_DIR"/cpack/zentravo_*.deb)
    [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || e2e_fail "expected one zentravo .deb, got: ${debs[*]}"
    printf '%s\n' "${debs[0]}"
}

# e2e_tool_package: the path of the tool's package (zentravo-copy) that
# e2e_build_package made.
e2e_tool_package() {
    local debs=("$E2E_DIR"/cpack/zentravo-copy_*.deb)
    [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || e2e_fail "expected one zentravo-copy .deb, got: ${debs[*]}"
    printf '%s\n' "${debs[0]}"
}

# e2e_scratch_dpkg_root ROOT: a dpkg database under ROOT/var/lib/dpkg that
# knows the machine's installed packages (with no files), but for
# zentravo's own, so that packages unpack into ROOT and nothing of the
# machine changes; prints the database's folder.
e2e_scratch_dpkg_root() {
    local admin=$1/var/lib/dpkg package
    mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
    touch "$admin/available"
    awk -v RS= -v ORS='\n\n' '!/^Package: zentravo(-copy)?\n/' /var/lib/dpkg/status >"$admin/status"
    dpkg-query --admindir="$admin" -W -f '${binary:Package}\n' | while read -r package; do
        : >"$admin/info/$package.list"
    done
    printf '%s\n' "$admin"
}

# e2e_demo_port: the loopback port the demo program (zentravo-demo) was built
# to reach the sample site on, from the build's CMake cache.
e2e_demo_port() {
    local port
    port=$(sed -n 's/^ZENTRAVO_DEMO_SITE_PORT:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
    [[ $port =~ ^[0-9]+$ ]] || e2e_fail "no ZENTRAVO_DEMO_SITE_PORT in $BUILD_DIR/CMakeCache.txt"
    echo "$port"
}
