#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the run path (RUNPATH or RPATH) of every program and shared object the
# build makes: an empty entry or one relative to the working folder would have
# the loader take libraries from wherever a user runs the program.
# usage: RunPathTest.sh BUILD-FOLDER FILE...  (the FILEs must be among those checked)
set -euo pipefail
build=$1
shift
fail() { echo "FAIL: $*" >&2; exit 1; }

checked=()
while IFS= read -r -d '' file; do
  head -c 4 "$file" | grep -q $'^\x7fELF' || continue
  dynamic=$(readelf -d "$file" 2>/dev/null) || continue
  checked+=("$file")
  while IFS= read -r line; do
    echo "$file: $line"
    paths=$(sed -E 's/.*path: \[(.*)\]$/\1/' <<<"$line")
    IFS=: read -r -a entries <<<"$paths:"
    for entry in "${entries[@]}"; do
      [[ -n $entry ]] || fail "$file: the run path [$paths] has an empty entry, the working folder"
      [[ $entry == /* || $entry == '$ORIGIN'* || $entry == '${ORIGIN}'* ]] ||
        fail "$file: the run path [$paths] has $entry, relative to the working folder"
    done
  done < <(grep -E '\((RUNPATH|RPATH)\)' <<<"$dynamic" || true)
done < <(find "$build" -path "$build/CMakeFiles" -prune -o -path '*/CMakeFiles/*' -prune -o -type f \
  \( -perm -u+x -o -name '*.so*' \) -print0)

for file in "$@"; do
  [[ " ${checked[*]} " == *" $file "* ]] || fail "$file was not checked"
done
echo "checked the run paths of ${#checked[@]} files"
