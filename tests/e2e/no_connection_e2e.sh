#!/usr/bin/env bash
# Without a network connection (a network namespace with loopback only):
# the program beeps and warns before its window shows, then starts all the
# same and still requests the site pages. With the site down, the views
# show the program's own page saying the member site cannot be reached;
# once the site is up, its "Try again now" link loads the page at once.
# A signal that ends a session (SIGTERM, SIGHUP, SIGINT) while the warning
# is up ends the program there: no main window, no page asked for.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[[ $(id -u) == 0 ]] || e2e_skip "needs root for a network namespace (unshare -n)"
unshare -n true 2>/dev/null || e2e_skip "network namespaces are not permitted here"
e2e_require_commands ip
e2e_setup
port=$(e2e_demo_port)
site_log="$E2E_DIR/site.log"
: >"$site_log"

# Inside the namespace: loopback up, the site on it, then the program. The
# X server is reached through its socket file, which the namespace shares.
mkdir -p "$E2E_DIR/start"
unshare -n bash -c '
    ip link set lo up
    "$1/zentravo-site" --root "$2/sample_site/pages" --port "$3" --log "$4" >/dev/null 2>&1 &
    echo $! >"$6"
    cd "$5" && exec "$1/zentravo-demo"
' inner "$BUILD_DIR" "$SOURCE_DIR" "$port" "$site_log" "$E2E_DIR/start" "$E2E_DIR/inner-site.pid" \
    >>"$E2E_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
e2e_track_pid "$PROGRAM_PID" program
e2e_poll 10 test -s "$E2E_DIR/inner-site.pid" || e2e_fail "the site in the namespace did not start"
inner_site=$(cat "$E2E_DIR/inner-site.pid")
e2e_track_pid "$inner_site" zentravo-site

box=$(e2e_wait_for_window '^Zentravo-demo$' 60)
if xdotool search --onlyvisible --name '^Welcome To Zentravo' >/dev/null 2>&1; then
    e2e_fail "the main window showed before the warning"
fi
e2e_screenshot no-connection >/dev/null
[[ ! -s $site_log ]] || e2e_fail "pages were requested before the warning was answered"
e2e_key "$box" Return
e2e_wait_for_window '^Welcome To Zentravo' 60 >/dev/null
SITE_LOG=$site_log e2e_wait_for_log_lines '^GET /member/member\.php\?ref=anna\.sample@zentravo\.test$' 1 60
SITE_LOG=$site_log e2e_wait_for_log_lines '^GET /contactus/contactus\.php$' 1 60
e2e_stop_pid "$PROGRAM_PID" 10 || true
e2e_stop_pid "$inner_site" 10 || true

# ---- the site down: the program's own page, then "Try again now"
mkdir -p "$E2E_DIR/start-offline"
: >"$site_log"
unshare -n bash -c 'ip link set lo up; cd "$2" && exec "$1/zentravo-demo"' \
    inner "$BUILD_DIR" "$E2E_DIR/start-offline" >>"$E2E_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
e2e_track_pid "$PROGRAM_PID" program
box=$(e2e_wait_for_window '^Zentravo-demo$' 60)
e2e_key "$box" Return
main=$(e2e_wait_for_window '^Welcome To Zentravo' 60)
view_top=$((47 + 30))
view_colour() { import -display "$DISPLAY" -window "$main" png:- 2>/dev/null | convert - -format "%[hex:p{8,$((view_top + 300))}]" info:- 2>/dev/null; }
# The own page's wash: the engine's error page is white and grey.
e2e_poll 30 bash -c "[[ \$(import -display '$DISPLAY' -window '$main' png:- 2>/dev/null | convert - -format '%[hex:p{8,$((view_top + 300))}]' info:- 2>/dev/null) == EEF3F7* ]]" ||
    e2e_fail "the program's own page did not show: $(view_colour)"
e2e_screenshot site-unreachable >/dev/null
# Three tries later the next is 16 s away; then the site comes up.
xdotool sleep 15
nsenter -t "$PROGRAM_PID" -n "$BUILD_DIR/zentravo-site" --root "$SOURCE_DIR/sample_site/pages" --port "$port" \
    --log "$site_log" >/dev/null 2>&1 &
e2e_track_pid $! zentravo-site
e2e_poll 10 bash -c "nsenter -t $PROGRAM_PID -n bash -c 'exec 3<>/dev/tcp/127.0.0.1/$port' 2>/dev/null" ||
    e2e_fail "the site did not start"
# Focus the page, then its one link, and follow it. The link loads the page
# at once; a timed try first asks the site with a bare HEAD. So the link's
# load is a GET of the page with no HEAD before it in the log: what tells the
# two apart is the order of the requests, however slow the machine.
xdotool mousemove --window "$main" 700 $((view_top + 500)) click 1
e2e_key "$main" Tab Return
e2e_poll 10 grep -qx 'GET /' "$site_log" || e2e_fail "\"Try again now\" did not load the home page: $(cat "$site_log")"
first=$(grep -m 1 -xE '(HEAD|GET) /' "$site_log")
[[ $first == 'GET /' ]] ||
    e2e_fail "a timed try asked the site before the link's load, which cannot be told from it: $(cat "$site_log")"
e2e_poll 30 bash -c "[[ \$(import -display '$DISPLAY' -window '$main' png:- 2>/dev/null | convert - -format '%[hex:p{8,$((view_top + 300))}]' info:- 2>/dev/null) != EEF3F7* ]] || grep -q 'GET /style.css' '$site_log'" ||
    e2e_fail "the home page did not show"
e2e_screenshot site-back >/dev/null
e2e_stop_pid "$PROGRAM_PID" 10 || true

# ---- a signal while the warning is up: the program ends, with status 0,
# and shows nothing more
main_seen() { xdotool search --onlyvisible --name '^Welcome To Zentravo' >/dev/null 2>&1; }
ended_without_main() {
    if main_seen; then touch "$E2E_DIR/main-seen"; fi
    e2e__gone "$PROGRAM_PID"
}
for signal in TERM HUP INT; do
    mkdir -p "$E2E_DIR/start-$signal"
    unshare -n bash -c 'cd "$2" && exec "$1/zentravo-demo"' inner "$BUILD_DIR" "$E2E_DIR/start-$signal" \
        >>"$E2E_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    e2e_track_pid "$PROGRAM_PID" program
    e2e_wait_for_window '^Zentravo-demo$' 60 >/dev/null
    kill -s "$signal" "$PROGRAM_PID"
    e2e_poll 20 ended_without_main || e2e_fail "SIG$signal during the warning did not end the program: $(wmctrl -l)"
    [[ ! -e $E2E_DIR/main-seen ]] || e2e_fail "the main window showed after SIG$signal during the warning"
    status=0
    wait "$PROGRAM_PID" || status=$?
    [[ $status == 0 ]] || e2e_fail "SIG$signal during the warning: the program ended with status $status"
    [[ -z $(ls -A "$E2E_DIR/start-$signal") ]] || e2e_fail "SIG$signal during the warning left: $(ls -A "$E2E_DIR/start-$signal")"
done
e2e_log "no connection end to end: all checks passed"
