#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an ordinary user (nobody) when started as root, who
# ignores file modes: read-only files and directories are only read-only for
# someone else.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown nobody:nogroup "$home"
HOME="$home" setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
