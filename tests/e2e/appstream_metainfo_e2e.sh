#!/usr/bin/env bash
# What software centres read of the installed program: the tree that
# `cmake --install` writes (the packages' content) holds the AppStream
# metainfo of the program and of the copy window under /usr/share/metainfo,
# which appstreamcli accepts with its pedantic checks and no network,
# together with the desktop entries they name and the icons. Their releases
# are the changelog's, the program's screenshot is the project's own, their
# addresses are https.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_commands appstreamcli dpkg-parsechangelog /usr/bin/python3
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zentravo-appstream.XXXXXX")
remove_unless_failed() {
    local status=$?
    if [[ $status == 0 ]]; then rm -rf "$E2E_DIR"; else echo "kept $E2E_DIR" >&2; fi
    return "$status"
}
trap remove_unless_failed EXIT
root=$E2E_DIR/root
DESTDIR=$root cmake --install "$BUILD_DIR" --prefix /usr >"$E2E_DIR/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(tail -n 5 "$E2E_DIR/install.log")"

# Two components: the program, and the copy window of the tool's package.
mapfile -t metainfos < <(find "$root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | sort)
[[ ${metainfos[*]##*/} == 'org.zentravo.zentravo.metainfo.xml org.zentravo.zentravo_copy.metainfo.xml' ]] ||
    e2e_fail "expected the program's and the copy window's metainfo, found: ${metainfos[*]}"
appstreamcli validate-tree --pedantic --no-net --no-color "$root" >"$E2E_DIR/validate-tree.log" 2>&1 ||
    e2e_fail "appstreamcli validate-tree: $(cat "$E2E_DIR/validate-tree.log")"
! grep -E '^ *[EWIP]: ' "$E2E_DIR/validate-tree.log" || e2e_fail "appstreamcli has remarks on the tree"
changelog=$root/usr/share/doc/zentravo/changelog.gz
gunzip -c "$changelog" >"$E2E_DIR/changelog"
expected=$(paste -d ' ' \
    <(dpkg-parsechangelog -l "$E2E_DIR/changelog" --all -S Version) \
    <(dpkg-parsechangelog -l "$E2E_DIR/changelog" --all -S Timestamp | while read -r t; do date -u -d "@$t" +%F; done))

for metainfo in "${metainfos[@]}"; do
id=$(basename "$metainfo" .metainfo.xml)
entry=$root/usr/share/applications/$id.desktop
[[ -f $entry ]] || e2e_fail "no desktop entry named after the metainfo's id $id: $(ls "$root/usr/share/applications")"
case $id in
    org.zentravo.zentravo) exec_line='Exec=zentravo' ;;
    *) exec_line='Exec=zentravo-brand' ;;
esac
grep -qx "$exec_line" "$entry" || e2e_fail "the desktop entry $id.desktop does not start ${exec_line#Exec=}"

# ---- appstreamcli: the file alone (the tree above: desktop entries, icons)
appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$E2E_DIR/validate.log" 2>&1 ||
    e2e_fail "appstreamcli validate $id: $(cat "$E2E_DIR/validate.log")"
! grep -E '^ *[EWIP]: ' "$E2E_DIR/validate.log" || e2e_fail "appstreamcli has remarks on $id"
# ---- the fields, read as a software centre reads them
fields=$(/usr/bin/python3 - "$metainfo" <<'EOF'
import sys
import xml.etree.ElementTree as ET

component = ET.parse(sys.argv[1]).getroot()
print("id", component.findtext("id"))
print("launchable", component.findtext("launchable[@type='desktop-id']"))
print("metadata_license", component.findtext("metadata_license"))
print("project_license", component.findtext("project_license"))
print("summary", component.findtext("summary"))
# The developer: the <developer> element of AppStream 1.0, or the
# <developer_name> that AppStream 0.16 reads.
print("developer", component.findtext("developer/name") or component.findtext("developer_name") or "")
print("content_rating", component.find("content_rating").get("type"))
for url in component.iter("url"):
    print("url", url.text)
for image in component.iter("image"):
    print("image", image.text)
for release in component.iter("release"):
    print("release", release.get("version"), release.get("date"))
EOF
) || e2e_fail "the metainfo does not parse"
field() { sed -n "s/^$1 //p" <<<"$fields"; }

[[ $(field id) == "$id" ]] || e2e_fail "the metainfo's id $(field id) is not its file's name $id"
[[ $(field launchable) == "$id.desktop" ]] || e2e_fail "launchable $(field launchable), not $id.desktop"
[[ $(field content_rating) == oars-1.1 ]] || e2e_fail "content rating: $(field content_rating)"
[[ -n $(field summary) && -n $(field metadata_license) && -n $(field project_license) && -n $(field developer) ]] ||
    e2e_fail "summary, a licence or the developer is missing: $fields"
while read -r url; do
    [[ $url == https://* ]] || e2e_fail "an address is not https: $url"
done < <(field url; field image)

# The program's screenshots are the project's own, kept in docs/ under the
# same name; the copy window shows none.
images=$(field image)
[[ -n $images || $id != org.zentravo.zentravo ]] || e2e_fail "no screenshot"
while read -r image; do
    [[ -z $image || -f $SOURCE_DIR/docs/$(basename "$image") ]] || e2e_fail "the screenshot $image is not one of docs/"
done <<<"$images"

# The releases are the changelog's entries: the same versions on the same
# days (the tool's package is made with the program's, in its version).
[[ $(field release) == "$expected" ]] || e2e_fail "the releases of $id
$(field release)
are not the changelog's
$expected"
e2e_log "metainfo $id: all checks passed"
done

