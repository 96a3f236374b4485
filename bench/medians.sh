#!/usr/bin/env bash
# The ratio figures of bench/README.md as medians of several runs: each
# benchmark program is run RUNS times (default 5), both sides of a ratio in
# the same process one after the other, and for each ratio the median and
# the lowest and highest run are printed, with the load average before every
# run. A figure taken while other work ran says so through that load.
#
#   bench/medians.sh [BUILD_DIR] [RATIO ...]
#   RUNS=7 bench/medians.sh build export-png-jobs pictora-load
#
# Build the programs first:
#   cmake --build BUILD_DIR -j2 --target bench_export pyrelle-export bench_pictora \
#       bench_walk bench_listers bench_radiometric
set -euo pipefail

build=${1:-build}
[ $# -gt 0 ] && shift
runs=${RUNS:-5}

# name | program | filter | numerator | denominator | times compared
ratios=(
    "export-csv-jobs|bench_export|BM_ExportCommand/csv|BM_ExportCommand/csv/1|BM_ExportCommand/csv/2|real"
    "export-png-jobs|bench_export|BM_ExportCommand/png|BM_ExportCommand/png/1|BM_ExportCommand/png/2|real"
    "export-csv|bench_export|BM_TemperatureCsv|BM_TemperatureCsv|BM_TemperatureCsvYardstick|real cpu"
    "pictora-load|bench_pictora|BM_Load|BM_Load|BM_LoadYardstick|real cpu"
    "pictora-scan|bench_pictora|BM_Scan|BM_Scan|BM_ScanPosix|real cpu"
    "walk|bench_walk|BM_ScanDeepChain|BM_ScanDeepChain|BM_ScanDeepChainPosix|real cpu"
    "listers|bench_listers|BM_FillBothListers|BM_FillBothListers|BM_CreateObjectsOnly|real cpu"
    "radiometric-load|bench_radiometric|BM_OpenRadiometric|BM_OpenRadiometric|BM_YardstickPngLut|real cpu"
    "radiometric-scan|bench_radiometric|BM_ScanRadiometric|BM_ScanRadiometric|BM_YardstickPosixRead64k|real cpu"
)

wanted=("$@")
chosen() {
    [ ${#wanted[@]} -eq 0 ] && return 0
    local w
    for w in "${wanted[@]}"; do [ "$w" = "$1" ] && return 0; done
    return 1
}

# The time in nanoseconds of the first row named key (or key/...) of a
# Google Benchmark CSV file; column 3 is real time, 4 CPU time, 5 the unit.
time_of() { # file key real|cpu
    awk -F, -v key="$2" -v which="$3" '
        { name = $1; gsub(/"/, "", name) }
        name == key || index(name, key "/") == 1 {
            t = (which == "real") ? $3 : $4
            unit = $5; gsub(/"/, "", unit)
            f = (unit == "us") ? 1e3 : (unit == "ms") ? 1e6 : (unit == "s") ? 1e9 : 1
            printf "%.6f\n", t * f; exit
        }' "$1"
}

# Median, lowest and highest of the numbers on stdin.
summary() {
    sort -g | awk '{ v[NR] = $1 }
        END {
            if (NR == 0) { print "no runs"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "median %.2f (%.2f to %.2f, %d runs)", m, v[1], v[NR], NR
        }'
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for entry in "${ratios[@]}"; do
    IFS='|' read -r name program filter num den kinds <<<"$entry"
    chosen "$name" || continue
    binary="$build/bench/$program"
    if [ ! -x "$binary" ]; then
        echo "$name: $binary is not built" >&2
        continue
    fi
    loads=()
    for kind in $kinds; do : >"$out/$name.$kind"; done
    for run in $(seq 1 "$runs"); do
        loads+=("$(cut -d' ' -f1 /proc/loadavg)")
        csv="$out/$name.$run.csv"
        "$binary" --benchmark_filter="$filter" --benchmark_out="$csv" --benchmark_out_format=csv \
            >"$out/$name.$run.log" 2>&1 || true
        for kind in $kinds; do
            a=$(time_of "$csv" "$num" "$kind")
            b=$(time_of "$csv" "$den" "$kind")
            if [ -n "$a" ] && [ -n "$b" ]; then
                awk -v a="$a" -v b="$b" 'BEGIN { if (b > 0) printf "%.4f\n", a / b }' >>"$out/$name.$kind"
            else
                echo "$name: run $run gave no figure, see $program's output:" >&2
                tail -5 "$out/$name.$run.log" >&2
            fi
        done
    done
    for kind in $kinds; do
        printf '%-17s %-4s %s / %s: %s; load average %s\n' "$name" "$kind" "$num" "$den" \
            "$(summary <"$out/$name.$kind")" "${loads[*]}"
    done
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
