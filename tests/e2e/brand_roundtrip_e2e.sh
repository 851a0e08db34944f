#!/usr/bin/env bash
# Brands the demo program with this test's own photograph, letter, address
# and recording, strips the copy as a packager's tools would, then runs the
# stripped copy under Xvfb against the sample site: it writes the test's
# recording as mp3temp.mp3, asks the site's join page with the test's
# address as the referral, and --list / --extract of it give back the four
# files byte for byte.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_commands convert cmp strip
brand=$BUILD_DIR/zentravo-brand
demo=$BUILD_DIR/zentravo-demo
[[ -x $brand && -x $demo ]] || e2e_fail "build zentravo-brand and zentravo-demo first (BUILD_DIR=$BUILD_DIR)"
port=$(e2e_demo_port)
[[ $port =~ ^[0-9]+$ ]] || e2e_fail "no ZENTRAVO_DEMO_SITE_PORT in $BUILD_DIR/CMakeCache.txt"

e2e_setup

# ---- the test's own four files
content=$E2E_DIR/content
mkdir -p "$content"
convert -size 60x80 gradient:'#3060c0-#f0d020' -strip -interlace none -quality 85 "$content/photo.jpg"
printf 'Hello from the branded copy.\r\nThis letter belongs to the end-to-end test.\r\n' >"$content/letter.txt"
printf 'zed.test@branded.test\n' >"$content/email.txt"
cp "$SOURCE_DIR/tests/data/audio/short.mp3" "$content/recording.mp3"

copy=$E2E_DIR/zentravo-zed
"$brand" --photo "$content/photo.jpg" --letter "$content/letter.txt" --email "$content/email.txt" \
    --recording "$content/recording.mp3" -o "$copy" "$demo" || e2e_fail "zentravo-brand failed"
[[ $(stat -c %a "$copy") == "$(stat -c %a "$demo")" ]] || e2e_fail "the copy's permissions differ from the demo's"

# The bundle lies in a section that `strip` keeps; the stripped copy is the
# one that runs and is read back below.
stripped=$E2E_DIR/zentravo-zed-stripped
strip -o "$stripped" "$copy" || e2e_fail "strip failed"
(($(stat -c %s "$stripped") < $(stat -c %s "$copy"))) || e2e_fail "strip removed nothing"
copy=$stripped

# ---- the copy runs and uses the new content
# The demo's site port is fixed: when another run of the end-to-end tests on
# this machine holds it, wait for it to end, and skip rather than talk to
# that run's site.
port_free() {
    ! ss -Htln "sport = :$port" 2>/dev/null | grep -q .
}
if command -v ss >/dev/null 2>&1 && ! e2e_poll 120 port_free; then
    e2e_skip "port $port is held by another program (another test run?)"
fi
e2e_start_site --port "$port"
start=$E2E_DIR/start
mkdir -p "$start"
cd "$start"
e2e_start_program "$copy"
e2e_wait_for_window '^Welcome To Zentravo' 90 >/dev/null
e2e_wait_for_log_lines '^GET /member/member\.php\?ref=zed\.test@branded\.test$' 1 60
e2e_poll 30 cmp -s "$start/mp3temp.mp3" "$content/recording.mp3" ||
    e2e_fail "mp3temp.mp3 is not the test's recording ($(stat -c %s "$start/mp3temp.mp3" 2>&1))"
kill -0 "$PROGRAM_PID" 2>/dev/null || e2e_fail "the branded program ended: $(tail -n 5 "$E2E_DIR/program.log")"

# ---- --list and --extract give the four files back
listing=$("$brand" --list "$copy") || e2e_fail "--list failed"
for expected in "JPEG 60 x 80 baseline" "text, 2 lines, CR LF" "e-mail zed.test@branded.test" "MPEG-1 Layer III"; do
    grep -qF -- "$expected" <<<"$listing" || e2e_fail "--list does not show '$expected':
$listing"
done
"$brand" --extract "$E2E_DIR/extracted" "$copy" || e2e_fail "--extract failed"
for file in photo.jpg letter.txt email.txt recording.mp3; do
    cmp "$content/$file" "$E2E_DIR/extracted/$file" || e2e_fail "extracted $file differs from the one branded in"
done

echo "branded copy: all checks passed"
