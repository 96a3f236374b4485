#!/usr/bin/env bash
# Installs what is missing, builds the project twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in
# both trees, then fuzzes the photo reader for a bounded time.
#
#   tools/test.sh [--repeat N] [--tests REGEX]
#
# --repeat N runs the sanitized tests up to N times each, stopping at a
# test's first failure (ctest --repeat until-fail:N), to show that a leak or
# a race does not come back by chance. --tests REGEX runs only the tests
# whose names match, in both trees (ctest -R).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: tools/test.sh [--repeat N] [--tests REGEX]" >&2
    exit 2
}

repeat=1
filter=()
while [ $# -gt 0 ]; do
    case $1 in
        --repeat)
            [ $# -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] || usage
            repeat=$2
            shift 2
            ;;
        --tests)
            [ $# -ge 2 ] && [ -n "$2" ] || usage
            filter=(-R "$2")
            shift 2
            ;;
        *)
            usage
            ;;
    esac
done

tools/deps.sh
jobs="$(nproc)"
passed=0

# Runs the tests of one tree, with any further ctest arguments, and adds its
# count to the total.
run_tests() {
    local tree=$1
    shift
    (cd "$tree" && ctest --output-on-failure -j"$jobs" ${filter[@]+"${filter[@]}"} "$@") | tee "$tree/ctest.log"
    local count
    count=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$tree/ctest.log" | tail -n 1)
    passed=$((passed + ${count:-0}))
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
run_tests build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPYRELLE_SANITIZE=ON -DPYRELLE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
if [ "$repeat" -gt 1 ]; then
    run_tests build-asan --repeat until-fail:"$repeat"
else
    run_tests build-asan
fi

if [ -x tools/fuzz.sh ]; then
    tools/fuzz.sh
fi

echo "$passed passed, 0 failed"
