#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata in the folder given
# (the sources, or an unpacked package's share folders), and checks that the
# metadata launches that entry and that the icons have their sizes.
# Usage: check_desktop_files.sh <resources folder> | --installed <root>
set -euo pipefail

if [ "${1:-}" = "--installed" ]; then
    root=$2
    desktop=$root/usr/share/applications/pyrelle.desktop
    metainfo=$root/usr/share/metainfo/org.pyrelle.Pyrelle.metainfo.xml
    icon() { echo "$root/usr/share/icons/hicolor/${1}x${1}/apps/pyrelle.png"; }
else
    resources=$1
    desktop=$resources/pyrelle.desktop
    metainfo=$resources/pyrelle.metainfo.xml
    icon() { echo "$resources/icons/pyrelle-${1}.png"; }
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh installs it)"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
echo "ok: desktop-file-validate $(basename "$desktop")"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net $metainfo"
echo "ok: appstreamcli validate $(basename "$metainfo")"

grep -q '<launchable type="desktop-id">pyrelle.desktop</launchable>' "$metainfo" \
    || fail "the metadata does not launch pyrelle.desktop"
grep -qx 'Icon=pyrelle' "$desktop" || fail "the desktop entry does not name the icon pyrelle"
grep -qx 'Exec=pyrelle' "$desktop" || fail "the desktop entry does not start pyrelle"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 48 128 256; do
    file=$(icon "$size")
    [ -f "$file" ] || fail "no icon $file"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$file")
    width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
    height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
    [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "$file is ${width}x${height}, not ${size}x${size}"
done
echo "ok: icons at 48, 128 and 256 px"
