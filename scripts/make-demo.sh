#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fills a start directory with the ready demo set-up, its help document in
# the user's language: the one the launcher puts into a new start directory.
#
#   make-demo.sh MAKE_DEMO START_DIRECTORY
#
# MAKE_DEMO is the built velmora_make_demo.
set -euo pipefail
make_demo=$1 start=$2
resources=$(dirname "$0")/../resources
# shellcheck source=resources/help-language.sh
. "$resources/help-language.sh"
language=$(help_language)
help=$resources/2.htm
[ "$language" = ru ] || help=$resources/2.$language.htm
"$make_demo" "$start" "$help"
