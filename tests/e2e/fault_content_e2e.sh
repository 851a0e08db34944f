#!/usr/bin/env bash
# The program's start with faulty content, in the real program: each fault
# gives its message (or none), the rest of the content and the four site
# pages still load, the window closes normally, and nothing is written but
# the sound file in the start directory. Cases: no photograph, a photograph
# that is not a JPEG, no letter, no recording, a damaged bundle, and a start
# directory where the sound file cannot be created; files of the user that
# are no files (user-dirs.dirs as a FIFO or a device, links in the web
# profile) and engine switches from the environment. The boxes' exact texts
# are checked by the gui tests (fault_messages_test); here each box is
# found by its title and photographed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fault_lib.sh"

[[ -x $FAULT_PROGRAM ]] || e2e_fail "no demo program at $FAULT_PROGRAM"
e2e_setup
fault_start_demo_site
brand=$BUILD_DIR/zentravo-brand

# ---- the untouched demo: the baseline of what a start leaves in HOME
fault_start "$FAULT_PROGRAM" "$E2E_DIR/start-demo"
fault_expect_main_window_and_pages
fault_no_box_for 1
cmp -s "$FAULT_RECORDING" "$E2E_DIR/start-demo/mp3temp.mp3" || e2e_fail "the demo did not write the recording"
fault_close_main
fault_expect_files "$E2E_DIR/start-demo"
home_after_demo=$(cd "$HOME" && find . | sort)

# run_case NAME PROGRAM BOXES SOUND_FILE [REFERRAL_REGEX]: starts PROGRAM in a fresh start
# directory, answers BOXES message boxes (photographed as NAME-<n>.png),
# waits for the window and the pages, checks that no other box shows and
# that the sound file is there when SOUND_FILE is "yes", then closes the
# window.
run_case() {
    local name=$1 program=$2 boxes=$3 sound=$4 referral=${5-anna\.sample@zentravo\.test} i
    e2e_log "---- $name"
    fault_start "$program" "$E2E_DIR/start-$name"
    for ((i = 1; i <= boxes; i++)); do
        fault_answer_box "$name-$i" >/dev/null
    done
    fault_expect_main_window_and_pages "$referral"
    fault_no_box_for 1
    fault_alive || e2e_fail "$name: the program ended"
    if [[ $sound == yes ]]; then
        cmp -s "$FAULT_RECORDING" "$E2E_DIR/start-$name/mp3temp.mp3" ||
            e2e_fail "$name: mp3temp.mp3 does not hold the recording"
    else
        [[ ! -f $E2E_DIR/start-$name/mp3temp.mp3 ]] || e2e_fail "$name: a sound file was written"
    fi
    fault_close_main
}

# run_case_open NAME: starts the demo in a fresh start directory, waits for
# the window and the pages and leaves it running (MAIN, PROGRAM_PID).
run_case_open() {
    e2e_log "---- $1"
    fault_start "$FAULT_PROGRAM" "$E2E_DIR/start-$1"
    fault_expect_main_window_and_pages
    fault_no_box_for 1
}

# ---- no photograph: no message, everything else loads
copy=$(fault_copy no-photo)
fault_without_resource "$copy" MYJPEG
grep -q MYJPEG <<<"$("$brand" --list "$copy")" && e2e_fail "the copy still lists MYJPEG"
run_case no-photo "$copy" 0 yes
fault_expect_files "$E2E_DIR/start-no-photo"

# ---- a photograph that is not a JPEG: "JPEG error #53." and the rest loads
copy=$(fault_copy bad-photo)
fault_bundle_layout "$copy"
printf 'this is no picture' >"$E2E_DIR/not-a-jpeg"
fault_overwrite "$copy" "$BUNDLE_START" "$E2E_DIR/not-a-jpeg"   # the photograph's data comes first
fault_fix_checksum "$copy"
run_case bad-photo "$copy" 1 yes
fault_expect_files "$E2E_DIR/start-bad-photo"

# ---- no letter: "Resource MYTEXT not found."
copy=$(fault_copy no-letter)
fault_without_resource "$copy" MYTEXT
run_case no-letter "$copy" 1 yes
fault_expect_files "$E2E_DIR/start-no-letter"

# ---- no recording: "Resource MYMP3 not found." and no sound file
copy=$(fault_copy no-recording)
fault_without_resource "$copy" MYMP3
run_case no-recording "$copy" 1 no
fault_expect_files "$E2E_DIR/start-no-recording"

# ---- a damaged bundle: one byte of the recording changed, the checksum
# left as it was. Each of the four content steps names the damage; the
# pages load, the join page without a referral.
copy=$(fault_copy damaged)
fault_bundle_layout "$copy"
at=$((DIRECTORY_START - 100))
byte=$(od -An -t u1 -j "$at" -N 1 "$copy" | tr -d ' ')
printf "\\$(printf '%03o' $((byte ^ 0xff)))" | dd of="$copy" bs=1 seek="$at" conv=notrunc status=none
if "$brand" --list "$copy" >/dev/null 2>&1; then e2e_fail "zentravo-brand accepts the damaged copy"; fi
run_case damaged "$copy" 4 no ""
fault_expect_files "$E2E_DIR/start-damaged"

# ---- the sound file cannot be created (a folder of its name, so that the
# create fails for root too): one box, everything else loads
mkdir -p "$E2E_DIR/start-unwritable/mp3temp.mp3"
run_case unwritable "$FAULT_PROGRAM" 1 no
[[ -d $E2E_DIR/start-unwritable/mp3temp.mp3 && -z $(ls -A "$E2E_DIR/start-unwritable/mp3temp.mp3") ]] ||
    e2e_fail "the folder in the way was changed"
fault_expect_files "$E2E_DIR/start-unwritable" mp3temp.mp3

# ---- user-dirs.dirs a FIFO, then a link to a device: the start waits on
# neither (Qt reads that file for the engine's profile), and nothing is said
userdirs=$XDG_CONFIG_HOME/user-dirs.dirs
mkfifo "$userdirs"
run_case user-dirs-fifo "$FAULT_PROGRAM" 0 yes
rm "$userdirs"
ln -s /dev/zero "$userdirs"
run_case user-dirs-device "$FAULT_PROGRAM" 0 yes
rm "$userdirs"
rm -rf "$HOME/.qttest"   # the engine's first data folder under Qt's test mode (see UserDirsWithoutWaiting)

# ---- engine switches from the environment: no debugging port opens, the
# refused switches are named once, a harmless one passes unnamed
log_mark=$(wc -l <"$E2E_DIR/program.log")
QTWEBENGINE_CHROMIUM_FLAGS="--remote-debugging-port=0 --disable-gpu --disable-web-security" \
    QTWEBENGINE_REMOTE_DEBUGGING=0 run_case_open engine-switches
listening=$(ss -ltnpH 2>/dev/null | grep -E "pid=$PROGRAM_PID," || true)
[[ -z $listening ]] || e2e_fail "the program listens: $listening"
refusals=$(tail -n +$((log_mark + 1)) "$E2E_DIR/program.log" | grep -c '^QTWEBENGINE_CHROMIUM_FLAGS: ignored' || true)
((refusals == 1)) || e2e_fail "the refused switches were named $refusals times"
tail -n +$((log_mark + 1)) "$E2E_DIR/program.log" | grep -qx 'QTWEBENGINE_CHROMIUM_FLAGS: ignored, not known to be harmless: --remote-debugging-port=0 --disable-web-security' ||
    e2e_fail "the refused switches were not named: $(tail -n +$((log_mark + 1)) "$E2E_DIR/program.log" | grep QTWEBENGINE)"
fault_close_main

# ---- links in the web profile: set aside before the engine opens them,
# with one box; what they pointed at stays untouched, and the next start
# says nothing
profile=$XDG_DATA_HOME/Zentravo-demo/web-profile
printf 'scratch, not the engine%ss\n' "'" >"$E2E_DIR/scratch-file"
cp "$E2E_DIR/scratch-file" "$E2E_DIR/scratch-copy"
for name in Cookies History; do
    rm -f "$profile/$name"
    ln -s "$E2E_DIR/scratch-file" "$profile/$name"
done
run_case profile-links "$FAULT_PROGRAM" 1 yes
cmp -s "$E2E_DIR/scratch-file" "$E2E_DIR/scratch-copy" || e2e_fail "the engine wrote through a link in its profile"
for name in Cookies History; do
    [[ -L "$profile/$name.set-aside" && ! -L "$profile/$name" ]] || e2e_fail "$name was not set aside: $(ls -l "$profile")"
done
run_case profile-links-again "$FAULT_PROGRAM" 0 yes
rm "$profile/Cookies.set-aside" "$profile/History.set-aside"

# ---- HOME: no case left more than the plain start did
[[ $(cd "$HOME" && find . | sort) == "$home_after_demo" ]] ||
    e2e_fail "HOME changed: $(diff <(echo "$home_after_demo") <(cd "$HOME" && find . | sort))"
e2e_log "HOME after every case: $(tr '\n' ' ' <<<"$home_after_demo")"
echo "content faults: every case gave its message and the rest of the program worked"
