#!/usr/bin/env bash
# Installs what is missing, builds Pyrelle without its tests in build-package/,
# makes the Debian package build-package/pyrelle_<version>_<arch>.deb and
# installs it with apt. With --no-install it stops after making the package.
set -euo pipefail
cd "$(dirname "$0")/.."

install=1
case "${1:-}" in
    --no-install) install=0 ;;
    "") ;;
    *) echo "Usage: tools/package.sh [--no-install]" >&2; exit 2 ;;
esac

tools/deps.sh
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPYRELLE_BUILD_TESTS=OFF -DPYRELLE_BUILD_BENCH=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/pyrelle_*.deb
(cd build-package && cpack -G DEB)

deb=$(ls build-package/pyrelle_*.deb)
echo "Made $deb"
if [ "$install" -eq 1 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Run as root (or with sudo) to install it: apt install ./$deb" >&2
        exit 1
    fi
    apt-get install -y "./$deb"
    echo "Installed: start it with 'pyrelle' or from the desktop's menu; remove it with 'apt remove pyrelle'."
fi
