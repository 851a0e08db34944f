#!/usr/bin/env bash
# Pages and frames that never rest, shown or hidden, with nobody touching
# them: the demo program's site serves tests/e2e/hostile_pages/restless,
# with one of its variants in place of a tab's page for each start.
# - A frame of the home page that refreshes itself at once: the page is
#   stopped with the program's own page, after at most 30 requests; a
#   frame that refreshes every 2.5 s keeps running.
# - A home page that reloads itself every two seconds: stopped.
# - A shown home page whose script floods the site with requests: stopped
#   with the program's own page after at most 30, and the program at rest;
#   a page that loads sixty pictures, asks the site every five seconds and
#   has lazy pictures that the user's wheel brings in keeps running.
# - Hidden tabs whose frame reloads itself and whose script floods the
#   site with requests: at most 30 requests each in 30 s and at most 5 % of
#   a core for the whole program; the flooding tab, chosen, shows the
#   program's own page and asks no more; the tab that asks every five
#   seconds still shows its page.
# - A hidden join page whose script never ends, from its start or from its
#   load event: stopped without any input, the program at rest again, the
#   home page working; the join tab shows the program's own page and the
#   join page is not asked for again; the contact tab, whose page loaded
#   beside it, shows its page.
set -euo pipefail
# The cases come in two parts, each a test of its own: "pages" (frames and
# pages that take themselves somewhere, scripts that never end) and
# "requests" (pages that keep asking the site, and their controls).
part=${1:-pages}
[[ $part == pages || $part == requests ]] || { echo "restless_pages_e2e: no part $part" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"

e2e_require_commands convert getconf
e2e_setup

pages=$E2E_DIR/site-pages
export ZENTRAVO_SITE_ROOT=$pages
cp -r "$E2E_LIB_DIR/hostile_pages/restless" "$pages"
fault_start_demo_site

view_top=$((47 + 30))
view_colour() { import -display "$DISPLAY" -window "$MAIN" png:- 2>/dev/null | convert - -format "%[hex:p{8,$((view_top + 300))}]" info:- 2>/dev/null; }
shows_colour() { [[ $(view_colour) == "$1"* ]]; }
home_green=00C000
own_page_wash=EEF3F7
# The tabs' captions in the tab row.
choose_tab() { xdotool mousemove --window "$MAIN" "$1" 59 click 1; }
join_tab=75
login_tab=160
contact_tab=250

# requests_since MARK REGEX: how many requests since line MARK of the log.
requests_since() { tail -n +$(($1 + 1)) "$SITE_LOG" | grep -cE "$2" || true; }

# The processor time (clock ticks) of the program and every process under it.
declare -A ticks_at
process_tree() {
    local -a queue=("$PROGRAM_PID")
    while ((${#queue[@]})); do
        local pid=${queue[0]}
        queue=("${queue[@]:1}")
        echo "$pid"
        local child
        for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do queue+=("$child"); done
    done
}
# note_ticks: remembers each process's time now. ticks_since_note: the time
# spent since by the processes then running and those started since.
note_ticks() {
    ticks_at=()
    local pid
    for pid in $(process_tree); do
        ticks_at[$pid]=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)
    done
}
ticks_since_note() {
    local pid total=0 now
    for pid in $(process_tree); do
        now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)
        total=$((total + now - ${ticks_at[$pid]:-0}))
    done
    echo "$total"
}
# rests SECONDS: whether the program spends at most 5 % of a core over SECONDS.
rests() {
    note_ticks
    sleep "$1"  # the span measured
    (($(ticks_since_note) <= $(getconf CLK_TCK) * $1 * 5 / 100))
}
# at_rest SECONDS WHAT: the program spends at most 5 % of a core over SECONDS.
at_rest() {
    note_ticks
    sleep "$1"  # the span measured, not a wait for an event
    local spent most
    spent=$(ticks_since_note)
    most=$(($(getconf CLK_TCK) * $1 * 5 / 100))
    e2e_log "$2: $spent clock ticks in $1 s (at most $most)"
    ((spent <= most)) || e2e_fail "$2: the program spent $spent clock ticks in $1 s, more than 5 % of a core"
}

# start NAME PAGE=VARIANT...: the program with the quiet pages, the named
# pages replaced by variants; waits for the main window (MAIN) and the
# start's pages.
start() {
    local name=$1
    shift
    rm -rf "$pages"
    cp -r "$E2E_LIB_DIR/hostile_pages/restless" "$pages"
    local change
    for change in "$@"; do
        cp "$pages/variants/${change#*=}.html" "$pages/${change%%=*}.html"
    done
    fault_start "$FAULT_PROGRAM" "$E2E_DIR/start-$name"
    if [[ -n $(e2e_wait_for_main_or_box "$FAULT_MAIN_TITLE" "$FAULT_BOX_TITLE") ]]; then
        fault_answer_box "connection-message-$name" >/dev/null
    fi
    fault_expect_main_window_and_pages
}
stop() {
    e2e_screenshot "$1" >/dev/null
    fault_close_main
}

if [[ $part == pages ]]; then
    # ---- 1. the home page's frame refreshes itself at once: stopped
    start frame-refresh index=home-frame-refresh
    e2e_poll 30 shows_colour "$own_page_wash" || e2e_fail "the frame that refreshes itself was not stopped: $(view_colour)"
    stopped=$(requests_since "$FAULT_LOG_MARK" '^GET /frames/refresh\.html$')
    ! e2e_poll 5 bash -c "(( \$(tail -n +$((FAULT_LOG_MARK + 1)) '$SITE_LOG' | grep -c '^GET /frames/refresh\\.html\$') > $stopped ))" ||
        e2e_fail "the frame goes on refreshing after its page was stopped"
    ((stopped <= 30)) || e2e_fail "the frame asked the site $stopped times before its page was stopped"
    e2e_log "frame refresh: stopped after $stopped requests"
    stop frame-refresh-stopped

    # ---- 2. control: a frame that refreshes every 2.5 s keeps running
    start frame-dashboard index=home-frame-dashboard
    e2e_poll 30 bash -c "(( \$(tail -n +$((FAULT_LOG_MARK + 1)) '$SITE_LOG' | grep -c '^GET /frames/dashboard\\.html\$') >= 7 ))" ||
        e2e_fail "the frame that refreshes every 2.5 s did not keep refreshing: $(requests_since "$FAULT_LOG_MARK" '^GET /frames/dashboard')"
    shows_colour "$home_green" || e2e_fail "the page of the frame that refreshes every 2.5 s was stopped: $(view_colour)"
    stop frame-dashboard-running

    # ---- 3. the home page reloads itself every two seconds: stopped
    start every-2s index=home-reloads-every-2s
    e2e_poll 40 shows_colour "$own_page_wash" || e2e_fail "the page that reloads every 2 s was not stopped: $(view_colour)"
    reloads=$(requests_since "$FAULT_LOG_MARK" '^GET /$')
    ((reloads <= 30)) || e2e_fail "the page that reloads every 2 s asked for itself $reloads times"
    e2e_log "reload every 2 s: stopped after $reloads loads"
    stop every-2s-stopped

fi

if [[ $part == requests ]]; then
    # ---- 4. the shown home page floods the site with requests: stopped
    start shown-flood index=home-fetch-flood
    e2e_poll 30 shows_colour "$own_page_wash" || e2e_fail "the page that floods the site was not stopped: $(view_colour)"
    at_rest 10 "after the shown flood"
    floods=$(requests_since "$FAULT_LOG_MARK" '^GET /flood')
    e2e_log "shown flood: stopped after $floods requests"
    ((floods <= 30)) || e2e_fail "the shown page asked the site $floods times"
    stop shown-flood-stopped

    # ---- 5. control: pictures while it loads, a poll every 5 s, lazy
    # pictures the user's wheel brings in
    start quiet-requests index=home-quiet-requests
    polls_after() { (($(requests_since "$FAULT_LOG_MARK" '^GET /poll') >= $1)); }
    e2e_poll 45 polls_after 7 || e2e_fail "the page that asks every 5 s did not keep asking: $(requests_since "$FAULT_LOG_MARK" '^GET /poll')"
    pictures=$(requests_since "$FAULT_LOG_MARK" '^GET /picture')
    ((pictures >= 60)) || e2e_fail "the page's sixty pictures were asked for $pictures times"
    shows_colour "$home_green" || e2e_fail "the page that asks every 5 s was stopped: $(view_colour)"
    # The user scrolls down with the wheel.
    xdotool mousemove --window "$MAIN" 300 $((view_top + 200))
    lazy_after() { (($(requests_since "$FAULT_LOG_MARK" '^GET /lazy') >= $1)); }
    for _ in $(seq 60); do
        xdotool click --repeat 10 --delay 20 5
        lazy_after 60 && break
    done
    lazy=$(requests_since "$FAULT_LOG_MARK" '^GET /lazy')
    e2e_log "quiet requests: $pictures pictures, $lazy lazy pictures"
    ((lazy >= 60)) || e2e_fail "the wheel brought in $lazy lazy pictures"
    shows_colour "$home_green" || e2e_fail "the page whose lazy pictures came in was stopped: $(view_colour)"
    stop quiet-requests-running

    # ---- 6. hidden tabs: a frame that reloads itself, a flood of requests,
    # a poll every 5 s
    start hidden member/member=join-frame-reload login/login=login-fetch-flood contactus/contactus=contact-polls-every-5s
    at_rest 30 "hidden restless tabs"
    frames=$(requests_since "$FAULT_LOG_MARK" '^GET /frames/reload\.html$')
    floods=$(requests_since "$FAULT_LOG_MARK" '^GET /flood')
    e2e_log "hidden tabs: $frames frame reloads, $floods flood requests since the start"
    ((frames <= 30 && floods <= 30)) || e2e_fail "hidden tabs asked the site $frames frame reloads and $floods flood requests"
    # Chosen, the flooding tab shows the program's own page (where hidden
    # pages rest, it floods again once shown, and is stopped then), and the
    # flood does not go on.
    mark=$(wc -l <"$SITE_LOG")
    choose_tab "$login_tab"
    e2e_poll 15 shows_colour "$own_page_wash" || e2e_fail "the login tab that floods does not show the program's own page: $(view_colour)"
    floods=$(requests_since "$mark" '^GET /flood')
    e2e_log "hidden flood: $floods requests once shown"
    ((floods <= 30)) || e2e_fail "the flooding tab asked the site $floods times once shown"
    ! e2e_poll 3 bash -c "(( \$(tail -n +$((mark + 1)) '$SITE_LOG' | grep -c '^GET /flood') > $floods ))" ||
        e2e_fail "the flooding tab goes on asking the site after it was stopped"
    # The tab that asks every 5 s still shows its page.
    choose_tab "$contact_tab"
    e2e_poll 15 shows_colour "$home_green" || e2e_fail "the contact tab does not show its page: $(view_colour)"
    e2e_poll 15 bash -c "(( \$(tail -n +$((FAULT_LOG_MARK + 1)) '$SITE_LOG' | grep -c '^GET /contact-poll') >= 1 ))" ||
        e2e_fail "the contact tab does not ask the site every 5 s"
    stop hidden-tabs

fi

if [[ $part == pages ]]; then
    # ---- 7. the hidden join page's script never ends: stopped with no input
    for busy in join-busy join-busy-onload; do
        start "$busy" member/member="$busy"
        # Stopped: the views come back and the program rests again, with no key
        # or click.
        e2e_poll 60 bash -c "(( \$(tail -n +$((FAULT_LOG_MARK + 1)) '$SITE_LOG' | grep -c '^GET /\$') >= 2 ))" ||
            e2e_fail "the views did not come back from the page that never ends"
        e2e_poll 90 rests 5 || e2e_fail "the program did not come to rest after the page that never ends"
        mark=$(wc -l <"$SITE_LOG")
        e2e_poll 30 shows_colour "$home_green" || e2e_fail "the home page does not show: $(view_colour)"
        at_rest 10 "after the page that never ends"
        # The join tab shows the program's own page, and the join page is not
        # asked for again by itself.
        choose_tab "$join_tab"
        e2e_poll 15 shows_colour "$own_page_wash" || e2e_fail "the join tab does not show the program's own page: $(view_colour)"
        again=$(requests_since "$mark" '^GET /member/member\.php')
        ((again == 0)) || e2e_fail "the join page that never ends was asked for $again times after it was stopped"
        # The pages that waited beside it are not taken for it: the contact
        # tab shows its page.
        choose_tab "$contact_tab"
        e2e_poll 15 shows_colour "$home_green" || e2e_fail "the contact tab does not show its page: $(view_colour)"
        if xdotool search --onlyvisible --name "$FAULT_BOX_TITLE" >/dev/null 2>&1; then
            e2e_screenshot unexpected-box >/dev/null
            e2e_fail "a box is up"
        fi
        stop "$busy-stopped"
    done
fi

e2e_log "restless pages end to end ($part): all checks passed"
