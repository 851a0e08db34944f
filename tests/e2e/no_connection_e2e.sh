#!/usr/bin/env bash
# Without a network connection (a network namespace with loopback only):
# the program beeps and warns before its window shows, then starts all the
# same and still requests the site pages.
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
    cd "$5" && exec "$1/zentravo-demo"
' inner "$BUILD_DIR" "$SOURCE_DIR" "$port" "$site_log" "$E2E_DIR/start" >>"$E2E_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
e2e_track_pid "$PROGRAM_PID" program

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
pkill -TERM -f "$BUILD_DIR/zentravo-site --root" || true
e2e_log "no connection end to end: all checks passed"
