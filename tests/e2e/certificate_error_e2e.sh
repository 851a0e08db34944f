#!/usr/bin/env bash
# Certificate errors are refused. zentravo-demo-tls has its site on https at
# the demo's port; there openssl s_server answers with a certificate made for
# this run, right for 127.0.0.1 but signed by no authority. The views' engine
# reaches the server (its ClientHellos arrive) but never finishes a
# handshake, so no HTTP request is ever sent and no view shows the server's
# page; the program runs on and closes normally.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

program=$BUILD_DIR/zentravo-demo-tls
[[ -x $program ]] || e2e_fail "no program at '$program'"
e2e_require_commands openssl
main_title='^Welcome To Zentravo  The Easy Way To Make Money Online Now!!!$'
box_title='^Zentravo-demo-tls$'

e2e_setup
port=$(e2e_demo_port)
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    e2e_fail "another server already listens on the demo's port $port (another end-to-end run?)"
fi

# ---- the server: a self-signed certificate for 127.0.0.1, every TLS
# message it sends and receives logged (-msg)
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$E2E_DIR/key.pem" -out "$E2E_DIR/cert.pem" >"$E2E_DIR/openssl-req.log" 2>&1 ||
    e2e_fail "cannot make a certificate: $(tail -n 3 "$E2E_DIR/openssl-req.log")"
tls_log=$E2E_DIR/s_server.log
openssl s_server -accept "127.0.0.1:$port" -cert "$E2E_DIR/cert.pem" -key "$E2E_DIR/key.pem" -www -msg \
    </dev/null >"$tls_log" 2>"$E2E_DIR/s_server.err" &
e2e_track_pid $! s_server
e2e_poll 15 grep -q '^ACCEPT' "$tls_log" || e2e_fail "s_server did not start: $(tail -n 3 "$E2E_DIR/s_server.err")"

# Received handshake messages ("<<<"): a ClientHello opens every attempt; the
# client's Finished comes only once it has accepted the certificate, and
# only after that can it send a request.
client_hellos() { grep -c '^<<< .*Handshake.*ClientHello' "$tls_log" || true; }
client_finished() { grep -c '^<<< .*Handshake.*Finished' "$tls_log" || true; }

mkdir -p "$E2E_DIR/start"
cd "$E2E_DIR/start"
e2e_start_program "$program"
cd "$E2E_DIR"

box=$(e2e_wait_for_main_or_box "$main_title" "$box_title")
if [[ -n $box ]]; then
    e2e_key "$box" Return
fi
main=$(e2e_wait_for_window "$main_title" 60)

# The engine tried the server for the views' pages.
e2e_poll 60 bash -c "(( \$(grep -c '^<<< .*Handshake.*ClientHello' '$tls_log' || true) >= 5 ))" ||
    e2e_fail "the server saw $(client_hellos) handshakes, not the views' five"
# An accepted certificate would have the engine finish a handshake at once.
if e2e_poll 5 bash -c "grep -q '^<<< .*Handshake.*Finished' '$tls_log'"; then
    e2e_screenshot accepted >/dev/null || true
    e2e_fail "the engine accepted the certificate and finished $(client_finished) handshakes"
fi
shot=$(e2e_screenshot main-window)
grep -q '^<<< .*Alert.*fatal' "$tls_log" || e2e_fail "the engine sent no fatal alert: $(grep '^<<<' "$tls_log" | head -n 20)"
(($(wmctrl -lp | awk -v pid="$PROGRAM_PID" '$3 == pid' | wc -l) == 1)) ||
    e2e_fail "windows besides the main window: $(wmctrl -lp)"

wmctrl -i -c "$main"
e2e_poll 30 e2e__gone "$PROGRAM_PID" || e2e_fail "the program did not end when its window was closed"
status=0
wait "$PROGRAM_PID" || status=$?
[[ $status == 0 ]] || e2e_fail "exit status $status"
(($(client_finished) == 0)) || e2e_fail "a handshake was finished while the program closed"

e2e_log "certificate errors refused: $(client_hellos) handshakes, none finished (screenshot $shot)"
