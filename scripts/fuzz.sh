#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the settings reader and the integer rule for a bounded time
# (seconds; default 60). Any input that makes it fail is kept in
# tests/fuzz/regressions, where the unit tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
# libFuzzer comes with clang, which only this pass needs.
bash scripts/install-deps.sh clang libclang-rt-14-dev
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target settings_reader_fuzz
corpus=build-fuzz/corpus
mkdir -p "$corpus"
cp -n tests/fuzz/regressions/* "$corpus"/
build-fuzz/settings_reader_fuzz -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix=tests/fuzz/regressions/ "$corpus" 2>build-fuzz/fuzz.log || {
    tail -n 30 build-fuzz/fuzz.log
    echo "The fuzzer found a failing input; it is kept in tests/fuzz/regressions." >&2
    exit 1
}
tail -n 1 build-fuzz/fuzz.log
