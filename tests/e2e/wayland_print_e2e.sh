#!/usr/bin/env bash
# The print dialog on Wayland: under a headless sway (a compositor that takes
# keys from a virtual keyboard, which wtype types on; weston has none), the
# program runs as a Wayland client; Ctrl+P shows the print dialog, Escape
# closes it without printing, Enter prints (Qt's own "Print to File (PDF)"
# here), and the window answers afterwards. The dialogs are seen over AT-SPI.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/atspi_lib.sh"

e2e_require_commands sway wtype setpriv
atspi_require
e2e_require_qt_wayland
program=$BUILD_DIR/zentravo-demo
[[ -x $program ]] || e2e_fail "no demo program at '$program'"

e2e_setup
e2e_start_site --port "$(e2e_demo_port)"

# ---- sway, headless, drawn by the CPU. It refuses to run as root, so it
# runs as nobody in a runtime folder of its own; root reaches its socket.
sway_runtime=$E2E_DIR/sway-runtime
mkdir -p "$sway_runtime"
chown nobody "$sway_runtime"
chmod 700 "$sway_runtime"
chmod 755 "$E2E_DIR"
printf 'output * resolution 1280x1024\n' >"$E2E_DIR/sway.config"
chmod 644 "$E2E_DIR/sway.config"
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$sway_runtime" XDG_RUNTIME_DIR="$sway_runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups sway -c "$E2E_DIR/sway.config" \
    >"$E2E_DIR/sway.log" 2>&1 &
e2e_track_pid $! sway
sway_socket() { ls "$sway_runtime" 2>/dev/null | grep -m 1 -x 'wayland-[0-9]*'; }
e2e_poll 30 sway_socket >/dev/null || e2e_fail "sway did not start: $(tail -n 5 "$E2E_DIR/sway.log")"
export WAYLAND_DISPLAY=$sway_runtime/$(sway_socket) QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DISPLAY

mkdir -p "$E2E_DIR/start"
cd "$E2E_DIR/start"
e2e_start_program "$program"
atspi_app Zentravo-demo
main='Welcome To Zentravo  The Easy Way To Make Money Online Now!!!'
atspi_wait_for_main "$main" 90
grep -q 'libQt6WaylandClient' "/proc/$PROGRAM_PID/maps" ||
    e2e_fail "the program does not draw through Qt's Wayland plugin"
e2e_wait_for_log_lines '^GET /$' 1 60

# keys ARGS...: types on sway's virtual keyboard (wtype's arguments). The
# compositor hands the client the new keyboard's keymap first: wtype waits a
# moment before the keys, and before it lets the keyboard go, or the client
# drops keys that come with their keymap.
keys() { wtype -s 300 "$@" -s 300; }
showing() { atspi windows 2>/dev/null | grep -qxF -- "$1"; }
gone() { ! showing "$1"; }
# Ctrl+P until the dialog shows: the keys may come before the page is focused.
open_print_dialog() {
    keys -M ctrl -k p -m ctrl
    e2e_poll 5 showing Print
}

# ---- Escape closes the dialog and prints nothing
rm -f "$HOME/print.pdf"
e2e_poll 60 open_print_dialog || e2e_fail "Ctrl+P showed no print dialog: $(atspi windows 2>&1)"
keys -k Escape
e2e_poll 20 gone Print || e2e_fail "Escape did not close the print dialog"
[[ ! -e $HOME/print.pdf ]] || e2e_fail "Escape in the print dialog printed"

# ---- Enter prints
e2e_poll 60 open_print_dialog || e2e_fail "Ctrl+P showed no print dialog a second time"
keys -k Return
print_done() { [[ -s $HOME/print.pdf ]] && gone Print; }
e2e_poll 60 print_done || e2e_fail "Enter in the print dialog did not print: $(ls -la "$HOME"; atspi windows 2>&1)"
head -c 5 "$HOME/print.pdf" | grep -q '^%PDF-' || e2e_fail "the printed file is no PDF"

# ---- the window answers: a toolbar button still shows its dialog
atspi press "$main" About || e2e_fail "cannot press About after printing"
atspi wait-window About 30 || e2e_fail "the window did not answer after printing"
e2e_log "Wayland print dialog end to end: all checks passed"
