#!/usr/bin/env bash
# Browser habits against the sample site: with the site down at start the
# four tabs come back by themselves once it is up; F5 fetches the shown page
# again; Alt+Left goes back from a page one level down; a download lands in
# the download folder with the server's bytes, and a second one under a new
# name; Enter in the print dialog prints.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup
port=$(e2e_demo_port)
program=$BUILD_DIR/zentravo-demo
pages=$SOURCE_DIR/sample_site/pages

# The download folder, as the desktop names it.
downloads="$E2E_DIR/downloads"
mkdir -p "$downloads" "$XDG_CONFIG_HOME"
printf 'XDG_DOWNLOAD_DIR="%s"\n' "$downloads" >"$XDG_CONFIG_HOME/user-dirs.dirs"
export XDG_DOWNLOAD_DIR=$downloads

# ---- the site down at start: nothing answers on the demo's port
mkdir -p "$E2E_DIR/start"
cd "$E2E_DIR/start"
e2e_start_program "$program"
cd "$E2E_DIR"
title='^Welcome To Zentravo  The Easy Way To Make Money Online Now!!!$'
box=$(e2e_wait_for_main_or_box "$title" '^Zentravo-demo$' 60)
[[ -z $box ]] || e2e_key "$box" Return
MAIN=$(e2e_wait_for_window "$title" 60)

# The shown view, below the 47-pixel toolbar and the tab row.
view_top=$((47 + 30))
view_image() { import -display "$DISPLAY" -window "$MAIN" -crop 780x400+6+$((view_top + 3)) +repage "png:$1"; }
pixels() { stream -map rgb -storage-type char "$1" - 2>/dev/null; }

# The engine's page for an unreachable site, once it is drawn and stays.
error_page_drawn() {
    view_image "$E2E_DIR/error-view.png" 2>/dev/null || return 1
    (($(identify -format '%k' "$E2E_DIR/error-view.png") > 2)) || return 1
    [[ -f $E2E_DIR/error-last.png ]] && cmp -s <(pixels "$E2E_DIR/error-view.png") <(pixels "$E2E_DIR/error-last.png") &&
        return 0
    cp "$E2E_DIR/error-view.png" "$E2E_DIR/error-last.png"
    return 1
}
e2e_poll 30 error_page_drawn || e2e_fail "the home tab shows nothing while the site is down"
e2e_screenshot site-down >/dev/null

e2e_start_site --port "$port"
for page in '/' '/member/member\.php\?ref=anna\.sample@zentravo\.test' '/login/login\.php' '/contactus/contactus\.php'; do
    e2e_wait_for_log_lines "^GET ${page}\$" 1 90
done
# Each page, drawn, asks for the style sheet.
e2e_wait_for_log_lines '^GET /style\.css$' 4 60
home_drawn() {
    view_image "$E2E_DIR/home-view.png" 2>/dev/null || return 1
    (($(identify -format '%k' "$E2E_DIR/home-view.png") > 5)) &&
        ! cmp -s <(pixels "$E2E_DIR/home-view.png") <(pixels "$E2E_DIR/error-view.png")
}
e2e_poll 30 home_drawn || e2e_fail "the home tab still shows the error page after the site came up"
e2e_screenshot site-back >/dev/null

# ---- F5: the site gets the shown page (home) again
home_count() { grep -cE '^GET /$' "$SITE_LOG" || true; }
before=$(home_count)
e2e_key "$MAIN" F5
e2e_wait_for_log_lines '^GET /$' $((before + 1)) 30

# ---- a link one level down, then Alt+Left: the home page again. The page
# takes the keys once clicked (on the empty area right of its text); the
# link's access key follows it.
xdotool mousemove --window "$MAIN" 760 $((view_top + 380)) click 1
guide_count() { grep -cE '^GET /guide/first-steps\.php$' "$SITE_LOG" || true; }
follow_guide() {
    (($(guide_count) >= 1)) && return 0
    e2e_key "$MAIN" alt+s
    return 1
}
e2e_poll 30 follow_guide || e2e_fail "the first-steps link was not followed: $(cat "$SITE_LOG")"
e2e_wait_for_log_lines '^GET /guide/first-steps\.php$' 1 10
before=$(home_count)
e2e_key "$MAIN" alt+Left
e2e_wait_for_log_lines '^GET /$' $((before + 1)) 30
e2e_poll 30 home_drawn || e2e_fail "Alt+Left did not show the home page again"

# ---- downloads: the server's bytes under the server's name, then a new name
guide=$pages/downloads/member-guide.txt
xdotool mousemove --window "$MAIN" 760 $((view_top + 380)) click 1
e2e_key "$MAIN" alt+g
e2e_poll 30 cmp -s "$guide" "$downloads/member-guide.txt" ||
    e2e_fail "no member-guide.txt with the server's bytes in $downloads: $(ls -la "$downloads")"
e2e_screenshot download-bar-first >/dev/null
# The access key counts as the user's only right after a click in the view:
# clicked again, whatever the first download took.
xdotool mousemove --window "$MAIN" 760 $((view_top + 380)) click 1
e2e_key "$MAIN" alt+g
e2e_poll 30 cmp -s "$guide" "$downloads/member-guide (1).txt" ||
    e2e_fail "the second download did not get a new name: $(ls -la "$downloads")"
cmp -s "$guide" "$downloads/member-guide.txt" || e2e_fail "the first download was changed by the second"
e2e_screenshot download-bar-second >/dev/null
(($(find "$downloads" -type f | wc -l) == 2)) || e2e_fail "unexpected files: $(ls -la "$downloads")"

# ---- Enter in the print dialog prints (Qt's own "Print to File (PDF)" here)
rm -f "$HOME/print.pdf"
e2e_key "$MAIN" ctrl+p
print_dialog=$(e2e_wait_for_window '^Print$' 30)
e2e_key "$print_dialog" Return
print_done() { [[ -s $HOME/print.pdf ]] && ! xdotool search --onlyvisible --name '^Print$' >/dev/null 2>&1; }
e2e_poll 60 print_done || e2e_fail "Enter in the print dialog did not print: $(ls -la "$HOME")"

e2e_log "browsing end to end: all checks passed"
