# shellcheck shell=bash
# Helpers for the fault end-to-end tests: copies of the demo program with a
# changed resource bundle, the program's message boxes, and the files it
# leaves. Source after lib.sh:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#   source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"
#
# Copies are named zentravo-demo.<case>: the application title is the part
# of the file name before the first ".", so their message boxes are titled
# "Zentravo-demo" like the demo's.

FAULT_PROGRAM=$BUILD_DIR/zentravo-demo
FAULT_BOX_TITLE='^Zentravo-demo$'
FAULT_MAIN_TITLE='^Welcome To Zentravo  The Easy Way To Make Money Online Now!!!$'
FAULT_RECORDING=$SOURCE_DIR/resources/distributor/recording.mp3

# Starts the sample site on the demo's port; refuses to run beside another
# server there (another end-to-end run on this machine).
fault_start_demo_site() {
    local port
    port=$(e2e_demo_port)
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        e2e_fail "another server already listens on the demo's port $port (another end-to-end run?)"
    fi
    e2e_start_site --port "$port" "$@"
}

# ---------------------------------------------------------------- the bundle

# fault__u64 FILE OFFSET: the little-endian 64-bit number at OFFSET.
fault__u64() {
    od -An -t u8 --endian=little -j "$2" -N 8 "$1" | tr -d ' '
}

# Sets BUNDLE_START (file offset of the bundle), DIRECTORY_START (file offset
# of its directory) and TRAILER_START for FILE (see ResourceBundle.h).
fault_bundle_layout() {
    local file=$1 size
    size=$(stat -c %s "$file")
    TRAILER_START=$((size - 48))
    [[ $(dd if="$file" bs=1 skip="$TRAILER_START" count=8 status=none) == ZTRVBNDL ]] ||
        e2e_fail "$file does not end in a resource bundle"
    # A branded program's bundle ends the file: the directory lies right
    # before the trailer, at its offset from the bundle's start.
    local directory_offset directory_size
    directory_offset=$(fault__u64 "$file" $((TRAILER_START + 24)))
    directory_size=$(fault__u64 "$file" $((TRAILER_START + 32)))
    DIRECTORY_START=$((TRAILER_START - directory_size))
    BUNDLE_START=$((DIRECTORY_START - directory_offset))
}

# fault_fix_checksum FILE: writes the CRC-32 of the bundle's bytes into the
# trailer, so that a deliberate change reads as a good bundle. gzip's
# trailer carries the CRC-32 of its input, little-endian, as the trailer does.
fault_fix_checksum() {
    local file=$1
    fault_bundle_layout "$file"
    tail -c +$((BUNDLE_START + 1)) "$file" | head -c $((TRAILER_START - BUNDLE_START)) | gzip -c |
        tail -c 8 | head -c 4 | dd of="$file" bs=1 seek=$((TRAILER_START + 40)) conv=notrunc status=none
}

# fault_copy CASE: a copy of the demo program for one case; prints its path.
fault_copy() {
    local copy=$E2E_DIR/bin-$1/zentravo-demo.$1
    mkdir -p "$(dirname "$copy")"
    cp "$FAULT_PROGRAM" "$copy"
    echo "$copy"
}

# fault_without_resource FILE NAME: renames the resource NAME in the
# directory (its first two letters become "XX"), so the program finds no
# resource of that name; the checksum is made to match again.
fault_without_resource() {
    local file=$1 name=$2 at
    fault_bundle_layout "$file"
    at=$(tail -c +$((DIRECTORY_START + 1)) "$file" | head -c $((TRAILER_START - DIRECTORY_START)) |
        grep -obaF "$name" | head -n 1 | cut -d: -f1)
    [[ -n $at ]] || e2e_fail "no resource $name in $file"
    printf 'XX' | dd of="$file" bs=1 seek=$((DIRECTORY_START + at)) conv=notrunc status=none
    fault_fix_checksum "$file"
}

# fault_overwrite FILE OFFSET SOURCE: writes SOURCE's bytes over FILE at OFFSET.
fault_overwrite() {
    dd if="$3" of="$1" bs=64k seek="$2" oflag=seek_bytes conv=notrunc status=none
}

# ---------------------------------------------------------------- the program

# fault_start PROGRAM START_DIR: starts PROGRAM in START_DIR (made if
# missing); exports PROGRAM_PID. Each start gets a web cache of its own, so
# that every start asks the site for its pages again.
fault_start() {
    mkdir -p "$2"
    cd "$2"
    FAULT_LOG_MARK=$(wc -l <"${SITE_LOG:-/dev/null}")
    XDG_CACHE_HOME=$E2E_DIR/cache/$(basename "$2") e2e_start_program "$1"
    cd "$E2E_DIR"
}

# True while the program runs.
fault_alive() {
    ! e2e__gone "$PROGRAM_PID"
}

fault_box_ids() {
    xdotool search --onlyvisible --name "$FAULT_BOX_TITLE" 2>/dev/null || true
}

# fault_answer_box NAME [TIMEOUT_S]: waits for one of the program's message
# boxes, keeps a screenshot NAME.png, answers it with Enter and waits until
# it is gone. Prints the screenshot's path.
fault_answer_box() {
    local name=$1 timeout=${2:-60} box shot
    box=$(e2e_wait_for_window "$FAULT_BOX_TITLE" "$timeout")
    shot=$(e2e_screenshot "$name")
    # A key pressed before the box holds the keyboard's focus goes to no
    # one: Enter is pressed once the box has the focus, and again while it
    # is still there (Enter on a box that is gone reaches nothing of its).
    local attempt
    for attempt in 1 2 3; do
        fault__box_gone "$box" && break
        e2e_poll 10 fault__has_focus "$box" || true
        fault__box_gone "$box" && break
        e2e_key "$box" Return
        e2e_poll 10 fault__box_gone "$box" && break
    done
    fault__box_gone "$box" || e2e_fail "the message box of $name did not close on Enter"
    e2e_log "answered the box of $name (screenshot $shot)"
    echo "$shot"
}

fault__box_gone() {
    ! fault_box_ids | grep -qx "$1"
}

fault__has_focus() {
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]
}

# fault_no_box_for SECONDS: fails when a message box shows within SECONDS.
fault_no_box_for() {
    if e2e_poll "$1" bash -c "xdotool search --onlyvisible --name '$FAULT_BOX_TITLE' >/dev/null 2>&1"; then
        e2e_screenshot unexpected-box >/dev/null || true
        e2e_fail "an unexpected message box is shown"
    fi
}

# fault_expect_main_window_and_pages [REFERRAL_REGEX]: waits for the main
# window (sets MAIN) and the four page requests made since the last
# fault_start; the join page carries the sample distributor's address
# unless told otherwise.
fault_expect_main_window_and_pages() {
    local referral=${1-anna\.sample@zentravo\.test}
    MAIN=$(e2e_wait_for_window "$FAULT_MAIN_TITLE" 90)
    local page
    for page in '/' "/member/member\.php\?ref=$referral" '/login/login\.php' \
        '/contactus/contactus\.php'; do
        e2e_poll 90 fault__requested_since_start "^GET ${page}\$" ||
            e2e_fail "no request matching '^GET ${page}\$' since the start; the site log reads:
$(tail -n +$((FAULT_LOG_MARK + 1)) "$SITE_LOG")"
    done
}

fault__requested_since_start() {
    tail -n +$((FAULT_LOG_MARK + 1)) "$SITE_LOG" | grep -qE -- "$1"
}

# Closes the main window as the window manager does; the program must end
# with status 0.
fault_close_main() {
    wmctrl -i -c "$MAIN"
    fault_expect_exit_zero
}

# Waits for the program to end; its exit status must be 0 (a crash gives
# 128 and the signal's number).
fault_expect_exit_zero() {
    e2e_poll 30 e2e__gone "$PROGRAM_PID" || e2e_fail "the program did not end"
    local status=0
    wait "$PROGRAM_PID" || status=$?
    [[ $status == 0 ]] || e2e_fail "the program ended with status $status: $(tail -n 5 "$E2E_DIR/program.log")"
}

# fault_expect_files DIR NAME...: DIR holds exactly the named entries.
fault_expect_files() {
    local dir=$1
    shift
    local actual expected
    actual=$(cd "$dir" && find . -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
    expected=$(printf '%s\n' "$@" | sed '/^$/d' | sort)
    [[ $actual == "$expected" ]] || e2e_fail "$dir holds [$(tr '\n' ' ' <<<"$actual")], expected [$(tr '\n' ' ' <<<"$expected")]"
}

# click WINDOW X Y: a left click at client coordinates of the window.
fault_click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}
