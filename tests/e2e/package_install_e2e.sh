#!/usr/bin/env bash
# The Debian packages: made from the build with cpack, unpacked into fresh
# folders with dpkg -x. The program's package holds nothing of the tool,
# which comes in a package of its own (zentravo-copy) with its menu entry,
# manual pages and metainfo, depending on the program of its version and
# carrying the program's package byte for byte. The program's desktop entry
# validates and names the program and the icon; the icons have their sizes;
# the dependencies name the runtime packages; lintian accepts both packages;
# the installed program is the branded one, starts under Xvfb,
# shows the main window, writes the sound file in its start folder, ends
# when the window manager closes it, and writes nothing on disk but its web
# profile under the data folder named after it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_commands cpack dpkg-deb dpkg-shlibdeps desktop-file-validate file od
[[ -f $BUILD_DIR/CPackConfig.cmake ]] || e2e_fail "no CPackConfig.cmake in $BUILD_DIR"
e2e_setup

# ---- the package
deb=$(e2e_build_package)
root=$E2E_DIR/root
dpkg -x "$deb" "$root"
e2e_log "unpacked $(basename "$deb")"

# ---- the dependencies: shared libraries found by shlibdeps, plugins and
# xdg-utils named by hand
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',|' '\n' <<<"$depends" | awk '{ print $1 }')
for package in libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6 libqt6svg6 libgstreamer1.0-0 \
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good libjpeg62-turbo xdg-utils; do
    grep -qxF "$package" <<<"$depended" || e2e_fail "Depends lacks $package: $depends"
done
# Qt's Wayland plugin, recommended: without it a Wayland session runs the
# program through XWayland.
recommends=$(dpkg-deb -f "$deb" Recommends)
tr ',|' '\n' <<<"$recommends" | awk '{ print $1 }' | grep -qx qt6-wayland ||
    e2e_fail "Recommends lacks qt6-wayland: $recommends"

# ---- the tool's package: zentravo-brand, the copy window, their entry,
# manual pages and metainfo, and the program's package it copies, the very
# file cpack made; it depends on the program of its own version, branded or
# not, and on nothing of a later one
tool_deb=$(e2e_tool_package)
tool_root=$E2E_DIR/tool-root
dpkg -x "$tool_deb" "$tool_root"
version=$(dpkg-deb -f "$deb" Version)
[[ $(dpkg-deb -f "$tool_deb" Package) == zentravo-copy && $(dpkg-deb -f "$tool_deb" Version) == "$version" ]] ||
    e2e_fail "the tool's package is $(dpkg-deb -f "$tool_deb" Package) $(dpkg-deb -f "$tool_deb" Version)"
tool_depends=$(dpkg-deb -f "$tool_deb" Depends)
lower=$(sed -n 's/.*zentravo (>= \([^)]*\)).*/\1/p' <<<"$tool_depends")
upper=$(sed -n 's/.*zentravo (<< \([^)]*\)).*/\1/p' <<<"$tool_depends")
[[ $lower == "$version" && -n $upper ]] || e2e_fail "the tool's package does not depend on zentravo $version: $tool_depends"
for taken in "$version" "$version+anna.20270104T021500.000000"; do
    dpkg --compare-versions "$taken" lt "$upper" || e2e_fail "the tool's package does not take zentravo $taken: $tool_depends"
done
for later in "${version%.*}.$((${version##*.} + 1))" "$version.1"; do
    dpkg --compare-versions "$later" gt "$upper" || e2e_fail "the tool's package takes the later zentravo $later: $tool_depends"
done
for file in usr/bin/zentravo-brand usr/bin/zentravo-copy usr/share/applications/org.zentravo.zentravo_copy.desktop \
    usr/share/man/man1/zentravo-brand.1.gz usr/share/man/man1/zentravo-copy.1.gz \
    usr/share/metainfo/org.zentravo.zentravo_copy.metainfo.xml usr/share/doc/zentravo-copy/copyright \
    usr/share/doc/zentravo-copy/changelog.gz; do
    [[ -f $tool_root/$file ]] || e2e_fail "the tool's package lacks /$file"
done
carried=("$tool_root"/usr/share/zentravo-copy/*)
[[ ${#carried[@]} == 1 && ${carried[0]##*/} == "${deb##*/}" ]] ||
    e2e_fail "the tool's package carries ${carried[*]##*/}, not ${deb##*/}"
cmp -s "${carried[0]}" "$deb" || e2e_fail "the program's package in the tool's is not the one cpack made"

# ---- the program's package holds the program alone: nothing of the tool
# (so neither does any distributor's copy of it)
program_files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
tool_part=$(grep -E 'zentravo-brand|zentravo-copy|zentravo_copy' <<<"$program_files" || true)
[[ -z $tool_part ]] || e2e_fail "the program's package holds the tool's files: $tool_part"
[[ $(ls "$root/usr/bin") == zentravo ]] || e2e_fail "the program's package has more in bin/: $(ls "$root/usr/bin")"
[[ $(ls "$root/usr/share/applications") == org.zentravo.zentravo.desktop ]] ||
    e2e_fail "the program's package has more menu entries: $(ls "$root/usr/share/applications")"

# ---- the programs, stripped; the bundle's section stays
bin=$root/usr/bin
brand=$tool_root/usr/bin/zentravo-brand
for program in "$bin/zentravo" "$brand" "$tool_root/usr/bin/zentravo-copy"; do
    grep -q ', stripped' <<<"$(file -b "$program")" || e2e_fail "$program is not stripped: $(file -b "$program")"
done
cmp -s <("$brand" --list "$bin/zentravo") <("$brand" --list "$BUILD_DIR/zentravo") ||
    e2e_fail "the installed zentravo's resources differ from the built one's"

# ---- what Debian's policy asks beside the programs, and lintian's verdict
for file in usr/share/doc/zentravo/copyright usr/share/doc/zentravo/changelog.gz \
    usr/share/man/man1/zentravo.1.gz usr/share/metainfo/org.zentravo.zentravo.metainfo.xml \
    usr/share/zentravo/qtwebengine_dictionaries/en-US.bdic usr/share/zentravo/qtwebengine_dictionaries/de-DE.bdic; do
    [[ -f $root/$file ]] || e2e_fail "the package lacks /$file"
done
if command -v lintian >/dev/null 2>&1; then
    lintian --no-tag-display-limit "$deb" "$tool_deb" >"$E2E_DIR/lintian.log" 2>&1 || true
    ! grep -E '^[EW]: ' "$E2E_DIR/lintian.log" || e2e_fail "lintian: $(cat "$E2E_DIR/lintian.log")"
fi
listing=$("$brand" --list "$bin/zentravo") || e2e_fail "the installed zentravo has no bundle"
for name in MYJPEG MYTEXT MYEMAIL MYMP3; do
    grep -qw "$name" <<<"$listing" || e2e_fail "the bundle lacks $name: $listing"
done

# ---- the desktop entry
entry=$root/usr/share/applications/org.zentravo.zentravo.desktop
[[ -f $entry ]] || e2e_fail "no desktop entry"
desktop-file-validate "$entry" || e2e_fail "desktop-file-validate refused the entry"
for line in 'Type=Application' 'Name=Zentravo' 'Exec=zentravo' 'Icon=zentravo' 'Terminal=false'; do
    grep -qx "$line" "$entry" || e2e_fail "the desktop entry lacks '$line'"
done
grep -qE '^Comment=.+' "$entry" || e2e_fail "the desktop entry has no comment"
grep -qE '^Categories=(.*;)?Network;' "$entry" || e2e_fail "the desktop entry is not in Network"
# The copy window's entry, in the tool's package: zentravo-brand without arguments.
copy_entry=$tool_root/usr/share/applications/org.zentravo.zentravo_copy.desktop
desktop-file-validate "$copy_entry" || e2e_fail "desktop-file-validate refused the copy window's entry"
for line in 'Name=Make a copy for your members' 'Exec=zentravo-brand' 'Icon=zentravo'; do
    grep -qx "$line" "$copy_entry" || e2e_fail "the copy window's entry lacks '$line'"
done

# ---- the icons: PNG files of their sizes, and the SVG they come from
png_size() {
    local bytes
    read -r -a bytes < <(od -An -tu1 -N24 "$1" | tr '\n' ' ')
    [[ ${bytes[*]:0:8} == '137 80 78 71 13 10 26 10' ]] || { echo "not a PNG"; return; }
    echo "$(((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19]))x$(((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23]))"
}
icons=$root/usr/share/icons/hicolor
for size in 32 48 128 256; do
    png=$icons/${size}x${size}/apps/zentravo.png
    [[ -f $png ]] || e2e_fail "no ${size}x${size} icon"
    got=$(png_size "$png")
    [[ $got == "${size}x${size}" ]] || e2e_fail "the ${size}x${size} icon is $got"
done
cmp -s "$icons/scalable/apps/zentravo.svg" "$SOURCE_DIR/resources/artwork/mainicon.svg" ||
    e2e_fail "the scalable icon is not the program's main icon"

# ---- the installed program. It is built against the built-in https site,
# which a test must not reach: where a network namespace can be made it runs
# with loopback only, and answers the no-connection warning first.
tmp=$E2E_DIR/tmp
start=$E2E_DIR/start
mkdir -p "$tmp" "$start"
snapshot() {
    (cd "$E2E_DIR" && find home data config cache runtime tmp start -mindepth 1 | sort)
}
snapshot >"$E2E_DIR/files-before"
cd "$start"
if [[ $(id -u) == 0 ]] && unshare -n true 2>/dev/null && command -v ip >/dev/null; then
    e2e_start_program env TMPDIR="$tmp" unshare -n sh -c 'ip link set lo up && exec "$0"' "$bin/zentravo"
else
    e2e_start_program env TMPDIR="$tmp" "$bin/zentravo"
fi
cd "$E2E_DIR"

main_or_warning() {
    xdotool search --onlyvisible --name '^(Zentravo|Welcome To Zentravo .*)$' >/dev/null 2>&1
}
e2e_poll 60 main_or_warning || e2e_fail "neither the main window nor a warning showed"
if warning=$(xdotool search --onlyvisible --name '^Zentravo$' 2>/dev/null | head -n 1) && [[ -n $warning ]]; then
    e2e_key "$warning" Return
fi
main=$(e2e_wait_for_window '^Welcome To Zentravo  The Easy Way To Make Money Online Now!!!$' 60)
e2e_poll 10 test -f "$start/mp3temp.mp3" || e2e_fail "no mp3temp.mp3 in the start folder"
distributor=$(sed -n 's/^ZENTRAVO_DISTRIBUTOR_DIR:PATH=//p' "$BUILD_DIR/CMakeCache.txt")
cmp -s "$start/mp3temp.mp3" "${distributor:-$SOURCE_DIR/resources/distributor}/recording.mp3" ||
    e2e_fail "mp3temp.mp3 does not hold the recording"
e2e_log "window class: $(xprop -id "$main" WM_CLASS 2>/dev/null || true)"
e2e_screenshot installed-main-window >/dev/null
# Let the web engine write its profile before the window closes.
profile_written() { [[ -n $(ls -A "$E2E_DIR/data/Zentravo/web-profile" 2>/dev/null) ]]; }
e2e_poll 20 profile_written || e2e_fail "no web profile under data/Zentravo"

wmctrl -i -c "$main"
e2e_poll 30 e2e__gone "$PROGRAM_PID" || e2e_fail "the program did not end when its window was closed"
status=0
wait "$PROGRAM_PID" || status=$?
[[ $status == 0 ]] || e2e_fail "exit status $status: $(tail -n 20 "$E2E_DIR/program.log")"
[[ ! -e $start/mp3temp.mp3 ]] || e2e_fail "closing left the sound file"

# ---- what it left on disk: the web profile under the data folder named after
# the program. Also allowed, as they are not the program's own: the test's
# PulseAudio daemon saving its default sink, the graphics driver's (Mesa's)
# shader cache (cache/mesa_shader_cache with Debian 12's Mesa 22, its
# single-file database cache/mesa_shader_cache_db with Debian 13's Mesa 25),
# and GStreamer's plugin registry.
snapshot >"$E2E_DIR/files-after"
unexpected=$(comm -13 "$E2E_DIR/files-before" "$E2E_DIR/files-after" |
    grep -vE '^(data/Zentravo(/.*)?|config/pulse(/.*)?|cache/mesa_shader_cache(_db)?(/.*)?|cache/gstreamer-1\.0(/.*)?)$' || true)
[[ -z $unexpected ]] || e2e_fail "the program wrote outside its data folder:
$unexpected"
[[ -n $(ls -A "$E2E_DIR/data/Zentravo/web-profile") ]] || e2e_fail "the web profile folder is empty"
e2e_log "package install end to end: all checks passed"
