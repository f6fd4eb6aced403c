#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian packages as a distribution would: lintian, the AppStream
# metadata and the desktop entry through their validators, and what each
# depends on. Lintian may only object to the maintainer's address while it is
# still the default. Then it installs them and plays voices: sonavik alone
# plays PCM and refuses WMA naming sonavik-ffmpeg; with sonavik-ffmpeg, WMA
# plays too.
#
# Installed means unpacked over /usr in a mount namespace of this script's
# own (an overlay, read only): the programs run from the paths they were built
# for, and the system's packages are not touched. That takes root; without
# it, the install is skipped, saying so.
# usage: PackageCheck.sh sonavik_*.deb sonavik-ffmpeg_*.deb
set -euo pipefail
programs=$1
module=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for deb in "$programs" "$module"; do
  suppressed=()
  if dpkg-deb -f "$deb" Maintainer | grep -q '@localhost>$'; then
    suppressed=(--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog)
  fi
  echo "lintian $(basename "$deb"):"
  lintian --fail-on error,warning "${suppressed[@]}" "$deb"
done

[ "$(dpkg-deb -f "$programs" Package)" = sonavik ] || fail "$programs is not the package sonavik"
[ "$(dpkg-deb -f "$module" Package)" = sonavik-ffmpeg ] || fail "$module is not the package sonavik-ffmpeg"
version=$(dpkg-deb -f "$programs" Version)
depends=$(dpkg-deb -f "$programs" Depends)
! grep -qE 'libav|libswresample' <<<"$depends" || fail "sonavik depends on FFmpeg: $depends"
grep -qE 'libsndfile1' <<<"$depends" || fail "sonavik does not depend on libsndfile1: $depends"
grep -qE '(^|, )sonavik-ffmpeg(,|$)' <<<"$(dpkg-deb -f "$programs" Recommends)" ||
  fail "sonavik does not recommend sonavik-ffmpeg"
depends=$(dpkg-deb -f "$module" Depends)
grep -qF "sonavik (= $version)" <<<"$depends" || fail "sonavik-ffmpeg does not depend on sonavik $version: $depends"
grep -qE 'libavcodec[0-9]+' <<<"$depends" && grep -qE 'libavformat[0-9]+' <<<"$depends" ||
  fail "sonavik-ffmpeg does not depend on FFmpeg's libraries: $depends"
[ -z "$(dpkg-deb -c "$programs" | grep 'sonavik-ffmpeg\.so')" ] || fail "sonavik holds the FFmpeg module"
dpkg-deb -c "$programs" | grep -q '/usr/share/sonavik/translations/sonavik_en\.qm$' || fail "sonavik lacks its English texts"
dpkg-deb -c "$module" | grep -q '/usr/lib/.*/sonavik/sonavik-ffmpeg\.so$' || fail "sonavik-ffmpeg lacks the module"
echo "the Depends: sonavik has no FFmpeg and recommends sonavik-ffmpeg, which has FFmpeg and sonavik $version"

dpkg-deb -x "$programs" "$tree/sonavik"
dpkg-deb -x "$module" "$tree/sonavik-ffmpeg"
for metainfo in "$tree"/sonavik/usr/share/metainfo/*.metainfo.xml; do
  echo "appstreamcli validate --no-net $(basename "$metainfo"):"
  appstreamcli validate --no-net "$metainfo"
done
report=$(desktop-file-validate "$tree/sonavik/usr/share/applications/sonavik.desktop" 2>&1) &&
  [ -z "$report" ] || fail "desktop-file-validate: $report"
echo "desktop-file-validate accepts sonavik.desktop"

if ! unshare --mount true 2>/dev/null; then
  echo "SKIP: installing the packages needs a mount namespace of its own (root)"
  exit 0
fi

# A set of two voices: a second of PCM, then one of WMA 2.
tone() { ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i 'aevalsrc=0.5*sin(440*2*PI*t):s=22050:d=1' "$@"; }
tone -c:a pcm_s16le "$tree/pcm.wav"
tone -c:a wmav2 "$tree/wma.wav"
{ head -c 300 /dev/zero; cat "$tree/pcm.wav"; head -c 300 /dev/zero; cat "$tree/wma.wav"; } >"$tree/set.arc"

# Runs the rest of its arguments with the trees LAYERS (colon-separated, the
# first on top) laid over /usr; a system's own module is hidden when the
# layers have none, as it would stand in for the one not installed.
modules=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/sonavik
installed() {
  LAYERS=$1 MODULES=$modules SDL_AUDIODRIVER=dummy unshare --mount bash -c '
    set -e
    mount --make-rprivate /
    mount -t overlay sonavik-check -o "lowerdir=$LAYERS:/usr" /usr
    if [ -d "$MODULES" ] && [[ $LAYERS != *sonavik-ffmpeg* ]]; then mount -t tmpfs none "$MODULES"; fi
    exec "$@"' installed "${@:2}"
}

alone=$tree/sonavik/usr
[ "$(installed "$alone" sonavik-cli list "$tree/set.arc" | wc -l)" -eq 2 ] || fail "sonavik alone does not find the 2 voices"
installed "$alone" sonavik-cli play "$tree/set.arc" 1 || fail "sonavik alone does not play PCM"
if refusal=$(installed "$alone" sonavik-cli play "$tree/set.arc" 2 2>&1); then
  fail "sonavik alone played WMA"
fi
grep -qF 'install sonavik-ffmpeg' <<<"$refusal" || fail "sonavik alone refuses WMA without naming sonavik-ffmpeg: $refusal"
echo "sonavik alone plays PCM and refuses WMA: $refusal"

both=$tree/sonavik-ffmpeg/usr:$alone
installed "$both" sonavik-cli play "$tree/set.arc" 2 || fail "sonavik with sonavik-ffmpeg does not play WMA"
installed "$both" sonavik-cli play "$tree/set.arc" 1 || fail "sonavik with sonavik-ffmpeg does not play PCM"
echo "sonavik with sonavik-ffmpeg plays PCM and WMA"
