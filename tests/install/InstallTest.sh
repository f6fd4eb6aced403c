#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch DESTDIR and checks that everything lands where
# a desktop looks for it, and that the installed programs run.
# usage: InstallTest.sh BUILD-FOLDER SAMPLE-SET-GENERATOR
set -euo pipefail
build=$1
samplegen=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
usr="$dest/usr"

for program in sonavik sonavik-cli; do
  [ -x "$usr/bin/$program" ] || fail "$program is not in bin"
done

[ -n "$(find "$usr/lib" -path '*/sonavik/sonavik-ffmpeg.so' -type f)" ] || fail "the FFmpeg module is not in LIBDIR/sonavik"

entry="$usr/share/applications/sonavik.desktop"
[ -f "$entry" ] || fail "no desktop entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
for line in 'Name=Sonavik' 'Exec=sonavik %f' 'Icon=sonavik' 'Categories=Audio;AudioVideo;'; do
  grep -qxF "$line" "$entry" || fail "the entry lacks $line"
done
grep -q '^Comment=' "$entry" && grep -q '^Comment\[ja\]=' "$entry" || fail "the entry lacks a comment"

for size in 16 22 24 32 48 64 128 256; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/sonavik.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done

"$usr/bin/sonavik-cli" --version | grep -qx 'sonavik-cli [0-9.]*' || fail "sonavik-cli --version"
"$usr/bin/sonavik" --version | grep -qx 'sonavik [0-9.]*' || fail "sonavik --version"
"$samplegen" "$dest/set.arc"
listed=$("$usr/bin/sonavik-cli" list "$dest/set.arc") || fail "the installed sonavik-cli list failed"
[ -n "$listed" ] || fail "the installed sonavik-cli list found no voice"
echo "installed and ran: $(echo "$listed" | wc -l) voices listed"
