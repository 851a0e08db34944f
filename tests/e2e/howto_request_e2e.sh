#!/usr/bin/env bash
# The how-to dialog's page is requested once, at start-up, together with the
# main window's four pages, and never again when the dialog is shown. Then
# the How To and About dialogs are shown and photographed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

program=$BUILD_DIR/zentravo-demo
[[ -x $program ]] || e2e_fail "no demo program at '$program'"
port=$(sed -n 's/^ZENTRAVO_DEMO_SITE_PORT:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
[[ $port =~ ^[0-9]+$ ]] || e2e_fail "no ZENTRAVO_DEMO_SITE_PORT in $BUILD_DIR/CMakeCache.txt"

e2e_setup
e2e_start_site --port "$port"

# The program writes its sound file into the folder it starts in.
mkdir -p "$E2E_DIR/start"
cd "$E2E_DIR/start"
e2e_start_program "$program"

# Without a default route the program first tells the user to connect; the
# pages are requested once the box is answered.
main_title='^Welcome To Zentravo'
box=$(e2e_wait_for_main_or_box "$main_title" '^Zentravo-demo$')
if [[ -n $box ]]; then
    e2e_log "answering the connection message"
    xdotool windowactivate --sync "$box" key Return || true
fi
main=$(e2e_wait_for_window "$main_title" 60)

# A page request is the site's root or one of its .php pages; style sheets
# and icons are not pages.
page_regex='^GET (/|/[a-z]+/[a-z]+\.php(\?.*)?)$'
howto_regex='^GET /howto/howto\.php$'
e2e_wait_for_log_lines "$howto_regex" 1 60
e2e_wait_for_log_lines "$page_regex" 5 60
for main_page in '^GET /$' '^GET /member/member\.php\?ref=' '^GET /login/login\.php$' '^GET /contactus/contactus\.php$'; do
    (($(e2e__log_count "$main_page") == 1)) || e2e_fail "'$main_page' is not in the log once: $(cat "$SITE_LOG")"
done

# ---- the How To Make Money button (toolbar, client x 0..153, y 2..41)
xdotool mousemove --window "$main" 76 21 click 1
howto=$(e2e_wait_for_window '^How To Make Money\?$' 30)

# The page is on screen once the dialog shows more than a few colours.
dialog_drawn() {
    local colours
    colours=$(import -display "$DISPLAY" -window "$1" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null) || return 1
    ((colours > ${2:-20}))
}
e2e_poll 30 dialog_drawn "$howto" || e2e_log "the how-to page did not show within 30 s"

# Close and show again: still no second request.
xdotool mousemove --window "$howto" 368 472 click 1
howto_hidden() { ! xdotool search --onlyvisible --name '^How To Make Money\?$' >/dev/null 2>&1; }
e2e_poll 10 howto_hidden ||
    e2e_fail "the Close button did not hide the how-to dialog"
xdotool mousemove --window "$main" 76 21 click 1
howto=$(e2e_wait_for_window '^How To Make Money\?$' 30)
e2e_poll 10 dialog_drawn "$howto" || e2e_log "the how-to dialog came back empty"
e2e_screenshot howto-dialog >/dev/null

# ---- the About button (toolbar, client x 405..493)
xdotool mousemove --window "$main" 449 21 click 1
about=$(e2e_wait_for_window '^About$' 30)
e2e_poll 10 dialog_drawn "$about" 50 || e2e_log "the About dialog looks empty"
e2e_screenshot about-dialog >/dev/null

# By now a request made at showing would long have arrived.
(($(e2e__log_count "$howto_regex") == 1)) ||
    e2e_fail "the how-to page was requested $(e2e__log_count "$howto_regex") times: $(cat "$SITE_LOG")"
(($(e2e__log_count "$page_regex") == 5)) ||
    e2e_fail "$(e2e__log_count "$page_regex") page requests, not 5: $(cat "$SITE_LOG")"
kill -0 "$PROGRAM_PID" 2>/dev/null || e2e_fail "the program ended"

echo "how-to request and dialogs: all checks passed"
