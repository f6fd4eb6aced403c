// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/WaveDecoder.h"
#include "audio/WaveHeader.h"

#include <memory>

namespace sonavik {

class VoiceBytes;

// Reads integer PCM of 8 to 32 bits a sample straight from the data chunk,
// for the layouts libsndfile does not know, as Wwise's. Refuses other widths
// and a block alignment that is not a frame.
DecoderResult openPcmDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header);

} // namespace sonavik
