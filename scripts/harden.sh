#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The passes CI runs after the test command: the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer (leaks included), a short
# fuzzing run of the settings reader, and a smoke run of the benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

BUILD_DIR=build-asan bash scripts/build.sh -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF
(
    # GLib's slice allocator hides GStreamer's blocks from the leak checker.
    export G_SLICE=always-malloc
    # A full unwind at each allocation: GLib is built without frame
    # pointers, and the allocations it keeps for good by design are told
    # apart only by a frame below it (see leaks.supp).
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/leaks.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    bash scripts/run-suite.sh build-asan
)

bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
bash bench/run.sh --quick
