#!/usr/bin/env bash
# A distributor's update folder served on loopback, as a member's apt sees
# it: the first copy's own source and pins (taken out of the package) point
# a private apt configuration at the folder, which trusts no key but the one
# the source carries. Next month's copy, published to the same folder,
# becomes apt's candidate; a package of another name in the folder never
# does. A folder whose Packages differs by one byte from what Release
# signed, or that another key signed, is refused. The signing key stays in
# the tool's data folder, private; neither the package nor the folder holds
# a secret key. On a member's scratch machine, apt upgrade with the source
# and pins the first copy installed brings the newest copy.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_commands cpack apt-get apt-cache apt-ftparchive dpkg dpkg-deb dpkg-query gpg gpgconf python3 convert tar cmp
brand=$BUILD_DIR/zentravo-brand
[[ -x $brand && -f $BUILD_DIR/CPackConfig.cmake ]] || e2e_fail "build zentravo-brand and configure CPack in $BUILD_DIR first"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zentravo-e2e-package-updates.XXXXXX")
server_pid=
finish() {
    local status=$?
    [[ -n $server_pid ]] && e2e_stop_pid "$server_pid" || true
    # The agents of the test's own gpg homes.
    for home in "$E2E_DIR"/data*/zentravo-brand/gnupg "$E2E_DIR/check-gnupg"; do
        [[ -d $home ]] && gpgconf --homedir "$home" --kill all 2>/dev/null || true
    done
    if [[ $status == 0 ]]; then rm -rf "$E2E_DIR"; else echo "kept $E2E_DIR" >&2; fi
    return "$status"
}
trap finish EXIT
# The tool's key goes into the test's own data folder; no gpg here sees the
# machine's ~/.gnupg.
export HOME=$E2E_DIR/home XDG_DATA_HOME=$E2E_DIR/data
mkdir -p "$HOME"

deb=$(e2e_build_package)

# ---- the update folder, served on loopback on a port the system picks
site=$E2E_DIR/site
folder=$site/updates
mkdir -p "$site"
python3 -u -m http.server --bind 127.0.0.1 --directory "$site" 0 >"$E2E_DIR/server.log" 2>&1 &
server_pid=$!
server_port() { sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$E2E_DIR/server.log" | grep -q .; }
e2e_poll 30 server_port || e2e_fail "the web server did not start: $(cat "$E2E_DIR/server.log")"
port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$E2E_DIR/server.log")
address=http://127.0.0.1:$port/updates/

content=$E2E_DIR/content
mkdir -p "$content"
convert -size 40x30 gradient:'#2060a0-#f0e0d0' -strip -quality 80 "$content/photo.jpg"
printf 'maria@updates.test\n' >"$content/email.txt"
cp "$SOURCE_DIR/tests/data/audio/short.mp3" "$content/recording.mp3"
# make_copy MONTH FROM [FOLDER]: the month's copy of the package FROM,
# published to FOLDER (the update folder unless given).
make_copy() {
    local month=$1 from=$2 to=${3:-$folder}
    printf "%s's letter.\n" "$month" >"$content/$month.txt"
    "$brand" --deb "$from" --photo "$content/photo.jpg" --letter "$content/$month.txt" --email "$content/email.txt" \
        --recording "$content/recording.mp3" -o "$E2E_DIR/zentravo-$month.deb" --updates "$address" --publish "$to" \
        >"$E2E_DIR/brand-$month.out" 2>"$E2E_DIR/brand-$month.err" ||
        e2e_fail "zentravo-brand could not make $month's copy: $(cat "$E2E_DIR/brand-$month.err")"
}
version_of() { dpkg-deb -f "$E2E_DIR/zentravo-$1.deb" Version; }

make_copy january "$deb"
grep -qF "Put the folder $folder at $address" "$E2E_DIR/brand-january.out" ||
    e2e_fail "the tool did not say where the update folder goes: $(cat "$E2E_DIR/brand-january.out")"
grep -q "made your signing key" "$E2E_DIR/brand-january.err" ||
    e2e_fail "the tool did not say it made the signing key: $(cat "$E2E_DIR/brand-january.err")"

# ---- the key: private, in the tool's data folder only
key_home=$XDG_DATA_HOME/zentravo-brand/gnupg
[[ $(stat -c %a "$XDG_DATA_HOME/zentravo-brand") == 700 && $(stat -c %a "$key_home") == 700 ]] ||
    e2e_fail "the key's folders are not private: $(stat -c '%a %n' "$XDG_DATA_HOME/zentravo-brand" "$key_home")"
[[ -n $(find "$key_home" -path '*private-keys-v1.d/*.key' -type f) ]] || e2e_fail "no secret key in $key_home"
loose=$(find "$key_home" \( -type f ! -perm 600 \) -o \( -type d ! -perm 700 \))
[[ -z $loose ]] || e2e_fail "files of the key that others may read: $(stat -c '%a %n' $loose)"

# ---- what the package carries: the source, the pins, as conffiles
unpacked=$E2E_DIR/unpacked
dpkg-deb -x "$E2E_DIR/zentravo-january.deb" "$unpacked"
source_file=$unpacked/etc/apt/sources.list.d/zentravo.sources
pins=$unpacked/etc/apt/preferences.d/zentravo.pref
[[ -f $source_file && -f $pins ]] || e2e_fail "the copy carries no apt source or pins: $(find "$unpacked/etc" 2>&1)"
grep -qx "URIs: $address" "$source_file" && grep -qx 'Suites: ./' "$source_file" && grep -qx 'Types: deb' "$source_file" ||
    e2e_fail "the source is not the update folder's: $(cat "$source_file")"
diff <(dpkg-deb --ctrl-tarfile "$E2E_DIR/zentravo-january.deb" | tar -xO ./conffiles | sort) \
    <(printf '%s\n' /etc/apt/preferences.d/zentravo.pref /etc/apt/sources.list.d/zentravo.sources) ||
    e2e_fail "the source and the pins are not the package's conffiles"
dpkg-deb --control "$E2E_DIR/zentravo-january.deb" "$E2E_DIR/control"
(cd "$unpacked" && md5sum -c --quiet --strict "$E2E_DIR/control/md5sums") || e2e_fail "md5sums do not match the copy's files"
[[ $(wc -l <"$E2E_DIR/control/md5sums") == $(find "$unpacked" -type f | wc -l) ]] ||
    e2e_fail "md5sums do not list every file of the copy: $(cat "$E2E_DIR/control/md5sums")"
if command -v lintian >/dev/null 2>&1; then
    lintian "$E2E_DIR/zentravo-january.deb" >"$E2E_DIR/lintian.log" 2>&1 || true
    ! grep -E '^E: ' "$E2E_DIR/lintian.log" || e2e_fail "lintian reports errors: $(cat "$E2E_DIR/lintian.log")"
fi
grep -q "<release version=\"$(version_of january)\" date=\"$(date -u +%Y-%m-%d)\"" \
    "$unpacked/usr/share/metainfo/org.zentravo.zentravo.metainfo.xml" ||
    e2e_fail "the copy's metainfo names no release $(version_of january)"

# No secret key anywhere but the key's folder: no armoured one, and the
# key the source carries and the folder's signatures hold public packets only.
! grep -rlI 'PRIVATE KEY' "$unpacked" "$folder" || e2e_fail "a secret key in the package or the update folder"
sed -n '/^Signed-By:/,$p' "$source_file" | sed '1d; s/^ //; s/^\.$//' >"$E2E_DIR/carried.asc"
mkdir -p -m 700 "$E2E_DIR/check-gnupg"
packets=$(for file in "$E2E_DIR/carried.asc" "$folder/InRelease" "$folder/Release.gpg"; do
    gpg --homedir "$E2E_DIR/check-gnupg" --list-packets "$file" 2>/dev/null || true; done)
grep -q ':public key packet:' <<<"$packets" || e2e_fail "the source carries no public key: $(cat "$E2E_DIR/carried.asc")"
! grep -qi 'secret' <<<"$packets" || e2e_fail "a secret key packet in the package or the folder: $packets"
[[ -z $(find "$folder" -type f ! -name '*.deb' ! -name 'Packages*' ! -name 'Release' ! -name 'Release.gpg' ! -name 'InRelease') ]] ||
    e2e_fail "the update folder holds more than a repository: $(ls -A "$folder")"

# A copy without --updates, made from one with them, carries no one's channel.
"$brand" --deb "$E2E_DIR/zentravo-january.deb" --photo "$content/photo.jpg" --letter "$content/january.txt" \
    --email "$content/email.txt" --recording "$content/recording.mp3" -o "$E2E_DIR/zentravo-plain.deb" ||
    e2e_fail "zentravo-brand could not make a copy without updates"
dpkg-deb -c "$E2E_DIR/zentravo-plain.deb" | grep -qE 'etc/apt|lintian/overrides' && e2e_fail "a copy without --updates keeps the channel"
! dpkg-deb --ctrl-tarfile "$E2E_DIR/zentravo-plain.deb" | tar -t | grep -q conffiles ||
    e2e_fail "a copy without --updates keeps conffiles"

# A package whose architecture would name a file outside the folder is refused
# before anything is written.
dpkg-deb -R "$deb" "$E2E_DIR/hostile"
sed -i 's|^Architecture: .*|Architecture: ../../outside|' "$E2E_DIR/hostile/DEBIAN/control"
dpkg-deb --build "$E2E_DIR/hostile" "$E2E_DIR/hostile.deb" >/dev/null
before=$(ls -R "$site")
! "$brand" --deb "$E2E_DIR/hostile.deb" --photo "$content/photo.jpg" --letter "$content/january.txt" \
    --email "$content/email.txt" --recording "$content/recording.mp3" -o "$E2E_DIR/zentravo-hostile.deb" \
    --updates "$address" --publish "$folder" 2>/dev/null || e2e_fail "a package with a path for its architecture was taken"
[[ ! -e $E2E_DIR/zentravo-hostile.deb && ! -e $E2E_DIR/outside && $(ls -R "$site") == "$before" ]] ||
    e2e_fail "a refused package left files"

# ---- a member's apt, with the first copy's source and pins and no other key
apt_dir=$E2E_DIR/apt
# member_apt STATE COMMAND ARGUMENTS...: apt-get or apt-cache with the
# member's configuration and the lists in the folder STATE; output in apt.log.
member_apt() {
    local state=$apt_dir/$1 command=$2
    shift 2
    mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
    LC_ALL=C.UTF-8 "$command" -q -o Dir::Etc::Main=/dev/null -o Dir::Etc::Parts="$apt_dir/empty" \
        -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources" \
        -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts="$apt_dir/preferences" \
        -o Dir::Etc::Trusted=/dev/null -o Dir::Etc::TrustedParts="$apt_dir/empty" \
        -o Dir::State="$state" -o Dir::State::status="$apt_dir/status" -o Dir::Cache="$state/cache" \
        -o APT::Sandbox::User=root -o Acquire::Languages=none "$@" >"$E2E_DIR/apt.log" 2>&1
}
candidate() { member_apt "$1" apt-cache policy "$2" && sed -n 's/^ *Candidate: //p' "$E2E_DIR/apt.log"; }
# no_candidate STATE: apt knows no version of the program it would install.
no_candidate() {
    local found
    found=$(candidate "$1" zentravo) && [[ -z $found || $found == "(none)" ]]
}
mkdir -p "$apt_dir/empty" "$apt_dir/sources" "$apt_dir/preferences"
: >"$apt_dir/status"
cp "$source_file" "$apt_dir/sources/"
cp "$pins" "$apt_dir/preferences/"

member_apt member apt-get update || e2e_fail "apt could not read the update folder: $(cat "$E2E_DIR/apt.log")"
[[ $(candidate member zentravo) == "$(version_of january)" ]] ||
    e2e_fail "January's copy is not apt's candidate: $(cat "$E2E_DIR/apt.log")"

# ---- February's copy, made from January's, into the same folder, beside a
# package of another name that apt must never take from there
mkdir -p "$E2E_DIR/intruder/DEBIAN"
printf 'Package: intruder\nVersion: 99\nArchitecture: all\nMaintainer: x <x@updates.test>\nDescription: not the program\n' \
    >"$E2E_DIR/intruder/DEBIAN/control"
dpkg-deb --build "$E2E_DIR/intruder" "$folder/intruder_99_all.deb" >/dev/null
make_copy february "$E2E_DIR/zentravo-january.deb"
[[ ! -s $E2E_DIR/brand-february.err ]] || e2e_fail "the second copy said: $(cat "$E2E_DIR/brand-february.err")"
member_apt member apt-get update || e2e_fail "apt could not read the folder after February's copy: $(cat "$E2E_DIR/apt.log")"
[[ $(candidate member zentravo) == "$(version_of february)" ]] ||
    e2e_fail "February's copy is not apt's candidate: $(cat "$E2E_DIR/apt.log")"
grep -qF "$(version_of january)" "$E2E_DIR/apt.log" || e2e_fail "January's copy left the folder: $(cat "$E2E_DIR/apt.log")"
member_apt member apt-cache policy intruder
grep -q 'Candidate: (none)' "$E2E_DIR/apt.log" || e2e_fail "apt would take another package from the folder: $(cat "$E2E_DIR/apt.log")"

# ---- a folder the tool cannot bring up to date (no apt-ftparchive): the
# copy is made and said so (exit status 3), the folder's indexes stay
tools=$E2E_DIR/tools
mkdir -p "$tools"
for tool in dpkg dpkg-deb gpg gpgconf gzip tar xz zstd; do
    found=$(command -v "$tool") && ln -s "$found" "$tools/$tool"
done
cp "$folder/InRelease" "$E2E_DIR/InRelease.before"
status=0
PATH=$tools "$brand" --deb "$deb" --photo "$content/photo.jpg" --letter "$content/february.txt" --email "$content/email.txt" \
    --recording "$content/recording.mp3" -o "$E2E_DIR/zentravo-behind.deb" --updates "$address" --publish "$folder" \
    >/dev/null 2>"$E2E_DIR/brand-behind.err" || status=$?
[[ $status == 3 && -s $E2E_DIR/zentravo-behind.deb ]] && grep -q 'is made, but the update folder' "$E2E_DIR/brand-behind.err" ||
    e2e_fail "a copy whose folder could not be updated: exit status $status, $(cat "$E2E_DIR/brand-behind.err")"
cmp -s "$folder/InRelease" "$E2E_DIR/InRelease.before" || e2e_fail "the folder's indexes changed though its update failed"
rm -f "$folder"/zentravo_"$(dpkg-deb -f "$E2E_DIR/zentravo-behind.deb" Version)"_*.deb

# ---- only the newest copies stay
for month in march april; do make_copy "$month" "$deb"; done
kept=$(cd "$folder" && ls zentravo_*.deb | sort)
[[ $(wc -l <<<"$kept") == 3 && $kept != *"$(version_of january)"* ]] ||
    e2e_fail "the folder does not keep the three newest copies: $kept"

# ---- one byte of Packages changed (and Packages.gz made from it): refused
tampered=$site/tampered
cp -a "$folder" "$tampered"
sed "s|^URIs: .*|URIs: http://127.0.0.1:$port/tampered/|" "$source_file" >"$apt_dir/sources/zentravo.sources"
# The control: the same folder before the change is taken.
member_apt untampered apt-get update && [[ $(candidate untampered zentravo) == "$(version_of april)" ]] ||
    e2e_fail "the copied folder is not taken as it is: $(cat "$E2E_DIR/apt.log")"
printf X | dd of="$tampered/Packages" bs=1 seek=10 conv=notrunc status=none
gzip -9 -n -c "$tampered/Packages" >"$tampered/Packages.gz"
! member_apt tampered apt-get update || e2e_fail "apt took a Packages that Release did not sign: $(cat "$E2E_DIR/apt.log")"
no_candidate tampered || e2e_fail "a tampered folder gave a candidate: $(cat "$E2E_DIR/apt.log")"

# ---- the same folder signed by another distributor's key: refused, and the
# tool says so to whoever publishes over it
other=$site/other
cp -a "$folder" "$other"
XDG_DATA_HOME=$E2E_DIR/data-other make_copy may "$deb" "$other"
grep -q 'signed with another key' "$E2E_DIR/brand-may.err" ||
    e2e_fail "the tool did not say the folder had another key: $(cat "$E2E_DIR/brand-may.err")"
# The control: the other key's own copy takes that folder.
dpkg-deb --fsys-tarfile "$E2E_DIR/zentravo-may.deb" | tar -xO ./etc/apt/sources.list.d/zentravo.sources |
    sed "s|^URIs: .*|URIs: http://127.0.0.1:$port/other/|" >"$apt_dir/sources/zentravo.sources"
member_apt other-key apt-get update && [[ $(candidate other-key zentravo) == "$(version_of may)" ]] ||
    e2e_fail "the other key's copy does not take its own folder: $(cat "$E2E_DIR/apt.log")"
sed "s|^URIs: .*|URIs: http://127.0.0.1:$port/other/|" "$source_file" >"$apt_dir/sources/zentravo.sources"
! member_apt other apt-get update || e2e_fail "apt took a folder signed by another key: $(cat "$E2E_DIR/apt.log")"
no_candidate other || e2e_fail "another key's folder gave a candidate: $(cat "$E2E_DIR/apt.log")"

# ---- a member's machine: January's copy installed from its file (apt and
# dpkg on a scratch root with their own database, the machine's installed
# packages standing in for the program's dependencies), then `apt update`
# and `apt upgrade` with the source and pins it installed bring the newest
# copy of the folder, with its letter
root=$E2E_DIR/root
admin=$(e2e_scratch_dpkg_root "$root")
mkdir -p "$apt_dir/log"
# machine_apt COMMAND ARGUMENTS...: apt-get on the scratch root, with the
# sources and pins the root holds and no key but theirs.
machine_apt() {
    mkdir -p "$apt_dir/machine/lists/partial" "$apt_dir/machine/cache/archives/partial"
    LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive apt-get -q -y --no-install-recommends \
        -o Dir::Etc::Main=/dev/null -o Dir::Etc::Parts="$apt_dir/empty" \
        -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$root/etc/apt/sources.list.d" \
        -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts="$root/etc/apt/preferences.d" \
        -o Dir::Etc::Trusted=/dev/null -o Dir::Etc::TrustedParts="$apt_dir/empty" \
        -o Dir::State="$apt_dir/machine" -o Dir::State::status="$admin/status" -o Dir::Cache="$apt_dir/machine/cache" \
        -o Dir::Log="$apt_dir/log" -o APT::Sandbox::User=root -o Acquire::Languages=none \
        -o DPkg::Options::="--root=$root" -o DPkg::Options::="--admindir=$admin" -o DPkg::Options::="--log=/dev/null" \
        "$@" >"$E2E_DIR/apt.log" 2>&1
}
machine_apt install "$E2E_DIR/zentravo-january.deb" || e2e_fail "apt could not install January's copy: $(cat "$E2E_DIR/apt.log")"
cmp -s "$root/etc/apt/sources.list.d/zentravo.sources" "$source_file" ||
    e2e_fail "the installed copy has no source of its folder: $(ls -R "$root/etc/apt")"
machine_apt update || e2e_fail "the member's apt could not read the folder: $(cat "$E2E_DIR/apt.log")"
machine_apt upgrade || e2e_fail "the member's apt could not upgrade: $(cat "$E2E_DIR/apt.log")"
[[ $(dpkg-query --admindir="$admin" -W -f '${Version}' zentravo) == "$(version_of april)" ]] ||
    e2e_fail "apt upgrade did not bring April's copy: $(cat "$E2E_DIR/apt.log")"
"$brand" --extract "$E2E_DIR/installed" "$root/usr/bin/zentravo" >/dev/null && cmp -s "$content/april.txt" "$E2E_DIR/installed/letter.txt" ||
    e2e_fail "the upgraded program does not carry April's letter"
e2e_log "package updates: all checks passed"
