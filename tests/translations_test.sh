#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each translation holds every text of the sources, each one translated:
# lupdate, run over a copy of its .ts file, finds nothing new and nothing
# gone, and no text is left unfinished.
#
#   translations_test.sh LUPDATE SOURCE_DIR FOLDER...
set -euo pipefail
lupdate=$1 source=$2
shift 2

. "$(dirname "$0")/support/shell_test.sh"

for ts in "$source"/translations/*.ts; do
    name=$(basename "$ts")
    echo "$name"
    copy=$scratch/$name
    cp "$ts" "$copy"
    (cd "$source" && "$lupdate" -silent -locations none -no-obsolete "$@" -ts "$copy")
    diff "$ts" "$copy" >&2 \
        || fail "$name does not match the sources: refresh it (cmake --build build --target velmora_lupdate) and translate what is new"
    if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"' "$ts" >&2; then
        fail "$name has texts without a translation"
    fi
done
echo "PASS"
