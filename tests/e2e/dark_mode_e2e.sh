#!/usr/bin/env bash
# The desktop's colour scheme, from a stand-in XDG desktop portal on the
# test's session bus: with "dark", the program's own page (the site down at
# start) is drawn dark, and the site's page, once the site is up, is dark
# too (Qt 6.4: it finds prefers-color-scheme dark; Qt 6.8, whose engine takes
# that from Qt's own scheme, which no desktop theme sets here: the engine
# darkens it); with no portal, light. A change of the desktop's scheme while
# the program runs: with Qt 6.8 the page shown turns dark and light again at
# once, with no new load; with Qt 6.4 it takes effect at the next start.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup
port=$(e2e_demo_port)
qt_version=$(qtpaths6 --qt-query QT_VERSION 2>/dev/null || qtpaths6 --query QT_VERSION)
follows_while_running() { [[ $(printf '%s\n6.8\n' "$qt_version" | sort -V | head -n 1) == 6.8 ]]; }
program=$BUILD_DIR/zentravo-demo
title='^Welcome To Zentravo  The Easy Way To Make Money Online Now!!!$'

# The home page says which scheme it found, in a request the site's log shows.
pages=$E2E_DIR/site-pages
cp -r "$SOURCE_DIR/sample_site/pages" "$pages"
cat >"$pages/index.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Scheme</title>
<script>fetch('/scheme?' + (matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light'));</script>
</head><body>scheme</body></html>
HTML
export ZENTRAVO_SITE_ROOT=$pages

# The mean grey (0 black, 1 white) of the shown view, below the toolbar and tab row.
view_grey() {
    import -display "$DISPLAY" -window "$MAIN" -crop 700x300+40+120 +repage "$E2E_DIR/view.png" 2>/dev/null &&
        convert "$E2E_DIR/view.png" -colorspace gray -format '%[fx:mean]' info:
}
view_is_dark() { awk -v g="$(view_grey)" 'BEGIN { exit !(g != "" && g < 0.25) }'; }
view_is_light() { awk -v g="$(view_grey)" 'BEGIN { exit !(g != "" && g > 0.75) }'; }

start_program() {
    mkdir -p "$E2E_DIR/start"
    cd "$E2E_DIR/start"
    e2e_start_program "$program"
    cd "$E2E_DIR"
    local box
    box=$(e2e_wait_for_main_or_box "$title" '^Zentravo-demo$' 60)
    [[ -z $box ]] || e2e_key "$box" Return
    MAIN=$(e2e_wait_for_window "$title" 60)
}

# ---- a dark desktop
"$BUILD_DIR/tests/stand-in-portal" 1 >"$E2E_DIR/portal.out" 2>&1 &
portal=$!
e2e_track_pid "$portal" stand-in-portal
e2e_poll 10 grep -q ready "$E2E_DIR/portal.out" || e2e_fail "the stand-in portal did not start"

# The site down at start: the program's own page, dark.
start_program
e2e_poll 60 view_is_dark || e2e_fail "the program's own page is not dark: grey $(view_grey)"
e2e_screenshot dark-own-page >/dev/null

e2e_start_site --port "$port"
if follows_while_running; then
    e2e_wait_for_log_lines '^GET /scheme\?' 1 60
    e2e_poll 60 view_is_dark || e2e_fail "the site's page is not dark: grey $(view_grey)"
else
    e2e_wait_for_log_lines '^GET /scheme\?dark$' 1 60
fi
e2e_stop_pid "$PROGRAM_PID" 10 || true
e2e_stop_pid "$portal" 5 || true

# ---- no portal: light
start_program
e2e_wait_for_log_lines '^GET /scheme\?light$' 1 60
e2e_poll 60 view_is_light || e2e_fail "the site's page is not light: grey $(view_grey)"
e2e_stop_pid "$PROGRAM_PID" 10 || true

# ---- the desktop turns dark while the program runs, then light again
lights=$(e2e__log_count '^GET /scheme\?light$')
darks=$(e2e__log_count '^GET /scheme\?dark$')
"$BUILD_DIR/tests/stand-in-portal" 2 >"$E2E_DIR/portal.out" 2>&1 &
portal=$!
e2e_track_pid "$portal" stand-in-portal
e2e_poll 10 grep -q ready "$E2E_DIR/portal.out" || e2e_fail "the stand-in portal did not start"
start_program
e2e_wait_for_log_lines '^GET /scheme\?light$' $((lights + 1)) 60
homes=$(e2e__log_count '^GET /$')
e2e_poll 60 view_is_light || e2e_fail "the site's page is not light in a light desktop: grey $(view_grey)"
kill -USR1 "$portal"
if follows_while_running; then
    e2e_log "Qt $qt_version: the change is followed while the program runs"
    e2e_poll 30 view_is_dark || e2e_fail "the page did not turn dark with the desktop: grey $(view_grey)"
    e2e_screenshot dark-while-running >/dev/null
    kill -USR1 "$portal"
    e2e_poll 30 view_is_light || e2e_fail "the page did not turn light again with the desktop: grey $(view_grey)"
    (($(e2e__log_count '^GET /$') == homes)) || e2e_fail "the page was loaded again for the change: $(cat "$SITE_LOG")"
else
    # Qt 6.4's engine takes its colours at start: the next start is dark.
    e2e_log "Qt $qt_version: the change takes effect at the next start"
    e2e_stop_pid "$PROGRAM_PID" 10 || true
    start_program
    e2e_wait_for_log_lines '^GET /scheme\?dark$' $((darks + 1)) 60
fi
e2e_log "dark mode end to end: all checks passed"
