#!/usr/bin/env bash
# The engine's process that starts renderers (its zygotes) and the renderer
# killed: no renderer can start any more. The program says so and offers to
# start again; Yes brings the same executable back in the same process,
# which takes over the single-instance lock (no "already running") and
# shows the site with the member's cookie kept from the run before, and
# with the engine's switches from the environment that passed the first time.
# The home page is painted blue when it sets the member's cookie and green
# when it finds it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"

e2e_require_commands convert
e2e_setup

cp -r "$E2E_LIB_DIR/hostile_pages/traps" "$E2E_DIR/site-pages"
cat >"$E2E_DIR/site-pages/index.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Home</title><link rel="stylesheet" href="/style.css"></head>
<body><p>The member's home page.</p>
<script>
  if (document.cookie.includes("member=")) {
    document.body.style.background = "#00c000";
  } else {
    document.cookie = "member=logged-in; max-age=86400; path=/";
    document.body.style.background = "#0000c0";
  }
</script>
</body></html>
HTML
export ZENTRAVO_SITE_ROOT=$E2E_DIR/site-pages
fault_start_demo_site

view_top=$((47 + 30))
view_colour() { import -display "$DISPLAY" -window "$1" png:- 2>/dev/null | convert - -format "%[hex:p{8,$((view_top + 300))}]" info:- 2>/dev/null; }
shows_colour() { [[ $(view_colour "$1") == "$2"* ]]; }
main_window() { xdotool search --onlyvisible --name "$FAULT_MAIN_TITLE" 2>/dev/null | head -n 1; }
answer_connection_box() {
    if [[ -n $(e2e_wait_for_main_or_box "$FAULT_MAIN_TITLE" "$FAULT_BOX_TITLE") ]]; then
        fault_answer_box "connection-message-$1" >/dev/null
    fi
}

# A harmless switch that reaches every renderer's command line.
scale_switch=--force-device-scale-factor=1
QTWEBENGINE_CHROMIUM_FLAGS=$scale_switch fault_start "$FAULT_PROGRAM" "$E2E_DIR/start"
answer_connection_box first
fault_expect_main_window_and_pages
e2e_poll 30 shows_colour "$MAIN" 0000C0 || e2e_fail "the home page did not set the cookie: $(view_colour "$MAIN")"

# The program's engine processes: its zygotes and its renderer.
engine_processes() {
    local pid p
    for pid in $(pgrep -f -- "--type=$1" || true); do
        p=$pid
        while [[ $p -gt 1 ]]; do
            [[ $p == "$PROGRAM_PID" ]] && { echo "$pid"; break; }
            p=$(awk '{ print $4 }' "/proc/$p/stat" 2>/dev/null || echo 1)
        done
    done
}
zygotes=$(engine_processes zygote)
renderer=$(engine_processes renderer)
[[ -n $zygotes && -n $renderer ]] || e2e_fail "no zygote or renderer of the program: [$zygotes] [$renderer]"
# (A renderer may write its switches into one argument, with spaces.)
renderer_has_switch() { [[ " $(tr '\0' ' ' <"/proc/$1/cmdline") " == *" $scale_switch "* ]]; }
renderer_has_switch "$renderer" || e2e_fail "the first renderer lacks $scale_switch"
# shellcheck disable=SC2086
kill -KILL $zygotes $renderer
e2e_log "killed zygotes $(echo $zygotes) and renderer $renderer"

box=$(e2e_wait_for_window "$FAULT_BOX_TITLE" 60)
e2e_screenshot cannot-start >/dev/null
mark=$(wc -l <"$SITE_LOG")
old_main=$MAIN
e2e_key "$box" alt+y

# The same process, started again: a new main window, the start's pages
# asked for again, and the member's cookie back.
# (The new window may get the old one's X id: the X server gives a new
# client the old one's id range once it is free.)
new_main() { [[ -n $(main_window) ]]; }
old_main_gone() { ! xdotool search --onlyvisible --name "$FAULT_MAIN_TITLE" 2>/dev/null | grep -qx "$old_main"; }
e2e_poll 30 old_main_gone || e2e_fail "the main window stayed after Yes"
answer_connection_box again
e2e_poll 90 new_main || e2e_fail "no new main window after the restart: $(wmctrl -l)"
MAIN=$(main_window)
e2e_poll 30 bash -c "tail -n +$((mark + 1)) '$SITE_LOG' | grep -qx 'GET /'" ||
    e2e_fail "the restarted program did not ask for the home page"
e2e_poll 30 shows_colour "$MAIN" 00C000 || e2e_fail "the member's cookie did not come back: $(view_colour "$MAIN")"
e2e_screenshot restarted >/dev/null
renderer=$(engine_processes renderer | head -n 1)
[[ -n $renderer ]] || e2e_fail "no renderer after the restart"
renderer_has_switch "$renderer" || e2e_fail "the restarted program's renderer lacks $scale_switch"
! grep -q 'already running' "$E2E_DIR/program.log" || e2e_fail "the restarted program found itself running"
if xdotool search --onlyvisible --name "$FAULT_BOX_TITLE" >/dev/null 2>&1; then
    e2e_screenshot unexpected-box >/dev/null
    e2e_fail "a box is up after the restart"
fi
fault_close_main

e2e_log "renderer restart end to end: all checks passed"
