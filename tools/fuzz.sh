#!/usr/bin/env bash
# Builds the photo readers' libFuzzer targets with clang in build-fuzz, seeds
# a corpus for each with generated photos and fuzzes each for half of about
# a minute, printing each one's inputs a second. Exits non-zero on any
# crash, sanitizer report or leak, keeping the input under
# build-fuzz/fuzz/<target>/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
seconds="${PYRELLE_FUZZ_SECONDS:-60}"
half=$(( (seconds + 1) / 2 ))

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPYRELLE_FUZZ=ON -DPYRELLE_BUILD_TESTS=OFF -DPYRELLE_BUILD_BENCH=OFF >/dev/null
mkdir -p "$build/fuzz"
if ! cmake --build "$build" -j"$(nproc)" --target pyrelle-fuzz-imagefile pyrelle-fuzz-radiometricfile \
        pyrelle-photogen >"$build/fuzz/build.log" 2>&1; then
    tail -n 40 "$build/fuzz/build.log" >&2
    exit 1
fi
gen="$build/bin/pyrelle-photogen"

seed_bmp() {
    local corpus="$1" seed=1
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
}

seed_rjpeg() {
    local corpus="$1"
    "$gen" "$corpus/png.jpg" --format rjpeg --size 80x60 --seed 1
    "$gen" "$corpus/plain-be.jpg" --format rjpeg --size 80x60 --raw plain --big-endian --seed 2
    "$gen" "$corpus/visual-gps.jpg" --format rjpeg --size 64x48 --visual --gps 10.5,-20.25,30 --seed 3
    "$gen" "$corpus/split.jpg" --format rjpeg --size 80x60 --raw plain --split 4 --seed 4
    # Every optional record, small: picture-in-picture, tools, GPS, a named palette, a PNG visual.
    "$gen" "$corpus/records.jpg" --format rjpeg --size 16x12 --raw plain --pip 1.5,-3,2,0,15,0,11 \
        --meas "spot:8,6=Sp1 box:1,1,5,5 ellipse:8,6,3,2 line:0,0,15,11" --gps 47.5,8.5,400,90 \
        --palette iron --visual-png --seed 5
    "$gen" "$corpus/records-be.jpg" --format rjpeg --size 16x12 --raw plain --big-endian \
        --meas "spot:3,4 line:1,1,9,9=Pipe" --pip 2,0,0,0,15,0,11 --seed 6
    # The FFF blocks alone: the target wraps inputs starting "FFF" in FLIR segments.
    for f in "$corpus"/png.jpg "$corpus"/plain-be.jpg "$corpus"/records.jpg "$corpus"/records-be.jpg; do
        offset=$(grep -obUaP 'FFF\x00' "$f" | head -n 1 | cut -d: -f1)
        tail -c +$((offset + 1)) "$f" >"${f%.jpg}.fff"
    done
}

# fuzz <target> <seeder> <max_len>
fuzz() {
    local target="$1" seeder="$2" maxlen="$3"
    local dir="$build/fuzz/$target"
    local log="$dir/fuzz.log"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    if [ -z "$(ls -A "$dir/corpus")" ]; then
        "$seeder" "$dir/corpus"
    fi
    echo "Fuzzing $target for ${half} s..."
    if ! "$build/bin/pyrelle-fuzz-$target" -max_total_time="$half" -max_len="$maxlen" -timeout=10 \
            -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
            "$dir/corpus" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "Fuzzing $target found a fault; the input is in $dir/artifacts/" >&2
        exit 1
    fi
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    local units
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [ -n "$units" ]; then
        echo "$target: $units inputs in ${half} s, $((units / half)) inputs a second."
    fi
}

fuzz imagefile seed_bmp 231100
fuzz radiometricfile seed_rjpeg 70000
echo "Fuzzing found nothing."
