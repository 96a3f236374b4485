#!/usr/bin/env bash
# Installs what is missing, builds the project twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in
# both trees, then fuzzes the photo reader for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPYRELLE_SANITIZE=ON -DPYRELLE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs")

if [ -x tools/fuzz.sh ]; then
    tools/fuzz.sh
fi
