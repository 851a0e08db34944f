#!/usr/bin/env bash
# A member's machine over three months: apt installs January's copy of the
# program (branded from the program's package) with the tool's package, then
# February's, branded from January's package, then March's, branded from the
# program's package again. Each is an upgrade of the one before: apt
# unpacks it over the old one, the installed program carries that month's
# letter, and the tool's package stays installed beside the distributor's
# copy. January's copy after March's is a downgrade, which apt refuses.
#
# apt and dpkg work on a scratch root with their own database and a private
# configuration (no sources, none of the machine's apt.conf.d and its
# hooks, their own locks), so that the test runs beside others and changes
# nothing of the machine. The machine's installed packages stand in for the
# program's dependencies: their entries are copied into the scratch
# database, with no files.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_commands cpack apt-get dpkg dpkg-deb dpkg-query convert cmp
brand=$BUILD_DIR/zentravo-brand
[[ -x $brand && -f $BUILD_DIR/CPackConfig.cmake ]] || e2e_fail "build zentravo-brand and configure CPack in $BUILD_DIR first"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zentravo-e2e-package-upgrade.XXXXXX")
remove_unless_failed() {
    local status=$?
    if [[ $status == 0 ]]; then rm -rf "$E2E_DIR"; else echo "kept $E2E_DIR" >&2; fi
    return "$status"
}
trap remove_unless_failed EXIT

deb=$(e2e_build_package)
tool_deb=$(e2e_tool_package)

# ---- the distributor's copies: the same photograph, address and greeting,
# each month's letter
content=$E2E_DIR/content
mkdir -p "$content"
convert -size 40x30 gradient:'#2060a0-#f0e0d0' -strip -quality 80 "$content/photo.jpg"
printf 'maria@upgrade.test\n' >"$content/email.txt"
cp "$SOURCE_DIR/tests/data/audio/short.mp3" "$content/recording.mp3"
# make_copy MONTH FROM: the month's copy of the package FROM.
make_copy() {
    local month=$1 from=$2
    printf "%s's letter.\n" "$month" >"$content/$month.txt"
    "$brand" --deb "$from" --photo "$content/photo.jpg" --letter "$content/$month.txt" --email "$content/email.txt" \
        --recording "$content/recording.mp3" -o "$E2E_DIR/zentravo-$month.deb" ||
        e2e_fail "zentravo-brand could not make $month's copy"
}
make_copy january "$deb"
make_copy february "$E2E_DIR/zentravo-january.deb"
make_copy march "$deb"

# ---- the scratch root and its database
root=$E2E_DIR/root
admin=$(e2e_scratch_dpkg_root "$root")
apt_dir=$E2E_DIR/apt
mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/log" "$apt_dir/empty"
cat >"$apt_dir/apt.conf" <<EOF
Dir::State "$apt_dir/state/";
Dir::State::status "$admin/status";
Dir::Cache "$apt_dir/cache/";
Dir::Log "$apt_dir/log/";
Dir::Etc::Main "/dev/null";
Dir::Etc::Parts "$apt_dir/empty/";
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt_dir/empty/";
Dir::Etc::Preferences "/dev/null";
Dir::Etc::PreferencesParts "$apt_dir/empty/";
APT::Sandbox::User "root";
Acquire::Languages "none";
DPkg::Options { "--root=$root"; "--admindir=$admin"; "--log=/dev/null"; };
EOF
# member_apt ARGUMENTS...: apt-get on the scratch root, its output in apt.log.
member_apt() {
    APT_CONFIG=$apt_dir/apt.conf DEBIAN_FRONTEND=noninteractive \
        apt-get -q -y --no-install-recommends "$@" >"$E2E_DIR/apt.log" 2>&1
}
installed_version() { dpkg-query --admindir="$admin" -W -f '${Version}' "$1" 2>/dev/null; }
# installed_letter: the letter of the installed program.
installed_letter() {
    rm -rf "$E2E_DIR/extracted"
    "$brand" --extract "$E2E_DIR/extracted" "$root/usr/bin/zentravo" >/dev/null || e2e_fail "--extract of the installed program failed"
    cat "$E2E_DIR/extracted/letter.txt"
}
# expect_installed MONTH: that month's copy is the installed program.
expect_installed() {
    local month=$1 version
    version=$(dpkg-deb -f "$E2E_DIR/zentravo-$month.deb" Version)
    [[ $(installed_version zentravo) == "$version" ]] ||
        e2e_fail "zentravo $(installed_version zentravo) is installed, not $month's $version: $(cat "$E2E_DIR/apt.log")"
    cmp -s "$content/$month.txt" <(installed_letter) ||
        e2e_fail "the installed program's letter is not $month's: $(installed_letter)"
    [[ $(installed_version zentravo-copy) == "$(dpkg-deb -f "$tool_deb" Version)" ]] ||
        e2e_fail "the tool's package is no longer installed beside $month's copy: $(cat "$E2E_DIR/apt.log")"
}

# ---- January, with the tool's package, which takes the distributor's copy
member_apt install "$E2E_DIR/zentravo-january.deb" "$tool_deb" || e2e_fail "apt could not install January's copy: $(cat "$E2E_DIR/apt.log")"
expect_installed january

# ---- February's copy, made from January's package, and March's, made from
# the program's package: each unpacked over the one before
previous=january
for month in february march; do
    member_apt install "$E2E_DIR/zentravo-$month.deb" || e2e_fail "apt could not install $month's copy: $(cat "$E2E_DIR/apt.log")"
    grep -qE "^Unpacking zentravo \(.*\) over \($(dpkg-deb -f "$E2E_DIR/zentravo-$previous.deb" Version | sed 's/[.+]/\\&/g')\)" \
        "$E2E_DIR/apt.log" || e2e_fail "$month's copy was not unpacked over $previous's: $(cat "$E2E_DIR/apt.log")"
    expect_installed "$month"
    previous=$month
done

# ---- January's copy again is older: apt does not downgrade
! member_apt install "$E2E_DIR/zentravo-january.deb" || e2e_fail "apt took January's copy over March's: $(cat "$E2E_DIR/apt.log")"
expect_installed march
e2e_log "package upgrade: all checks passed"
