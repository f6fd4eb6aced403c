// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceDetails.h"

#include <string>

namespace sonavik {

// The voice label's tooltip: what the voice is, one line each for the encoding,
// the rate and channels and the duration ("PCM 16 bit", "22050 Hz, 2 ch",
// "0:01.20"); a part the header does not give is left out. A voice the player
// refuses ends with why.
std::string voiceDetailsText(const VoiceDetails& details);

} // namespace sonavik
