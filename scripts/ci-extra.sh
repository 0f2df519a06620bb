#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI's checks beyond the test command, on its ordinary build (build/): the
# integration and end-to-end suites again on PipeWire, the program under a
# Wayland compositor, and the Debian package built, checked by lintian,
# installed, started and removed. Installs what only these need first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh pipewire pipewire-pulse wireplumber dbus-daemon weston qt6-wayland appstream dpkg-dev lintian devscripts man-db

# The integration and end-to-end suites again, each test on a private
# PipeWire stack of its own (none falls back to PulseAudio).
VELMORA_SOUND_SERVER=pipewire bash scripts/run-suite.sh build -L integration
bash tests/install/package_test.sh
bash tests/e2e/wayland_test.sh
