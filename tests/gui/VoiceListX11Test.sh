#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under Xvfb with a window manager, as a user does it: the menu button, L for the
# voice list, Down, Enter. Voice 1 is silent and voice 2 a tone, so sound in the
# disk driver's capture means voice 2 played, and nothing before Enter played.
#   VoiceListX11Test.sh SONAVIK
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/ListSession.sh" "$1"

sox -D -n -r 8000 -c 1 -b 16 "$work/silent.wav" trim 0 0.5
sox -D -n -r 8000 -c 1 -b 16 "$work/tone.wav" synth 0.5 square 440 vol 0.5
{ printf 'ARC0'; cat "$work/silent.wav" "$work/tone.wav"; } >"$work/set.arc"

openList
sounded && fail "something played before Enter"
xdotool key Down Return
for _ in $(seq 100); do sounded && exit 0; sleep 0.1; done
fail "voice 2 did not play"
