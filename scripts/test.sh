#!/usr/bin/env bash
# Builds the program and runs every test, with the services the tests need.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure --timeout 600
