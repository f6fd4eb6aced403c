#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under Xvfb with a window manager, as a user does it: the voice list, Space to
# play its voice, then a click at the middle of the waveform. The voice's first
# half is a quiet square wave and its second a loud one, so the disk driver's
# capture tells where playback went: loud sound long before the first half could
# have played out, and no quiet sound after it.
#   VoiceStripX11Test.sh SONAVIK
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/ListSession.sh" "$1"

rate=8000
sox -D -n -r $rate -c 1 -b 16 "$work/quiet.wav" synth 4 square 200 vol 0.25
sox -D -n -r $rate -c 1 -b 16 "$work/loud.wav" synth 4 square 200 vol 0.75
sox -D "$work/quiet.wav" "$work/loud.wav" "$work/voice.wav"
{ printf 'ARC0'; cat "$work/voice.wav"; } >"$work/set.arc"

openList
xdotool key space
for _ in $(seq 100); do sounded && break; sleep 0.1; done
sounded || fail "the voice did not play"

# The waveform spans the list's width, 4 pixels in from each side, its middle
# 118 pixels above the window's bottom edge (the status line, the volume row and half its height).
eval "$(xdotool getwindowgeometry --shell "$list")"
xdotool mousemove --window "$list" $((WIDTH / 2)) $((HEIGHT - 118)) click 1
sleep 5

# The captured 32-bit floats: how many quiet ones before the first loud one,
# how many after it. sox's square waves are band-limited: 95 % of their samples
# lie on the level, the rest on the edges, away from the other wave's level.
od -An -v -f -w4 "$capture" | awk -v plateau=$((4 * rate * 95 / 100)) '
  { level = $1 < 0 ? -$1 : $1 }
  level > 0.5 { loud++; next }
  level > 0.2 && level < 0.3 && loud == 0 { quietBefore++; next }
  level > 0.2 && level < 0.3 { quietAfter++ }
  END {
    printf "quiet before the jump %d, loud %d, quiet after it %d (a half: %d)\n", quietBefore, loud, quietAfter, plateau
    exit !(quietBefore < plateau / 2 && loud > plateau * 0.9 && loud <= plateau && quietAfter == 0)
  }' || fail "the click did not move playback to the second half"
