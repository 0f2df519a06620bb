# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced first by the tests written in shell: a scratch folder of the
# test's own, removed however the test ends, and fail, which ends the test
# with its reason.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# install_launcher CONFIGURED FOLDER: the launcher the build configured,
# in FOLDER as an installation has it, ready to run.
install_launcher() {
    mkdir -p "$2"
    cp "$1" "$2/velmora-launch"
    chmod +x "$2/velmora-launch"
}
