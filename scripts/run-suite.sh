#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the whole suite of one build folder in parallel. A pass ends with
# ctest's own summary ("100% tests passed, 0 tests failed out of N") and its
# total time; a failing test's output comes first, then ctest's summary and
# one line naming every failure.
#
#   bash scripts/run-suite.sh BUILD_DIR [ctest arguments...]
set -euo pipefail
build=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Two tests a core: most of them wait for sound played in real time (the
# sound tests together keep about half a core busy).
if ctest --test-dir "$build" -j"$((2 * $(nproc)))" --output-on-failure --timeout 900 --no-label-summary "$@" \
    >"$log" 2>&1; then
    sed -n '/tests passed, /,$p' "$log"
    exit 0
fi
# ctest prints each failure's output where it happened, among the passes;
# show those first, then the summary.
grep -v -E '^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed|Start +[0-9]+: )' "$log"
echo "FAILED in $build: $(sed -n '/The following tests FAILED/,$p' "$log" | grep -oE '^[[:space:]]+[0-9]+ - [^ ]+' | awk '{print $3}' | tr '\n' ' ')" >&2
exit 1
