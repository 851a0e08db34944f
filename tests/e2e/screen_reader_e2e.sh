#!/usr/bin/env bash
# What a screen reader finds in the running program, read from outside over
# AT-SPI: every showing button, tab, text box, picture and link of the main
# window (its find bar open, with text, so that the text box's clear button
# shows) and of the three dialogs has a name a person understands. The
# dialogs are opened by pressing the toolbar's buttons over AT-SPI, as a
# screen reader's user does.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/atspi_lib.sh"

atspi_require
program=$BUILD_DIR/zentravo-demo
[[ -x $program ]] || e2e_fail "no demo program at '$program'"
e2e_setup
e2e_start_site --port "$(e2e_demo_port)"
mkdir -p "$E2E_DIR/start"
cd "$E2E_DIR/start"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_program "$program"
atspi_app Zentravo-demo

main='Welcome To Zentravo  The Easy Way To Make Money Online Now!!!'
atspi_wait_for_main "$main"
wid=$(e2e_wait_for_window '^Welcome To Zentravo' 30)

# The find bar, open over the HOME page with a word in its box.
e2e_key "$wid" ctrl+f
xdotool type --delay 20 the
# The text box's clear button shows once the box has text: named, or not.
clear_button_shows() {
    atspi controls "$main" | grep -P '^button\t(Clear the text to find\t|.*\tunnamed$)' >/dev/null
}
e2e_poll 20 clear_button_shows || e2e_log "no clear button in the find bar after 20 s"

# ---- each window: what it shows, all named; a few controls a person
# relies on must be among them, so that an empty walk cannot pass.
check_window() {
    local title=$1
    shift
    local controls
    controls=$(atspi controls "$title") || e2e_fail "cannot read the window '$title'"
    printf '%s\n' "$controls" >"$E2E_DIR/controls-${title//[^A-Za-z]/_}.txt"
    local unnamed
    unnamed=$(grep -P '\tunnamed$' <<<"$controls" || true)
    [[ -z $unnamed ]] || e2e_fail "in '$title', without a name a person understands:
$unnamed"
    local expected
    for expected in "$@"; do
        grep -qP "^\Q$expected\E\t" <<<"$controls" ||
            e2e_fail "'$title' shows no ${expected/$'\t'/ named } over AT-SPI; it shows:
$controls"
    done
    e2e_log "'$title': $(wc -l <<<"$controls") controls, all named"
}

check_window "$main" \
    $'button\tHow To Make Money' $'button\tDistributor' $'button\tAbout' $'button\tExit' \
    $'button\tFree! Paypal Sign Up' $'tab\tHOME' $'tab\tJOIN' $'tab\tMEMBER LOGIN' $'tab\tCONTACT US' \
    $'text box\tText to find' $'button\tClear the text to find' $'button\tClose the find bar'

open_dialog() {
    local button=$1 title=$2
    atspi press "$main" "$button" || e2e_fail "cannot press '$button'"
    atspi wait-window "$title" 30 || e2e_fail "'$button' showed no window titled '$title'"
}

open_dialog Distributor 'About Distributor/Upline'
check_window 'About Distributor/Upline' \
    $'button\tPlay recording' $'button\tPause recording' $'button\tStop recording' $'button\tClose' \
    $'picture\tDistributor\'s recording' $'text box\tDistributor\'s letter'

open_dialog About About
check_window About $'text box\tAbout this program'

open_dialog 'How To Make Money' 'How To Make Money?'
check_window 'How To Make Money?' $'button\tClose'
e2e_log "screen reader names: all checks passed"
