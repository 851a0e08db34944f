#!/usr/bin/env bash
# A distributor's own package: the project's package made by cpack, branded
# with zentravo-brand --deb and this test's four files. The copy unpacks with
# dpkg-deb, its executable gives the four files back byte for byte, its
# version carries the address's local part and a time stamp, its dependencies are the
# original's, its md5sums match its files, and dpkg installs it into a
# scratch root with its own database; lintian, where installed, reports no
# error on it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_commands cpack dpkg dpkg-deb convert cmp md5sum
brand=$BUILD_DIR/zentravo-brand
[[ -x $brand && -f $BUILD_DIR/CPackConfig.cmake ]] || e2e_fail "build zentravo-brand and configure CPack in $BUILD_DIR first"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zentravo-e2e-package-brand.XXXXXX")
trap 'rm -rf "$E2E_DIR"' EXIT

deb=$(e2e_build_package)

content=$E2E_DIR/content
mkdir -p "$content"
convert -size 40x30 gradient:'#20a060-#e0e0f0' -strip -quality 80 "$content/photo.jpg"
printf 'A letter of the package test.\n' >"$content/letter.txt"
printf 'anna.sample@branded.test\n' >"$content/email.txt"
cp "$SOURCE_DIR/tests/data/audio/short.mp3" "$content/recording.mp3"

out=$E2E_DIR/zentravo-anna.deb
"$brand" --deb "$deb" --photo "$content/photo.jpg" --letter "$content/letter.txt" --email "$content/email.txt" \
    --recording "$content/recording.mp3" -o "$out" || e2e_fail "zentravo-brand --deb failed"

# ---- control data: the suffixed version (the address's local part and the
# time the copy was made), the same name and dependencies
version=$(dpkg-deb -f "$deb" Version)
copy_version=$(dpkg-deb -f "$out" Version)
[[ $copy_version =~ ^${version//./\\.}\+anna\.sample\.[0-9]{8}T[0-9]{6}\.[0-9]{6}$ ]] ||
    e2e_fail "the copy's version is $copy_version, not $version+anna.sample and a time stamp"
for field in Package Depends Architecture Maintainer; do
    [[ $(dpkg-deb -f "$out" "$field") == "$(dpkg-deb -f "$deb" "$field")" ]] || e2e_fail "$field differs"
done
grep -qF "Version: $copy_version" <<<"$(dpkg-deb -I "$out")" || e2e_fail "dpkg-deb -I does not show the version"
[[ $(ar t "$out" | grep '^data\.tar') == "$(ar t "$deb" | grep '^data\.tar')" ]] ||
    e2e_fail "the copy's compression differs: $(ar t "$out" | tr '\n' ' ')"

# ---- the files: the four contents replaced, every other file as it was
dpkg-deb -x "$out" "$E2E_DIR/copy"
dpkg-deb -x "$deb" "$E2E_DIR/original"
grep -qF 'e-mail anna.sample@branded.test' <<<"$("$brand" --list "$E2E_DIR/copy/usr/bin/zentravo")" ||
    e2e_fail "--list of the unpacked executable does not show the test's address"
"$brand" --extract "$E2E_DIR/extracted" "$E2E_DIR/copy/usr/bin/zentravo" || e2e_fail "--extract failed"
for file in photo.jpg letter.txt email.txt recording.mp3; do
    cmp "$content/$file" "$E2E_DIR/extracted/$file" || e2e_fail "extracted $file differs from the one branded in"
done
# The metainfo differs by the copy's release alone, which a software centre
# shows as an update.
metainfo=usr/share/metainfo/org.zentravo.zentravo.metainfo.xml
differing=$(diff -rq "$E2E_DIR/original" "$E2E_DIR/copy" || true)
[[ $differing == "Files $E2E_DIR/original/usr/bin/zentravo and $E2E_DIR/copy/usr/bin/zentravo differ
Files $E2E_DIR/original/$metainfo and $E2E_DIR/copy/$metainfo differ" ]] ||
    e2e_fail "more than the executable and the metainfo differ: $(printf "%q" "$differing")"
added=$(diff "$E2E_DIR/original/$metainfo" "$E2E_DIR/copy/$metainfo" | sed -n 's/^> //p' || true)
grep -qF "<release version=\"$(dpkg-deb -f "$out" Version)\" date=" <<<"$added" &&
    [[ $(diff "$E2E_DIR/original/$metainfo" "$E2E_DIR/copy/$metainfo" | grep -c '^<') == 0 ]] ||
    e2e_fail "the metainfo does not just gain the copy's release: $added"
dpkg-deb -e "$out" "$E2E_DIR/control"
(cd "$E2E_DIR/copy" && md5sum -c --quiet --strict "$E2E_DIR/control/md5sums") || e2e_fail "md5sums do not match"

# ---- dpkg installs it into a scratch root with its own database (without
# the dependencies, which that root lacks)
admin=$E2E_DIR/admin
mkdir -p "$admin/updates" "$admin/info" "$E2E_DIR/root"
touch "$admin/status" "$admin/available"
dpkg --root="$E2E_DIR/root" --admindir="$admin" --force-depends --force-not-root --force-script-chrootless \
    --log=/dev/null -i "$out" >"$E2E_DIR/dpkg.log" 2>&1 || e2e_fail "dpkg -i failed: $(tail -n 20 "$E2E_DIR/dpkg.log")"
[[ $(dpkg --admindir="$admin" -s zentravo | sed -n 's/^Version: //p') == "$copy_version" ]] ||
    e2e_fail "dpkg did not record the copy's version"
cmp -s "$E2E_DIR/root/usr/bin/zentravo" "$E2E_DIR/copy/usr/bin/zentravo" || e2e_fail "dpkg installed another executable"

if command -v lintian >/dev/null 2>&1; then
    lintian --no-tag-display-limit "$out" >"$E2E_DIR/lintian.log" 2>&1 || true
    ! grep -E '^E: ' "$E2E_DIR/lintian.log" || e2e_fail "lintian reports errors: $(cat "$E2E_DIR/lintian.log")"
fi
e2e_log "branded package: all checks passed"
