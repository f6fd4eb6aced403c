#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a Debian package as a distribution would: lintian, then the AppStream
# metadata and the desktop entry it carries through their validators. Lintian
# may only object to the maintainer's address while it is still the default.
# usage: PackageCheck.sh PACKAGE.deb
set -euo pipefail
deb=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

suppressed=()
if dpkg-deb -f "$deb" Maintainer | grep -q '@localhost>$'; then
  suppressed=(--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog)
fi
echo "lintian $(basename "$deb"):"
lintian --fail-on error,warning "${suppressed[@]}" "$deb"

dpkg-deb -x "$deb" "$tree"
for metainfo in "$tree"/usr/share/metainfo/*.metainfo.xml; do
  echo "appstreamcli validate --no-net $(basename "$metainfo"):"
  appstreamcli validate --no-net "$metainfo"
done
report=$(desktop-file-validate "$tree/usr/share/applications/sonavik.desktop" 2>&1) &&
  [ -z "$report" ] || { echo "FAIL: desktop-file-validate: $report" >&2; exit 1; }
echo "desktop-file-validate accepts sonavik.desktop"
