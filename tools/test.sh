#!/usr/bin/env bash
# Installs what is missing, builds the project twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in
# both trees, then fuzzes the photo reader for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
jobs="$(nproc)"
passed=0

# Runs the tests of one tree and adds its count to the total.
run_tests() {
    local tree=$1
    (cd "$tree" && ctest --output-on-failure -j"$jobs") | tee "$tree/ctest.log"
    local count
    count=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$tree/ctest.log" | tail -n 1)
    passed=$((passed + ${count:-0}))
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
run_tests build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPYRELLE_SANITIZE=ON -DPYRELLE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
run_tests build-asan

if [ -x tools/fuzz.sh ]; then
    tools/fuzz.sh
fi

echo "$passed passed, 0 failed"
