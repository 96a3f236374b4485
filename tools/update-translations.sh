#!/bin/sh
# Refreshes the German catalogue app/resources/GER.ts from the sources and the
# window form of app/, from the plug-ins and components, and from the core library
# and the export tool: new texts are added as unfinished, texts that are gone
# are dropped, and the translations already made are kept. The build only
# compiles the catalogue; run this on purpose after changing texts, translate
# what it reports as unfinished, and commit the catalogue.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
# Qt 5's tools (qttools5-dev-tools); LUPDATE and LRELEASE may point elsewhere.
lupdate=${LUPDATE:-/usr/lib/qt5/bin/lupdate}
lrelease=${LRELEASE:-/usr/lib/qt5/bin/lrelease}
[ -x "$lupdate" ] || lupdate=lupdate
[ -x "$lrelease" ] || lrelease=lrelease

cd "$root"
"$lupdate" -no-obsolete -locations relative -extensions cpp,h,ui app plugins platform core tools/export -ts app/resources/GER.ts
# English needs only the plural forms of the texts counted with %n.
"$lupdate" -pluralonly -no-obsolete -locations relative -extensions cpp,h,ui app plugins platform core tools/export \
    -target-language en -ts app/resources/ENG.ts

# The count of unfinished texts, as the build will compile them.
qm=$(mktemp)
trap 'rm -f "$qm"' EXIT
"$lrelease" app/resources/GER.ts -qm "$qm"

unfinished=$(cat app/resources/GER.ts app/resources/ENG.ts | grep -c 'type="unfinished"' || true)
echo "Unfinished German texts: $unfinished"
[ "$unfinished" -eq 0 ]
