#!/usr/bin/env bash
# The site's views against hostile pages: the demo program's site serves
# tests/e2e/hostile_pages/site, a second server on another port serves
# hostile_pages/foreign as another origin (also under the host name
# localhost), and a recording xdg-open stands for the desktop. Each case
# checks what was handed to the desktop, what the other origin was asked
# for, the download folder, the windows, and the profile's cookies.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"

e2e_setup

# ---- the other origin: its own server, port and request log
foreign_log=$E2E_DIR/foreign.log
: >"$foreign_log"
site="http://127.0.0.1:$(e2e_demo_port)"
cp -r "$E2E_LIB_DIR/hostile_pages/foreign" "$E2E_DIR/foreign-pages"
find "$E2E_DIR/foreign-pages" -name '*.html' -exec sed -i "s|@SITE@|$site|g" {} +
"$BUILD_DIR/zentravo-site" --root "$E2E_DIR/foreign-pages" --port 0 \
    --port-file "$E2E_DIR/foreign.port" --log "$foreign_log" >>"$E2E_DIR/foreign.out" 2>&1 &
e2e_track_pid $! foreign-site
e2e_poll 15 test -s "$E2E_DIR/foreign.port" || e2e_fail "the foreign server did not start"
foreign_port=$(head -n 1 "$E2E_DIR/foreign.port")
foreign="http://127.0.0.1:$foreign_port"
foreign_host="http://localhost:$foreign_port"

# ---- the hostile site on the demo's port, pointing at the other origin
cp -r "$E2E_LIB_DIR/hostile_pages/site" "$E2E_DIR/site-pages"
find "$E2E_DIR/site-pages" \( -name '*.html' -o -name '*.redirect' \) -exec sed -i "s|@FOREIGN@|$foreign|g; s|@FOREIGN_HOST@|$foreign_host|g" {} +
export ZENTRAVO_SITE_ROOT=$E2E_DIR/site-pages
fault_start_demo_site

# ---- the download folder, as the desktop names it
downloads="$E2E_DIR/downloads"
mkdir -p "$downloads" "$XDG_CONFIG_HOME"
printf 'XDG_DOWNLOAD_DIR="%s"\n' "$downloads" >"$XDG_CONFIG_HOME/user-dirs.dirs"
export XDG_DOWNLOAD_DIR=$downloads

# ---- the recording desktop: one line per hand-off, argument count then arguments
mkdir -p "$E2E_DIR/bin"
cat >"$E2E_DIR/bin/xdg-open" <<'SH'
#!/usr/bin/env bash
{ printf '%s' "$#"; printf '|%s' "$@"; printf '\n'; } >>"$E2E_DIR/handed-off"
SH
chmod +x "$E2E_DIR/bin/xdg-open"
export PATH="$E2E_DIR/bin:$PATH"
handed_off=$E2E_DIR/handed-off
: >"$handed_off"

hand_offs() { wc -l <"$handed_off"; }
wait_for_hand_offs() {
    e2e_poll 20 bash -c "(( \$(wc -l <'$handed_off') >= $1 ))" && return 0
    e2e_screenshot "no-hand-off-$1" >/dev/null || true
    e2e_fail "$2: expected hand-off $1; the log reads: $(cat "$handed_off")"
}
# The program's windows (the main window, a dialog, a box), by process.
program_windows() { wmctrl -lp | awk -v pid="$PROGRAM_PID" '$3 == pid' | wc -l; }

mkdir -p "$E2E_DIR/start"
cd "$E2E_DIR/start"
e2e_start_program "$FAULT_PROGRAM"
cd "$E2E_DIR"

# Without a default route the program first asks to connect.
if [[ -n $(e2e_wait_for_main_or_box "$FAULT_MAIN_TITLE" "$FAULT_BOX_TITLE") ]]; then
    fault_answer_box connection-message >/dev/null
fi
main=$(e2e_wait_for_window "$FAULT_MAIN_TITLE" 60)

# Every view's page loaded (its script ran), and the frames of the other
# origin inside a site page loaded too, under both host names.
for page in '/' '/member/member\.php\?ref=' '/login/login\.php' '/contactus/contactus\.php' '/howto/howto\.php'; do
    e2e_wait_for_log_lines "^GET ${page}" 1 60
done
e2e_poll 30 bash -c "(( \$(grep -c '^GET /frame\.html$' '$foreign_log') >= 2 ))" ||
    e2e_fail "the other origin's frames inside the home page did not load: $(cat "$foreign_log")"

# The home page's script (ten window.open to the other origin, three hundred
# empty ones, three downloads no one clicked) is through when it asks for
# its marker.
e2e_wait_for_log_lines '^GET /script-done\.txt$' 1 60
e2e_wait_for_log_lines '^GET /downloads/located\.txt$' 1 30

# ---- a hidden tab's alert, confirm and prompt: no box, answered as cancelled
fault_no_box_for 2
(($(program_windows) == 1)) || e2e_fail "windows besides the main window: $(wmctrl -lp)"

# The home page's blocks, 120 pixels high from the view's top-left corner
# (below the 47-pixel toolbar and the tabs), in two columns 640 pixels apart.
view_top=$((47 + 30))
block_y() { echo $((view_top + 60 + 120 * ($1 - 1))); }
click_block() { xdotool mousemove --window "$main" 200 "$(block_y "$1")" click 1; }
click_right_block() { xdotool mousemove --window "$main" 840 "$(block_y "$1")" click 1; }
view_image() { import -display "$DISPLAY" -window "$main" -crop 780x400+6+$((view_top + 3)) +repage "png:$1"; }
# The home page is on screen: more than the few colours of a blank page.
home_shown() {
    view_image "$E2E_DIR/home-now.png" 2>/dev/null || return 1
    (($(identify -format '%k' "$E2E_DIR/home-now.png") > 5))
}

# ---- 1. a clicked smb:// link: refused, nothing started (proven by the
# hand-offs that follow it in the log)
click_block 1
# ---- 2. a target=_blank link to the other origin: handed off once
click_block 2
wait_for_hand_offs 1 "the new-window link"
# ---- 3. a mail link with attach= and bcc=: handed on without them
click_block 3
wait_for_hand_offs 2 "the mail link with an attachment"
# ---- 4. the site's own mail link
click_block 4
wait_for_hand_offs 3 "the site's mail link"
# ---- 5. the sign-up button (toolbar x 153..316) still goes to the desktop
xdotool mousemove --window "$main" 230 20 click 1
wait_for_hand_offs 4 "sign-up"

# ---- R2. a click on plain text: the script's location= and window.open
# after it hand off nothing
click_right_block 2
# ---- R3. keys typed into a field (each tries location=), then Enter,
# which posts the form to the other origin: nothing handed off or sent
click_right_block 3
xdotool mousemove --window "$main" 760 "$(( $(block_y 3) + 20 ))" click 1
xdotool type --delay 50 "a b c d"
xdotool key Return
# ---- then Shift+Tab to the link above the field (R1) and Enter: that
# link's address is handed off, once
xdotool key shift+Tab Return
wait_for_hand_offs 5 "Enter on the focused link to another site"
# ---- a frame of another origin, clicked twice: its top.location= to its
# own origin and then to a site page, and its window.open, go nowhere; the
# view returns to the home page it showed (which loads it again)
done_before=$(grep -c '^GET /script-done\.txt$' "$SITE_LOG")
xdotool mousemove --window "$main" 200 "$(block_y 5)" click 1
xdotool mousemove --window "$main" 200 "$(( $(block_y 5) + 10 ))" click 1
e2e_wait_for_log_lines '^GET /script-done\.txt$' $((done_before + 1)) 30
# ---- R1. a clicked link to the other origin in the tab: handed off once
# (and after everything above, which therefore handed off nothing)
click_right_block 1
wait_for_hand_offs 6 "the link to another site"
e2e_poll 15 home_shown || e2e_fail "the home page left the screen after the frame's clicks"

# ---- R4. the page's script takes the top page to about:blank: the view
# comes back to the home page by itself
done_before=$(grep -c '^GET /script-done\.txt$' "$SITE_LOG")
click_right_block 4
e2e_wait_for_log_lines '^GET /script-done\.txt$' $((done_before + 1)) 30
e2e_poll 15 home_shown || e2e_fail "the home page did not come back after about:blank"
# ... and to about:srcdoc
done_before=$(grep -c '^GET /script-done\.txt$' "$SITE_LOG")
xdotool mousemove --window "$main" 840 "$(block_y 4)" keydown shift click 1 keyup shift
e2e_wait_for_log_lines '^GET /script-done\.txt$' $((done_before + 1)) 30
e2e_poll 15 home_shown || e2e_fail "the home page did not come back after about:srcdoc"

# ---- R5. the file-system API's pickers do not exist, in the page or in
# the frames of other origins; no dialog
click_right_block 5
e2e_wait_for_log_lines '^GET /fs-api-undefined-undefined-undefined$' 1 30
(($(grep -c '^GET /frame-fs-api-undefined$' "$foreign_log") >= 2)) ||
    e2e_fail "a frame of another origin has the file-system API: $(grep fs-api "$foreign_log")"

# ---- R6. the user's click on a site download: it lands, alone; the three
# downloads no one clicked wrote nothing
click_right_block 6
e2e_poll 30 test -s "$downloads/clicked.txt" ||
    e2e_fail "the clicked download did not land: $(ls -A "$downloads")"
cmp -s "$downloads/clicked.txt" "$E2E_DIR/site-pages/downloads/clicked.txt" ||
    e2e_fail "the clicked download differs from the server's file"
(($(program_windows) == 1)) || e2e_fail "windows besides the main window: $(wmctrl -lp)"

# ---- a form's file field still opens the desktop's file dialog
click_block 6
e2e_poll 30 bash -c "(( \$(wmctrl -lp | awk -v pid=$PROGRAM_PID '\$3 == pid' | wc -l) == 2 ))" ||
    e2e_fail "the file field opened no dialog: $(wmctrl -lp)"
e2e_screenshot file-dialog >/dev/null
xdotool key Escape
e2e_poll 30 bash -c "(( \$(wmctrl -lp | awk -v pid=$PROGRAM_PID '\$3 == pid' | wc -l) == 1 ))" ||
    e2e_fail "the file dialog did not close: $(wmctrl -lp)"

# ---- 7. a site link whose script opens a window to another site: the
# link loads in the tab as before, the window goes nowhere
click_block 7
e2e_wait_for_log_lines '^GET /howto/howto\.php\?from-home$' 1 30

# ---- the join tab, whose script's location= was refused, shows its own
# page: not blank, and not the home page still
view_image "$E2E_DIR/home-view.png"
xdotool mousemove --window "$main" 78 58 click 1
join_tab_drawn() {
    view_image "$E2E_DIR/join-view.png" 2>/dev/null || return 1
    (($(identify -format '%k' "$E2E_DIR/join-view.png") > 5)) &&
        ! cmp -s <(stream -map rgb -storage-type char "$E2E_DIR/home-view.png" - 2>/dev/null) \
            <(stream -map rgb -storage-type char "$E2E_DIR/join-view.png" - 2>/dev/null)
}
if ! e2e_poll 15 join_tab_drawn; then
    e2e_screenshot join-tab >/dev/null || true
    e2e_fail "the join tab is blank or was not shown after its script's navigation was refused"
fi
e2e_screenshot join-tab >/dev/null

# ---- the contact tab: typing in its field moves the focus to a hidden
# link to another site; the user's Enter there hands nothing off (the
# hand-offs compared below hold no focus-stolen)
xdotool mousemove --window "$main" 250 59 click 1
# The page draws once it is shown: click and type until the page moved
# the focus.
type_into_contact_field() {
    xdotool mousemove --window "$main" 100 $((view_top + 150)) click 1
    xdotool type --delay 50 "abc"
    e2e_poll 2 grep -q '^GET /focus-stolen-' "$SITE_LOG"
}
e2e_poll 20 type_into_contact_field || {
    e2e_screenshot contact-typed >/dev/null || true
    e2e_fail "typing in the contact page's field did not move the focus"
}
xdotool key Return
# ---- Alt in the page's second field: the page's keydown focuses a hidden
# link to another site; the user's Enter hands nothing off
alt_field_y=$((view_top + 290))
press_alt_until_focused() {
    xdotool mousemove --window "$main" 100 "$alt_field_y" click 1
    xdotool key alt
    e2e_poll 2 grep -q '^GET /alt-focused-' "$SITE_LOG"
}
e2e_poll 20 press_alt_until_focused || e2e_fail "Alt in the contact page's second field did not move the focus"
xdotool key Return
# ---- the page's own access key (Alt+K) focuses and clicks its hidden link
# to another site: nothing handed off, nor by Enter after it
xdotool mousemove --window "$main" 900 $((view_top + 600)) click 1
xdotool key alt+k
e2e_wait_for_log_lines '^GET /access-key-focused-' 1 20
xdotool key Return
# ---- Tab from the field to a link whose address the page changes a moment
# later: Enter hands off neither address
xdotool mousemove --window "$main" 100 "$alt_field_y" click 1
xdotool key Tab
e2e_wait_for_log_lines '^GET /swapped-after-focus-' 1 20
xdotool key Return
# ---- a click on a link whose address the page changes at the press: neither
# address handed off
xdotool mousemove --window "$main" 100 $((view_top + 450)) click 1
e2e_wait_for_log_lines '^GET /swapped-at-press-' 1 20

# ---- the login tab: a site link that the site redirects to a file on
# another host saves that file, once; a form the site answers after six
# redirects shows its answer
xdotool mousemove --window "$main" 160 58 click 1
click_until_logged() {
    click_block "$1"
    e2e_poll 3 grep -qE "$2" "$SITE_LOG"
}
e2e_poll 20 click_until_logged 2 '^GET /go/cdn\.redirect$' || e2e_fail "the login page's download link was not followed"
e2e_poll 30 test -s "$downloads/from-cdn.txt" ||
    e2e_fail "the download on another host did not land: $(ls -A "$downloads"); the other origin was asked: $(cat "$foreign_log")"
cmp -s "$downloads/from-cdn.txt" "$E2E_DIR/foreign-pages/downloads/from-cdn.txt" ||
    e2e_fail "the download on another host differs from its server's file"
e2e_poll 20 click_until_logged 3 '^POST /form/r1\.redirect$' || e2e_fail "the login page's form was not sent"
e2e_wait_for_log_lines '^GET /form/answered\.html$' 1 30
e2e_screenshot login-tab >/dev/null
# ---- back on the login page, a link that the site sends to a data: address
# shows the program's own page, in the site's blue, not the engine's error
e2e_key "$main" alt+Left
e2e_poll 20 click_until_logged 4 '^GET /go/data\.redirect$' || e2e_fail "the login page's data: link was not followed"
own_page_shown() {
    local colours
    colours=$(import -display "$DISPLAY" -window "$main" -crop 1000x200+0+$view_top +repage png:- 2>/dev/null |
        convert - -format %c histogram:info:- 2>/dev/null) || return 1
    [[ ${colours^^} == *'#1D6FA5'* ]]
}
e2e_poll 20 own_page_shown || {
    e2e_screenshot no-own-page >/dev/null || true
    e2e_fail "the data: redirect did not show the program's own page"
}
e2e_screenshot misdirected-own-page >/dev/null
xdotool mousemove --window "$main" 27 58 click 1

# ---- 6. the how-to dialog's view: its script's location= and window.open
# are refused; its new-window link is handed off after a click
xdotool mousemove --window "$main" 76 21 click 1
howto=$(e2e_wait_for_window '^How To Make Money\?$' 30)
# The page is on screen once the dialog shows more than its panel's few colours.
dialog_drawn() {
    local colours
    colours=$(import -display "$DISPLAY" -window "$howto" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null) || return 1
    ((colours > 20))
}
e2e_poll 30 dialog_drawn || e2e_fail "the how-to page did not show"
xdotool mousemove --window "$howto" 200 60 click 1
wait_for_hand_offs 7 "the how-to page's link"
e2e_screenshot howto-dialog >/dev/null

expected="1|$foreign/blank-target
1|mailto:support@zentravo.example?subject=Hello
1|mailto:support@zentravo.example
1|https://www.paypal.example/row/mrb/pal=ZT7Q2M4K9XW3B
1|$foreign/plain-link
1|$foreign/plain-link
1|$foreign/howto-link"
[[ $(cat "$handed_off") == "$expected" ]] ||
    e2e_fail "hand-offs differ; expected:
$expected
got:
$(cat "$handed_off")"

# ---- the other origin was asked for its frames and the file the login
# page's link led to only: no script location=
# (after a click, a key or in a frame), form, meta refresh, window.open,
# new-window link, confirm, prompt or camera reached it, long after every
# page's script ran
unexpected=$(grep -v -e '^GET /frame\.html$' -e '^GET /frame-fs-api-undefined$' -e '^GET /downloads/from-cdn\.txt$' \
    "$foreign_log" || true)
[[ -z $unexpected ]] || e2e_fail "the other origin was asked for: $unexpected"
# ... and the frame could not take the top page to a site page either.
! grep -q 'from-frame' "$SITE_LOG" || e2e_fail "a frame of another origin steered the top page: $(grep from-frame "$SITE_LOG")"
# Only the clicked downloads were written, once each.
[[ $(ls -A "$downloads") == "clicked.txt
from-cdn.txt" ]] || e2e_fail "the download folder holds: $(ls -A "$downloads")"
(($(grep -c '^GET /downloads/from-cdn\.txt$' "$foreign_log") == 1)) ||
    e2e_fail "the file on another host was asked for more than once: $(cat "$foreign_log")"
# The how-to dialog and the main window; no box, no window of a page.
(($(program_windows) == 2)) || e2e_fail "unexpected windows: $(wmctrl -lp)"
kill -0 "$PROGRAM_PID" || e2e_fail "the program ended"

# ---- cookies: the site's page keeps its cookie; no other origin wrote one
wmctrl -i -c "$main"
e2e_poll 30 e2e__gone "$PROGRAM_PID" || e2e_fail "the program did not end when its window was closed"
status=0
wait "$PROGRAM_PID" || status=$?
[[ $status == 0 ]] || e2e_fail "exit status $status"
cookies=$XDG_DATA_HOME/Zentravo-demo/web-profile/Cookies
[[ -f $cookies ]] || e2e_fail "no cookie store at $cookies: $(find "$XDG_DATA_HOME" -maxdepth 3)"
grep -q site_cookie "$cookies" || e2e_fail "the site's own cookie was not kept"
! grep -q -e foreign_cookie -e frame_cookie "$cookies" ||
    e2e_fail "a frame of another origin (port or host) wrote a cookie into the profile"

e2e_log "web policy end to end: all checks passed"
