#!/usr/bin/env bash
# Installs what is missing, builds Pyrelle and starts it on a folder of
# sample photos, from build/bin (where its catalogues and manual live).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

samples="$PWD/build/samples"
if [ -x build/bin/pyrelle-photogen ] && [ ! -d "$samples" ]; then
    build/bin/pyrelle-photogen --samples "$samples" --options build/bin/options.xml
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: run this on a desktop, or under a virtual one: xvfb-run -a tools/run.sh" >&2
    exit 1
fi
cd build/bin
exec ./Pyrelle "$@"
