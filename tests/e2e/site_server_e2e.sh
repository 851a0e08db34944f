#!/usr/bin/env bash
# Checks the end-to-end harness and the sample site's server: the display,
# window manager and sound sink come up, a window is found and
# photographed, and zentravo-site serves the pages, shows the referral it
# received, logs every request as received and stops cleanly.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup

# ---- the harness itself
[[ $DISPLAY =~ ^:[0-9]+$ ]] || e2e_fail "DISPLAY is '$DISPLAY'"
[[ $HOME == "$E2E_DIR"/* && $XDG_CONFIG_HOME == "$E2E_DIR"/* && $XDG_DATA_HOME == "$E2E_DIR"/* &&
    $XDG_CACHE_HOME == "$E2E_DIR"/* ]] || e2e_fail "HOME or XDG folders outside $E2E_DIR"
wmctrl -m | grep -qi openbox || e2e_fail "openbox is not the window manager: $(wmctrl -m)"
if [[ $E2E_SOUND == zentravo_null ]]; then
    [[ $(pactl get-default-sink) == zentravo_null ]] || e2e_fail "the null sink is not the default"
fi

if command -v xmessage >/dev/null; then
    xmessage -title "Zentravo harness probe" "probe" &
    e2e_track_pid $! xmessage
    wid=$(e2e_wait_for_window '^Zentravo harness probe$' 20)
    [[ $wid =~ ^[0-9]+$ ]] || e2e_fail "window id is '$wid'"
fi
shot=$(e2e_screenshot harness)
[[ $(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || e2e_fail "$shot is not a PNG"
if (e2e_wait_for_window '^no such window$' 0.3 >/dev/null 2>&1); then
    e2e_fail "e2e_wait_for_window found a window that does not exist"
fi

# ---- the server's command line
site=${ZENTRAVO_SITE_BIN:-$BUILD_DIR/zentravo-site}
pages=$(dirname "${BASH_SOURCE[0]}")/../../sample_site/pages
for args in "" "--port 0" "--root $pages" "--root $pages --port x" "--root $pages --port 70000" \
    "--root /nonexistent --port 0" "--root $pages --port 0 --delay-ms -1" "--root $pages --port 0 --bogus 1" \
    "--root $pages --port"; do
    # shellcheck disable=SC2086
    if timeout 10 "$site" $args >/dev/null 2>&1; then status=0; else status=$?; fi
    [[ $status == 2 ]] || e2e_fail "zentravo-site $args ended with $status, not 2"
done

# ---- pages
e2e_start_site
[[ $(wc -l <"$E2E_DIR/site.port") == 1 ]] || e2e_fail "the port file is not one line"

# expect TARGET STATUS CONTENT_TYPE [TEXT_IN_BODY]
expect() {
    local answer
    answer=$(e2e_http GET "$1") || e2e_fail "GET $1 failed"
    [[ $(head -n 1 <<<"$answer") == "HTTP/1.1 $2 "* ]] || e2e_fail "GET $1: $(head -n 1 <<<"$answer"), not $2"
    grep -qixF "Content-Type: $3" <<<"$answer" || e2e_fail "GET $1: no Content-Type $3"
    if [[ -n ${4-} ]]; then
        grep -qF -- "$4" <<<"$answer" || e2e_fail "GET $1: no '$4' in the page"
    fi
}
expect / 200 "text/html; charset=utf-8" 'target="_blank"'
expect /member/member.php 200 "text/html; charset=utf-8" "You were referred by: no one<"
expect "/member/member.php?ref=dist@zentravo.example" 200 "text/html; charset=utf-8" \
    "You were referred by: dist@zentravo.example<"
# percent-encoded value: shown decoded, then HTML-escaped, in the text and the form
expect "/member/member.php?ref=%3Cb%3E%26%22J%C3%BCrg%27+x%40y.example" 200 "text/html; charset=utf-8" \
    "You were referred by: &lt;b&gt;&amp;&quot;Jürg&#39; x@y.example<"
expect "/member/member.php?ref=%3Cb%3E%26%22J%C3%BCrg%27+x%40y.example" 200 "text/html; charset=utf-8" \
    'name="ref" value="&lt;b&gt;&amp;&quot;Jürg&#39; x@y.example"'
expect "/member/member.php?ref=bad%FFbyte" 200 "text/html; charset=utf-8" "You were referred by: bad�byte<"
expect /login/login.php 200 "text/html; charset=utf-8" 'type="password"'
expect /contactus/contactus.php 200 "text/html; charset=utf-8" "<h1>Contact us</h1>"
expect /howto/howto.php 200 "text/html; charset=utf-8" 'href="/member/member.php"'
# every page carries the site's shared header, and no placeholder is left
for target in / /member/member.php /login/login.php /contactus/contactus.php /howto/howto.php \
    /guide/first-steps.php; do
    answer=$(e2e_http GET "$target") || e2e_fail "GET $target failed"
    grep -qF '<a href="/contactus/contactus.php">Contact us</a>' <<<"$answer" || e2e_fail "GET $target: no site header"
    if grep -qF '{{' <<<"$answer"; then e2e_fail "GET $target: a placeholder is left in the page"; fi
done
expect /style.css 200 "text/css; charset=utf-8"
expect /favicon.ico 404 "text/html; charset=utf-8"
expect /missing.php 404 "text/html; charset=utf-8"
expect /member/member.html 200 "text/html; charset=utf-8"
expect /member/ 404 "text/html; charset=utf-8"
for target in /../../../etc/passwd /%2e%2e/%2e%2e/etc/passwd /..%2fsample_site%2fCMakeLists.txt /.hidden.html; do
    answer=$(e2e_http GET "$target") || true
    [[ $(head -n 1 <<<"$answer") =~ ^HTTP/1\.1\ 4[0-9][0-9] ]] || e2e_fail "GET $target: $(head -n 1 <<<"$answer")"
done

grep -q "Demo site: no accounts are kept" <<<"$(e2e_http GET /login/login.php)" &&
    e2e_fail "the login page answers a form that was not sent"
answer=$(e2e_http POST /login/login.php "username=someone&password=s%26cret")
[[ $(head -n 1 <<<"$answer") == "HTTP/1.1 200 "* ]] || e2e_fail "POST login: $(head -n 1 <<<"$answer")"
grep -qF "Demo site: no accounts are kept" <<<"$answer" || e2e_fail "POST login: no demo answer"
answer=$(e2e_http POST /member/member.php "ref=posted%40zentravo.example&name=A")
grep -qF "You were referred by: posted@zentravo.example<" <<<"$answer" || e2e_fail "POST join: referral lost"

# ---- the log: every request, in order, as received
expected_log="GET /
GET /member/member.php
GET /member/member.php?ref=dist@zentravo.example
GET /member/member.php?ref=%3Cb%3E%26%22J%C3%BCrg%27+x%40y.example
GET /member/member.php?ref=%3Cb%3E%26%22J%C3%BCrg%27+x%40y.example
GET /member/member.php?ref=bad%FFbyte
GET /login/login.php
GET /contactus/contactus.php
GET /howto/howto.php
GET /
GET /member/member.php
GET /login/login.php
GET /contactus/contactus.php
GET /howto/howto.php
GET /guide/first-steps.php
GET /style.css
GET /favicon.ico
GET /missing.php
GET /member/member.html
GET /member/
GET /../../../etc/passwd
GET /%2e%2e/%2e%2e/etc/passwd
GET /..%2fsample_site%2fCMakeLists.txt
GET /.hidden.html
GET /login/login.php
POST /login/login.php
POST /member/member.php"
e2e_wait_for_log_lines '^(GET|POST) ' 27 5
[[ $(cat "$SITE_LOG") == "$expected_log" ]] ||
    e2e_fail "the site log differs: $(diff <(echo "$expected_log") "$SITE_LOG")"

e2e_stop_site || e2e_fail "zentravo-site did not end cleanly on SIGTERM (status $?)"

# ---- a slow server: the request is logged on arrival, the answer waits,
# and SIGTERM still ends it at once
e2e_start_site --delay-ms 400
started=${EPOCHREALTIME//[!0-9]/}
answer=$(e2e_http GET "/?slow=1")
elapsed_ms=$(((${EPOCHREALTIME//[!0-9]/} - started) / 1000))
[[ $(head -n 1 <<<"$answer") == "HTTP/1.1 200 "* ]] || e2e_fail "slow GET: $(head -n 1 <<<"$answer")"
((elapsed_ms >= 400)) || e2e_fail "the answer came after ${elapsed_ms} ms, before the 400 ms delay"
[[ $(tail -n 1 "$SITE_LOG") == "GET /?slow=1" ]] || e2e_fail "the log was not appended to"
(($(wc -l <"$SITE_LOG") == 28)) || e2e_fail "the log lost lines across a restart"
e2e_stop_site || e2e_fail "zentravo-site did not end cleanly on SIGTERM"

e2e_start_site --delay-ms 600000
E2E_HTTP_TIMEOUT=60 e2e_http GET "/?held=1" >"$E2E_DIR/held.txt" 2>&1 &
e2e_track_pid $! held-request
e2e_wait_for_log_lines '^GET /\?held=1$' 1 10
kill -TERM "$SITE_PID"
e2e_poll 10 e2e__gone "$SITE_PID" || e2e_fail "zentravo-site holding an answer did not end on SIGTERM"
if wait "$SITE_PID"; then :; else e2e_fail "zentravo-site ended with status $? on SIGTERM"; fi

echo "site server and harness: all checks passed"
