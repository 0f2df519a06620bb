#!/usr/bin/env bash
# Builds the program and runs every test, with the services the tests need (a
# private sound server when none is reachable): the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, a short fuzzing run of the
# settings reader, a smoke run of the benchmarks, and last the whole suite in
# the ordinary build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/build.sh
eval "$(bash scripts/sound-server.sh start)"
trap 'bash "$root/scripts/sound-server.sh" stop' EXIT

BUILD_DIR=build-asan bash scripts/build.sh -DVELMORA_SANITIZE=ON
(
    # GLib's slice allocator hides GStreamer's blocks from the leak checker.
    export G_SLICE=always-malloc
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/leaks.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ctest --test-dir build-asan --output-on-failure --timeout 900
)

bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
bash bench/run.sh --quick

ctest --test-dir build --output-on-failure --timeout 600
