#!/usr/bin/env bash
# The real program against the sample site: its four page requests with the
# referral, the maximized main window, the sound file, sign-up through the
# desktop, and every way of ending it (Exit and Yes, Exit and No, the window
# manager's close, SIGTERM).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup
port=$(e2e_demo_port)
e2e_start_site --port "$port"
program=$BUILD_DIR/zentravo-demo
recording=$SOURCE_DIR/resources/distributor/recording.mp3

# A recording xdg-open first on PATH: one line per hand-off, the argument
# count and then each argument; beside it, what the program it starts would
# find of the variable that keeps OpenGL out of Qt's X11 platform (set by
# the program for its own start only, where the machine has no GPU).
mkdir -p "$E2E_DIR/bin"
cat >"$E2E_DIR/bin/xdg-open" <<'SH'
#!/usr/bin/env bash
{ printf '%s' "$#"; printf '|%s' "$@"; printf '\n'; } >>"$E2E_DIR/handed-off"
printf '%s\n' "${QT_XCB_GL_INTEGRATION-unset}" >>"$E2E_DIR/handed-off-environment"
SH
chmod +x "$E2E_DIR/bin/xdg-open"
export PATH="$E2E_DIR/bin:$PATH"
: >"$E2E_DIR/handed-off"

start_program() {
    mkdir -p "$E2E_DIR/start"
    cd "$E2E_DIR/start"
    e2e_start_program "$program"
    cd "$E2E_DIR"
    MAIN=$(e2e_wait_for_window '^Welcome To Zentravo  The Easy Way To Make Money Online Now!!!$' 60)
}

# Waits for the program to end; its exit status must be 0.
expect_exit_zero() {
    e2e_poll 20 e2e__gone "$PROGRAM_PID" || e2e_fail "the program did not end"
    local status=0
    wait "$PROGRAM_PID" || status=$?
    [[ $status == 0 ]] || e2e_fail "exit status $status"
}

# Clicks a point of the main window's client area.
click_main() {
    xdotool mousemove --window "$MAIN" "$1" "$2" click 1
}

# ---- start: the page requests, the window, the sound file
start_program
for page in '/' '/member/member\.php\?ref=anna\.sample@zentravo\.test' '/login/login\.php' '/contactus/contactus\.php'; do
    e2e_wait_for_log_lines "^GET ${page}\$" 1 60
done
# The how-to dialog's page is the start's last request: once it has come, no
# further page of the start can follow.
e2e_wait_for_log_lines '^GET /howto/howto\.php$' 1 60
pages=$(grep -cvE ' /(favicon\.ico|style\.css|howto/howto\.php)$' "$SITE_LOG" || true)
[[ $pages == 4 ]] || e2e_fail "expected exactly 4 page requests, got: $(cat "$SITE_LOG")"

state=$(xprop -id "$MAIN" _NET_WM_STATE)
[[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
    e2e_fail "the main window is not maximized: $state"
cmp -s "$recording" "$E2E_DIR/start/mp3temp.mp3" || e2e_fail "mp3temp.mp3 does not hold the recording"
if xdotool search --onlyvisible --name '^Zentravo-demo$' >/dev/null 2>&1; then
    e2e_fail "a message box is shown while connected"
fi
e2e_screenshot main-window >/dev/null

# ---- sign-up: one hand-off per click, the address as one argument
click_main 230 20
click_main 230 20
e2e_poll 10 bash -c '[[ $(wc -l <"$E2E_DIR/handed-off") -ge 2 ]]' || e2e_fail "sign-up was not handed off twice"

# ---- Exit, then Esc: nothing changes
click_main 530 20
confirm=$(e2e_wait_for_window '^Confirm$' 20)
# Clicks are handled in order: by the time the question shows, the two
# sign-up clicks have made all the hand-offs they ever will.
expected='1|https://www.paypal.example/row/mrb/pal=ZT7Q2M4K9XW3B'
[[ $(cat "$E2E_DIR/handed-off") == "$expected"$'\n'"$expected" ]] ||
    e2e_fail "unexpected hand-offs: $(cat "$E2E_DIR/handed-off")"
[[ $(sort -u "$E2E_DIR/handed-off-environment") == "${QT_XCB_GL_INTEGRATION-unset}" ]] ||
    e2e_fail "the desktop's program got the program's own QT_XCB_GL_INTEGRATION: $(cat "$E2E_DIR/handed-off-environment")"
e2e_key "$confirm" Escape
e2e_poll 10 bash -c '! xdotool search --onlyvisible --name "^Confirm$" >/dev/null 2>&1' || e2e_fail "Esc did not close the question"
kill -0 "$PROGRAM_PID" || e2e_fail "Esc ended the program"
[[ -f $E2E_DIR/start/mp3temp.mp3 ]] || e2e_fail "Esc deleted the sound file"

# ---- Exit, then Enter: Yes is the default; the program ends with 0 and deletes the file
click_main 530 20
confirm=$(e2e_wait_for_window '^Confirm$' 20)
e2e_key "$confirm" Return
expect_exit_zero
[[ ! -e $E2E_DIR/start/mp3temp.mp3 ]] || e2e_fail "Exit left the sound file"

# ---- the window manager's close: no question, same end
start_program
wmctrl -i -c "$MAIN"
expect_exit_zero
[[ ! -e $E2E_DIR/start/mp3temp.mp3 ]] || e2e_fail "closing left the sound file"

# ---- SIGTERM (the session ends): the loop stops without the close handler
start_program
kill -TERM "$PROGRAM_PID"
expect_exit_zero
[[ -f $E2E_DIR/start/mp3temp.mp3 ]] || e2e_fail "SIGTERM ran the close handler"
e2e_log "main window end to end: all checks passed"
