#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the build, the program and its tests need,
# only those that are missing (apt-get; through sudo when not root), and the
# packages named as arguments (what only some CI checks need).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    # The build writes the scalable icon with Qt's SVG module.
    qt6-svg-dev
    # lupdate and lrelease for the program's translations, and Qt's own.
    qt6-l10n-tools qt6-translations-l10n
    fonts-liberation
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
    # Decoders and parsers for the sound files users bring (README: What it
    # stands on says which format needs which).
    gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly gstreamer1.0-libav
    libpulse-dev pulseaudio pulseaudio-utils
    libglib2.0-dev shared-mime-info
    libgtest-dev libgmock-dev
    xvfb xauth xdotool x11-utils imagemagick libx11-dev libxcb1-dev libxcb-xtest0-dev desktop-file-utils
    # Tests only: the installed AppStream description is validated.
    appstream
    # Tests only: a session manager of their own speaks XSMP to the program.
    libsm-dev libice-dev
    gstreamer1.0-tools
    dbus-daemon dbus-session-bus-common
    # Tests only: D-Bus's autolaunch through the X display, as desktops have
    # it, from which the tests' own servers are kept.
    dbus-x11
    # Tests only: the desktop's accessibility bus, and the Python client that
    # reads the window over it as a screen reader does.
    at-spi2-core python3-pyatspi
    # Tests only: encoders that make the sound-format corpus, and sound
    # files that Debian itself ships.
    sox ffmpeg alsa-utils sound-theme-freedesktop
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
