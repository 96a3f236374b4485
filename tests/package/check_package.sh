#!/usr/bin/env bash
# Builds the Debian package of a build tree into a scratch folder and checks
# its fields and its content list against the tree.
# Usage: check_package.sh <build tree> <sanitized: ON/OFF>
set -euo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
case "${2:-OFF}" in
    ON|on|TRUE|true|1)
        echo "SKIP: a sanitized build is not shipped; the package is checked in the plain tree"
        exit 77 ;;
esac

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh installs it)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out") >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB"; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb=$scratch/out/pyrelle_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$scratch/out" >&2; fail "no pyrelle_${version}_${arch}.deb"; }
echo "ok: built $(basename "$deb")"

# Fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pyrelle ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
for name in Maintainer Section Description; do
    [ -n "$(field "$name")" ] || fail "no $name field"
done
depends=$(field Depends)
for lib in libqt5core5a libqt5gui5 libqt5widgets5 libqt5serialport5 libc6; do
    grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
echo "ok: fields; Depends: $depends"

# Content: every path lies under /usr.
# Lines read "mode owner size date time path"; paths may hold spaces.
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//; s|^\./|/|; s| -> .*||; s|/$||' | grep -v '^$' | sort >"$scratch/list"
outside=$(grep -v -e '^/usr$' -e '^/usr/' "$scratch/list" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

required=(
    /usr/bin/pyrelle
    /usr/bin/pyrelle-photogen
    /usr/lib/pyrelle/Pyrelle
    /usr/lib/pyrelle/GER.qm
    /usr/lib/pyrelle/ENG.qm
    /usr/lib/pyrelle/translations/qt_de.qm
    "/usr/lib/pyrelle/Software User Manual.pdf"
    /usr/share/applications/pyrelle.desktop
    /usr/share/metainfo/org.pyrelle.Pyrelle.metainfo.xml
    /usr/share/icons/hicolor/48x48/apps/pyrelle.png
    /usr/share/icons/hicolor/128x128/apps/pyrelle.png
    /usr/share/icons/hicolor/256x256/apps/pyrelle.png
    /usr/share/icons/hicolor/scalable/apps/pyrelle.svg
    /usr/share/doc/pyrelle/copyright
)
# Every plug-in and catalogue the build tree runs with is shipped.
for lib in "$build"/bin/Lib/*.so; do
    required+=("/usr/lib/pyrelle/Lib/$(basename "$lib")")
done
for qm in "$build"/bin/translations/*.qm; do
    required+=("/usr/lib/pyrelle/translations/$(basename "$qm")")
done
# The export tool once the build has it.
[ -x "$build/bin/pyrelle-export" ] && required+=(/usr/bin/pyrelle-export)
for path in "${required[@]}"; do
    grep -Fxq "$path" "$scratch/list" || fail "missing $path"
done
[ "$(grep -c '^/usr/lib/pyrelle/Lib/.*\.so$' "$scratch/list")" -eq "$(ls "$build"/bin/Lib/*.so | wc -l)" ] \
    || fail "the package's Lib differs from the build's: $(grep '^/usr/lib/pyrelle/Lib/' "$scratch/list")"
# Each program in /usr/bin has its manual page, compressed as Debian keeps them.
while read -r program; do
    name=$(basename "$program")
    grep -Fxq "/usr/share/man/man1/$name.1.gz" "$scratch/list" || fail "no man page $name.1.gz for $name"
done < <(grep '^/usr/bin/.' "$scratch/list")
# Nothing a run leaves behind is shipped.
if grep -q '/options\.xml$' "$scratch/list"; then fail "an options.xml is shipped"; fi
echo "ok: $(wc -l <"$scratch/list") paths, all under /usr, with every plug-in, catalogue and man page"

# The unpacked files: launcher and program are executable, the shipped
# desktop files validate.
dpkg-deb -x "$deb" "$scratch/root"
[ -x "$scratch/root/usr/bin/pyrelle" ] && [ -x "$scratch/root/usr/lib/pyrelle/Pyrelle" ] \
    || fail "launcher or program not executable"
for page in "$scratch"/root/usr/share/man/man1/*.gz; do
    [ "$(gzip -dc "$page" | grep -c '^\.TH ')" -ge 1 ] || fail "$(basename "$page") is not a compressed manual page"
done
"$here/check_desktop_files.sh" --installed "$scratch/root"
echo "ok: package content checked"
