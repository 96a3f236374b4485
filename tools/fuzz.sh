#!/usr/bin/env bash
# Builds the photo reader's libFuzzer target with clang in build-fuzz, seeds
# a corpus with generated photos and fuzzes for about a minute. Exits
# non-zero on any crash, sanitizer report or leak, keeping the input under
# build-fuzz/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
seconds="${PYRELLE_FUZZ_SECONDS:-60}"
log="$build/fuzz/fuzz.log"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPYRELLE_FUZZ=ON -DPYRELLE_BUILD_TESTS=OFF -DPYRELLE_BUILD_BENCH=OFF >/dev/null
mkdir -p "$build/fuzz/corpus" "$build/fuzz/artifacts"
if ! cmake --build "$build" -j"$(nproc)" --target pyrelle-fuzz-imagefile pyrelle-photogen >"$build/fuzz/build.log" 2>&1; then
    tail -n 40 "$build/fuzz/build.log" >&2
    exit 1
fi

corpus="$build/fuzz/corpus"
if [ -z "$(ls -A "$corpus")" ]; then
    gen="$build/bin/pyrelle-photogen"
    seed=1
    for model in 1 5 6 9 3; do
        "$gen" "$corpus/m$model.bmp" --model "$model" --seed "$seed" --markers 1,2,300,200,121,160
        "$gen" "$corpus/m${model}l.bmp" --model "$model" --long --unit 1 --seed $((seed + 10)) \
            --palette rainbow --high -200 --low -400 --high-sample 0 --low-sample 255
        seed=$((seed + 1))
    done
    "$gen" "$corpus/flat.bmp" --model 6 --high-sample 77 --low-sample 77
    # Short seeds: picture header, then palette and trailer, laid over a photo.
    for f in "$corpus"/m1.bmp "$corpus"/m5l.bmp "$corpus"/m3.bmp; do
        { head -c 64 "$f"; tail -c +230458 "$f"; } >"${f%.bmp}.overlay"
    done
    printf 'BM' >"$corpus/tiny.bmp"
fi

echo "Fuzzing the photo reader for ${seconds} s..."
if ! "$build/bin/pyrelle-fuzz-imagefile" -max_total_time="$seconds" -max_len=231100 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz/artifacts/" \
        "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "Fuzzing found a fault; the input is in $build/fuzz/artifacts/" >&2
    exit 1
fi
grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [ -n "$units" ]; then
    echo "Throughput: $units inputs in ${seconds} s, $((units / seconds)) inputs a second."
fi
echo "Fuzzing found nothing."
