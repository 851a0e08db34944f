#!/usr/bin/env bash
# Pages that try to trap the user or fill the disk, and a renderer that
# dies: the demo program's site serves tests/e2e/hostile_pages/traps.
# - A page of endless script boxes: the window manager's close, Exit and
#   Alt+F4 on the main window each still end the program.
# - The download folder on a small tmpfs (a mount namespace of the
#   program's own): a download whose stated size does not fit is refused
#   and leaves nothing; one that fits lands, without an execute bit. A
#   download folder that is a FIFO or a file: the click's download fails
#   at once, the bar says so, and Exit still answers.
# - The renderer process killed: the views come back with no input; killed
#   twice within 30 s: the program's own page, whose Reload link brings the
#   site's page back.
# - A page whose script never ends: the toolbar and the dialogs still work,
#   a box says "The page is not responding", and its Reload ends the
#   renderer, after which the views load their pages again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"

[[ $(id -u) == 0 ]] || e2e_skip "needs root for a mount namespace with a tmpfs (unshare -m)"
unshare -m true 2>/dev/null || e2e_skip "mount namespaces are not permitted here"
e2e_require_commands nsenter convert
e2e_setup

cp -r "$E2E_LIB_DIR/hostile_pages/traps" "$E2E_DIR/site-pages"
# 40 MiB, stated by the server: more than the 16 MiB download folder holds.
head -c $((40 << 20)) /dev/zero | tr '\0' 'x' >"$E2E_DIR/site-pages/downloads/too-big.txt"
export ZENTRAVO_SITE_ROOT=$E2E_DIR/site-pages
fault_start_demo_site

downloads=$HOME/Downloads
mkdir -p "$downloads"
printf 'XDG_DOWNLOAD_DIR="%s"\n' "$downloads" >"$XDG_CONFIG_HOME/user-dirs.dirs"

view_top=$((47 + 30))
click_block() { fault_click "$MAIN" 200 $((view_top + 60 + 120 * ($1 - 1))); }
# The colour of the view at a point left of any page's centred content.
view_colour() { import -display "$DISPLAY" -window "$MAIN" png:- 2>/dev/null | convert - -format "%[hex:p{8,$((view_top + 300))}]" info:- 2>/dev/null; }
shows_colour() { [[ $(view_colour) == "$1"* ]]; }
home_green=00C000
own_page_wash=EEF3F7

# start NAME: the program, in a mount namespace whose download folder is a
# 16 MiB tmpfs; waits for the main window (MAIN) and the start's pages.
start() {
    mkdir -p "$E2E_DIR/start-$1"
    cd "$E2E_DIR/start-$1"
    FAULT_LOG_MARK=$(wc -l <"$SITE_LOG")
    XDG_CACHE_HOME=$E2E_DIR/cache/$1 e2e_start_program unshare -m --propagation private sh -c \
        'mount -t tmpfs -o size=16m tmpfs "$1" && exec "$2"' start "$downloads" "$FAULT_PROGRAM"
    cd "$E2E_DIR"
    if [[ -n $(e2e_wait_for_main_or_box "$FAULT_MAIN_TITLE" "$FAULT_BOX_TITLE") ]]; then
        fault_answer_box "connection-message-$1" >/dev/null
    fi
    fault_expect_main_window_and_pages
    e2e_poll 30 shows_colour "$home_green" || e2e_fail "$1: the home page did not show: $(view_colour)"
}

# box_loop NAME: opens the page of endless boxes; waits for its first box.
box_loop() {
    click_block 1
    e2e_poll 30 fault__requested_since_start '^GET /loop\.html$' || e2e_fail "$1: the box page did not load"
    e2e_wait_for_window "$FAULT_BOX_TITLE" 30 >/dev/null
    e2e_screenshot "box-$1" >/dev/null
}

# ---- 1. endless boxes: the window manager's close ends the program
start wm-close
box_loop wm-close
wmctrl -i -c "$MAIN"
fault_expect_exit_zero

# ---- 2. endless boxes: Exit cancels the box and asks; Yes ends the program
start exit
box_loop exit
fault_click "$MAIN" 530 20
confirm=$(e2e_wait_for_window '^Confirm$' 30)
e2e_screenshot exit-over-boxes >/dev/null
e2e_key "$confirm" Return
fault_expect_exit_zero

# ---- 3. endless boxes: Alt+F4 on the main window ends the program
start alt-f4
box_loop alt-f4
xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
fault_expect_exit_zero

# ---- 4b. a download folder that takes no file: a FIFO, then a file, in
# its place. The click's download fails at once (it once held the program
# for ever), the bar says so, nothing is made, and Exit still answers.
for kind in fifo file; do
    odd=$HOME/odd-downloads-$kind
    if [[ $kind == fifo ]]; then mkfifo "$odd"; else printf 'a file\n' >"$odd"; fi
    printf 'XDG_DOWNLOAD_DIR="%s"\n' "$odd" >"$XDG_CONFIG_HOME/user-dirs.dirs"
    start "odd-$kind"
    mark=$(wc -l <"$SITE_LOG")
    click_block 3
    e2e_poll 30 bash -c "tail -n +$((mark + 1)) '$SITE_LOG' | grep -q '^GET /downloads/notes\.txt'" ||
        e2e_fail "$kind: the download was not asked for"
    fault_click "$MAIN" 530 20
    confirm=$(e2e_wait_for_window '^Confirm$' 30)
    e2e_screenshot "download-folder-$kind" >/dev/null
    e2e_key "$confirm" Return
    fault_expect_exit_zero
    if [[ $kind == fifo ]]; then [[ -p $odd ]]; else [[ -f $odd && $(cat "$odd") == "a file" ]]; fi ||
        e2e_fail "$kind: the folder in the way was changed"
    [[ -z $(find "$HOME" -maxdepth 1 -name '*notes*') ]] || e2e_fail "$kind: the download landed: $(ls -A "$HOME")"
    rm "$odd"
done
printf 'XDG_DOWNLOAD_DIR="%s"\n' "$downloads" >"$XDG_CONFIG_HOME/user-dirs.dirs"

# ---- 4. downloads on a 16 MiB tmpfs
start downloads
# nsenter -r: the program's root folder too, which entering its mount
# namespace alone would set to the namespace's own (outside a chroot).
in_folder() { nsenter -t "$PROGRAM_PID" -m -r -- find "$downloads" -mindepth 1 -printf '%f %m\n' | sort; }
click_block 2
e2e_poll 30 fault__requested_since_start '^GET /downloads/too-big\.txt$' || e2e_fail "the large download was not asked for"
click_block 3
e2e_poll 30 bash -c "nsenter -t $PROGRAM_PID -m -r -- test -f '$downloads/notes.txt'" ||
    e2e_fail "the download that fits did not land: $(in_folder)"
e2e_screenshot download-bar >/dev/null
# Only the file that fits, readable and not executable; nothing of the other.
listing=$(in_folder)
[[ $listing =~ ^notes\.txt\ [0-7]*[0246][0246][0246]$ && $(wc -l <<<"$listing") == 1 ]] ||
    e2e_fail "the download folder holds: $listing"

# ---- 5. the renderer killed: every view comes back with no input
renderer_pids() {
    local pid
    for pid in $(pgrep -f -- '--type=renderer' || true); do
        local p=$pid
        while [[ $p -gt 1 ]]; do
            [[ $p == "$PROGRAM_PID" ]] && { echo "$pid"; break; }
            p=$(awk '{ print $4 }' "/proc/$p/stat" 2>/dev/null || echo 1)
        done
    done
}
kill_renderer() {
    local pids
    pids=$(renderer_pids)
    [[ -n $pids ]] || e2e_fail "no renderer process of the program"
    # shellcheck disable=SC2086
    kill -KILL $pids
    e2e_log "killed renderer $pids"
}
mark=$(wc -l <"$SITE_LOG")
kill_renderer
e2e_poll 15 bash -c "tail -n +$((mark + 1)) '$SITE_LOG' | grep -qx 'GET /'" ||
    e2e_fail "the home page was not asked for again after its renderer ended"
e2e_poll 15 shows_colour "$home_green" || e2e_fail "the home page did not come back: $(view_colour)"
e2e_screenshot renderer-killed-once >/dev/null

# ---- 6. killed again within 30 s: the program's own page, and no loop
kill_renderer
e2e_poll 15 shows_colour "$own_page_wash" || e2e_fail "the program's own page did not show: $(view_colour)"
e2e_screenshot renderer-killed-twice >/dev/null
mark=$(wc -l <"$SITE_LOG")
# Five seconds with no reload of the site.
! e2e_poll 5 bash -c "tail -n +$((mark + 1)) '$SITE_LOG' | grep -q '^GET /\$'" ||
    e2e_fail "the views reloaded the site by themselves after the second end"
shows_colour "$own_page_wash" || e2e_fail "the program's own page went: $(view_colour)"
# ---- 6b. killed a third and a fourth time: the own page is drawn again by a
# new renderer each time, and no "not responding" box comes for a page
# without one
renderer_replaced() {
    local now
    now=$(renderer_pids)
    [[ -n $now && $now != "$1" ]]
}
for death in third fourth; do
    before=$(renderer_pids)
    kill_renderer
    e2e_poll 10 renderer_replaced "$before" || e2e_fail "no new renderer after the $death end"
    e2e_poll 5 shows_colour "$own_page_wash" || e2e_fail "the own page is not drawn after the $death end: $(view_colour)"
done
e2e_screenshot renderer-killed-four-times >/dev/null
! e2e_poll 12 bash -c "xdotool search --onlyvisible --name '$FAULT_BOX_TITLE' >/dev/null 2>&1" ||
    e2e_fail "a box came up after the renderer ended: $(wmctrl -l)"
# Its link "Reload" (a button under the heading of the page's centred
# panel, where it stays with the download bar beneath the page) loads the
# home page again.
fault_click "$MAIN" 300 288
e2e_poll 15 shows_colour "$home_green" || e2e_fail "the Reload link did not bring the home page back: $(view_colour)"
fault_click "$MAIN" 530 20
confirm=$(e2e_wait_for_window '^Confirm$' 30)
e2e_key "$confirm" Return
fault_expect_exit_zero

# ---- 7. a page that never answers: the box, and its Reload
start busy
click_block 4
e2e_poll 30 fault__requested_since_start '^GET /busy\.html$' || e2e_fail "the busy page did not load"
# The toolbar and its dialogs work while the page is held.
about=$(e2e_click_until_window "$MAIN" 450 20 '^About$' 20 "$PROGRAM_PID")
wmctrl -i -c "$about"
box=$(e2e_wait_for_window "$FAULT_BOX_TITLE" 40)
e2e_screenshot not-responding >/dev/null
mark=$(wc -l <"$SITE_LOG")
e2e_key "$box" alt+r
# The renderer ended: every view loads its page again, with no input.
for page in '/busy\.html' '/member/member\.php\?ref=' '/login/login\.php' '/contactus/contactus\.php'; do
    e2e_poll 20 bash -c "tail -n +$((mark + 1)) '$SITE_LOG' | grep -qE '^GET ${page}'" ||
        e2e_fail "no new request for $page after Reload: $(tail -n +$((mark + 1)) "$SITE_LOG")"
done
fault_close_main

# ---- 8. pages that reload themselves for ever, in a script and by a meta
# refresh: stopped, with the program's own page, after a few requests; Exit
# still works. A page that refreshes every 2.5 s keeps running.
requests_since() { tail -n +$(($1 + 1)) "$SITE_LOG" | grep -c "^GET $2\$" || true; }
for loop in reload refresh; do
    start "$loop"
    mark=$(wc -l <"$SITE_LOG")
    click_block $([[ $loop == reload ]] && echo 5 || echo 6)
    e2e_poll 20 shows_colour "$own_page_wash" || e2e_fail "the $loop loop was not stopped: $(view_colour)"
    e2e_screenshot "stopped-$loop" >/dev/null
    stopped=$(requests_since "$mark" "/$loop\\.html")
    ! e2e_poll 5 bash -c "(( \$(tail -n +$((mark + 1)) '$SITE_LOG' | grep -c '^GET /$loop\\.html\$') > $stopped ))" ||
        e2e_fail "the $loop loop goes on after its page was stopped"
    ((stopped <= 30)) || e2e_fail "the $loop loop asked the site $stopped times before it was stopped"
    e2e_log "$loop loop: stopped after $stopped requests"
    fault_click "$MAIN" 530 20
    confirm=$(e2e_wait_for_window '^Confirm$' 30)
    e2e_key "$confirm" Return
    fault_expect_exit_zero
done
start dashboard
mark=$(wc -l <"$SITE_LOG")
click_block 7
e2e_poll 30 bash -c "(( \$(tail -n +$((mark + 1)) '$SITE_LOG' | grep -c '^GET /dashboard\\.html\$') >= 6 ))" ||
    e2e_fail "the page that refreshes every 2.5 s did not keep refreshing: $(tail -n +$((mark + 1)) "$SITE_LOG")"
shows_colour "$home_green" || e2e_fail "the page that refreshes every 2.5 s was stopped: $(view_colour)"
fault_close_main

e2e_log "page traps end to end: all checks passed"
