#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch DESTDIR and checks that everything lands where
# a desktop, man, the shells and a software centre look for it, that each file
# passes its validator, and that the installed programs run.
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

[ -s "$usr/share/sonavik/translations/sonavik_en.qm" ] || fail "the English texts are not in DATADIR/sonavik"

module=$(find "$usr/lib" -path '*/sonavik/sonavik-ffmpeg.so' -type f)
[ -n "$module" ] || fail "the FFmpeg module is not in LIBDIR/sonavik"
# They link only system libraries and load the module by its full path.
for file in "$usr/bin/sonavik" "$usr/bin/sonavik-cli" "$module"; do
  ! readelf -d "$file" | grep -E '\((RUNPATH|RPATH)\)' || fail "$file has a run path"
done

entry="$usr/share/applications/sonavik.desktop"
[ -f "$entry" ] || fail "no desktop entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
for line in 'Name=Sonavik' 'Exec=sonavik %f' 'Icon=sonavik' 'Categories=Audio;AudioVideo;'; do
  grep -qxF "$line" "$entry" || fail "the entry lacks $line"
done
grep -q '^Comment=' "$entry" && grep -q '^Comment\[ja\]=' "$entry" || fail "the entry lacks a comment"

# The manual pages render without a warning and name every command and option
# that the programs' usage names.
for program in sonavik sonavik-cli; do
  page="$usr/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "no manual page for $program"
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot render $page"
  [ -z "$warnings" ] || fail "man warns of $program(1): $warnings"
  rendered=$(LC_ALL=C MANWIDTH=80 man --nh --nj -l "$page" 2>/dev/null)
  usage=$("$usr/bin/$program" --help)
  for word in $(grep -oE -- "[ [|]--?[a-z][a-z-]*|$program [a-z]+" <<<"$usage" | sed -E "s/^[ [|]|^$program //"); do
    grep -qwe "$word" <<<"$rendered" || fail "$program(1) does not tell of $word"
  done
  for section in 'EXIT STATUS' ENVIRONMENT FILES; do
    grep -qx "$section" <<<"$rendered" || fail "$program(1) has no $section"
  done
done

[ -f "$usr/share/bash-completion/completions/sonavik-cli" ] || fail "no bash completion"
[ -f "$usr/share/zsh/vendor-completions/_sonavik-cli" ] || fail "no zsh completion"
[ -f "$usr/share/fish/vendor_completions.d/sonavik-cli.fish" ] || fail "no fish completion"

doc="$usr/share/doc/sonavik"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
version=$("$usr/bin/sonavik-cli" --version | cut -d' ' -f2)
zcat "$doc/changelog.gz" | head -1 | grep -qF "sonavik ($version) " || fail "the changelog does not begin with $version"

metainfo=$(ls "$usr"/share/metainfo/*.metainfo.xml) || fail "no AppStream metadata"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
grep -qF '<launchable type="desktop-id">sonavik.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch the desktop entry"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"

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
