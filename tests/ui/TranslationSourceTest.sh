#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the translation sources hold every text of the code, and only
# those: lupdate, run on a copy as the sonavik_lupdate target runs it, must
# leave the copy as it was.
# usage: TranslationSourceTest.sh LUPDATE SOURCE-FOLDER TEXT-FOLDER...
set -euo pipefail
lupdate=$1
source=$2
shift 2
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for ts in "$source"/translations/*.ts; do
  cp "$ts" "$copy/"
  (cd "$source" && "$lupdate" -silent -locations none -no-obsolete -I "$source" "$@" -ts "$copy/$(basename "$ts")")
  if ! diff -u "$ts" "$copy/$(basename "$ts")"; then
    echo "FAIL: $(basename "$ts") is behind the code's texts: run the target sonavik_lupdate and translate" >&2
    exit 1
  fi
  echo "$(basename "$ts") holds every text of the code"
done
