#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program once and runs every test (unit, integration, end-to-end,
# install) in parallel. Tests that need a sound server start one of their
# own (scripts/with-sound-server.sh), so they too run side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
# Three tests a core: in a plain build the sound tests wait on real time far
# more than they compute (the sanitizers' build keeps to run-suite's two).
bash scripts/run-suite.sh build -j"$((3 * $(nproc)))"
