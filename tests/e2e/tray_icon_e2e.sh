#!/usr/bin/env bash
# The tray icon: with a stand-in StatusNotifierWatcher on the test's session
# bus (a panel with a tray), the program's icon registers with it, titled
# with the program's title; the site's notifications while the window is
# not looked at are counted on it, and a click on it brings the window back
# and takes the count away; its menu offers the window and Exit, which asks
# as the toolbar's Exit does. Closing the window still ends the program.
# Without a tray there is no icon and no word about one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup
port=$(e2e_demo_port)
program=$BUILD_DIR/zentravo-demo
tray=$BUILD_DIR/tests/stand-in-tray
title='^Welcome To Zentravo  The Easy Way To Make Money Online Now!!!$'

# The home page shows a notification every second once it may.
pages=$E2E_DIR/site-pages
cp -r "$SOURCE_DIR/sample_site/pages" "$pages"
cat >"$pages/index.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>News</title>
<script>
Notification.requestPermission().then(answer => {
  fetch('/permission?' + answer);
  let number = 0;
  setInterval(() => new Notification('News ' + ++number, {body: 'A new letter is waiting.'}), 1000);
});
</script>
</head><body>news</body></html>
HTML
export ZENTRAVO_SITE_ROOT=$pages
e2e_start_site --port "$port"

start_program() {
    mkdir -p "$E2E_DIR/start"
    cd "$E2E_DIR/start"
    e2e_start_program "$program"
    cd "$E2E_DIR"
    MAIN=$(e2e_wait_for_window "$title" 60)
}
program_gone() { e2e__gone "$PROGRAM_PID"; }
icon() { "$tray" icon; }
icon_is() { [[ $(icon) == "$1" ]]; }
icon_is_not() { local now; now=$(icon) && [[ $now != "$1" ]]; }
main_is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$MAIN" ]]; }

# ---- a desktop with a tray
"$tray" serve >"$E2E_DIR/tray.out" 2>&1 &
watcher=$!
e2e_track_pid "$watcher" stand-in-tray
e2e_poll 10 grep -q '^ready$' "$E2E_DIR/tray.out" || e2e_fail "the stand-in tray did not start"

start_program
e2e_poll 30 grep -q '^registered ' "$E2E_DIR/tray.out" || e2e_fail "no icon registered with the tray"
[[ $("$tray" tooltip) == Zentravo-demo ]] || e2e_fail "the icon's tooltip is '$("$tray" tooltip)', not the title"
menu=$("$tray" menu)
[[ $menu == $'Show Zentravo-demo\nExit' ]] || e2e_fail "the icon's menu is: $menu"
e2e_wait_for_log_lines '^GET /permission\?granted$' 1 60
plain=$(icon)

# Looked at: no count. Minimized: the notifications are counted on the icon.
xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1 || true
e2e_poll 10 main_is_active || e2e_fail "the main window is not active"
[[ $(icon) == "$plain" ]] || e2e_fail "the icon counts notifications while the window is looked at"
xdotool windowminimize --sync "$MAIN"
e2e_poll 30 icon_is_not "$plain" || e2e_fail "the icon shows no count while the window is minimized"

# A click on the icon: the window is back and the count goes.
"$tray" activate || e2e_fail "the icon did not take the click"
e2e_poll 20 main_is_active || e2e_fail "a click on the icon did not bring the window back"
e2e_poll 20 icon_is "$plain" || e2e_fail "the count stays on the icon after the click"

# The menu's entries: the window back, and Exit asking first.
xdotool windowminimize --sync "$MAIN"
"$tray" choose 'Show Zentravo-demo' || e2e_fail "the menu's first entry cannot be chosen"
e2e_poll 20 main_is_active || e2e_fail "the menu's first entry did not bring the window back"
"$tray" choose Exit || e2e_fail "the menu's Exit cannot be chosen"
confirm=$(e2e_wait_for_window '^Confirm$' 20)
e2e_key "$confirm" Escape
e2e_poll 10 e2e__window_shown "$title" || e2e_fail "No in the box did not keep the window"
! program_gone || e2e_fail "No in Exit's box ended the program"

# Closing the window ends the program, tray or not.
e2e_key "$MAIN" alt+F4
e2e_poll 30 program_gone || e2e_fail "the program runs on after its window closed"
e2e_stop_pid "$watcher" 5 || true

# ---- no tray: no icon, and nothing said about it
: >"$E2E_DIR/program.log"
start_program
e2e_wait_for_log_lines '^GET /permission\?granted$' 2 60
[[ -z $("$tray" items) ]] || e2e_fail "an icon is on the bus without a tray: $("$tray" items)"
! grep -qi 'tray' "$E2E_DIR/program.log" || e2e_fail "the program spoke of a tray: $(grep -i tray "$E2E_DIR/program.log")"
e2e_key "$MAIN" alt+F4
e2e_poll 30 program_gone || e2e_fail "the program runs on after its window closed"
e2e_log "tray icon end to end: all checks passed"
