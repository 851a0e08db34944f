# shellcheck shell=bash
# Helpers for tests that read and drive the program over AT-SPI, as a screen
# reader does (atspi.py), on any display. Source after lib.sh.
#
#   atspi_require                     skips the test without pyatspi or the bus launcher
#   export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 before starting the program
#   atspi_app NAME                    the application's name on the bus (its title)
#   atspi_wait_for_main TITLE [S]     answers the no-connection box if it comes first
#   atspi press WINDOW BUTTON         ...any command of atspi.py

ATSPI_SCRIPT=$E2E_LIB_DIR/atspi.py

atspi_require() {
    e2e_require_commands /usr/bin/python3
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_skip "python3-pyatspi is not installed"
    [[ -x /usr/libexec/at-spi-bus-launcher ]] || e2e_skip "at-spi2-core is not installed"
}

atspi_app() {
    ATSPI_APP=$1
}

atspi() {
    /usr/bin/python3 "$ATSPI_SCRIPT" "$ATSPI_APP" "$@"
}

# Waits until the window titled MAIN shows. Without a default route the
# program first tells the user to connect, in a box titled after the program:
# that box is answered with its OK button.
atspi_wait_for_main() {
    local main=$1 timeout=${2:-60}
    e2e_poll "$timeout" atspi__main_or_box "$main" ||
        e2e_fail "neither the main window nor a message box showed over AT-SPI: $(atspi windows 2>&1)"
    if ! atspi__has_window "$main"; then
        e2e_log "answering the connection message"
        atspi press "$ATSPI_APP" OK || e2e_fail "cannot press OK in the connection message"
        atspi wait-window "$main" "$timeout" || e2e_fail "no main window after the connection message"
    fi
}

atspi__windows() {
    atspi windows 2>/dev/null
}

atspi__has_window() {
    atspi__windows | grep -qxF -- "$1"
}

atspi__main_or_box() {
    local windows
    windows=$(atspi__windows) || return 1
    grep -qxF -- "$1" <<<"$windows" || grep -qxF -- "$ATSPI_APP" <<<"$windows"
}
