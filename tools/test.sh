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
#
# At the end it names every skipped case with its reason, and closes with
# "N passed, N failed, N skipped": tests (ctest's) passed and failed in both
# trees, cases skipped in both trees. The status is non-zero if any failed.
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
failed=0
skipped=0
skips=""

# The skipped cases of a ctest JUnit file, one line each:
# "Skipped: <test>::<case> — <reason> [<tree>]". A passing test's output
# holds its cases' "SKIP   : Class::case(row) reason" lines.
skipped_cases() {
    local junit=$1 tree=$2
    [ -f "$junit" ] || return 0
    awk -v tree="$tree" '
        function unescape(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "'"'"'", s); gsub(/&#10;/, " ", s); gsub(/&amp;/, "\\&", s)
            return s
        }
        /<testcase / {
            if (match($0, /name="[^"]*"/))
                test = unescape(substr($0, RSTART + 6, RLENGTH - 7))
        }
        index($0, "SKIP   : ") {
            line = unescape(substr($0, index($0, "SKIP   : ") + 9))
            sub(/^[^ (]*::/, "", line)
            end = index(line, ") ")
            if (end == 0)
                printf "Skipped: %s::%s [%s]\n", test, line, tree
            else
                printf "Skipped: %s::%s — %s [%s]\n", test, substr(line, 1, end), substr(line, end + 2), tree
        }' "$junit"
}

# Runs the tests of one tree, with any further ctest arguments, and adds its
# counts to the totals. Passing tests' output is kept whole in the JUnit
# file, where their skipped cases are found.
run_tests() {
    local tree=$1
    shift
    local junit="$PWD/$tree/junit.xml"
    rm -f "$junit"
    (cd "$tree" && ctest --output-on-failure -j"$jobs" --output-junit "$junit" \
        --test-output-size-passed 16777216 --test-output-size-failed 16777216 \
        ${filter[@]+"${filter[@]}"} "$@") | tee "$tree/ctest.log" || true
    local summary total bad
    summary=$(grep -E '[0-9]+ tests? failed out of [0-9]+' "$tree/ctest.log" | tail -n 1 || true)
    total=$(sed -n 's/.* \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\2/p' <<<"$summary")
    bad=$(sed -n 's/.* \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1/p' <<<"$summary")
    if [ -z "$summary" ] && ! grep -q 'No tests were found' "$tree/ctest.log"; then
        total=1 bad=1   # ctest ended without its summary
    fi
    passed=$((passed + ${total:-0} - ${bad:-0}))
    failed=$((failed + ${bad:-0}))
    local found
    found=$(skipped_cases "$junit" "$tree")
    if [ -n "$found" ]; then
        skips+="$found"$'\n'
        skipped=$((skipped + $(wc -l <<<"$found")))
    fi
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

if [ "$failed" -eq 0 ] && [ -x tools/fuzz.sh ]; then
    tools/fuzz.sh
fi

printf '%s' "$skips"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
