// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/WaveDecoder.h"
#include "audio/WaveHeader.h"

#include <memory>

namespace sonavik {

// Wwise's IMA ADPCM: blocks of blockAlign bytes, each channel's part in turn,
// and in each part a header (the first sample, 16 bits in the voice's byte
// order; the step index; a reserved byte) and then that channel's nibbles,
// low nibble first, all but the last one used. Refuses a block that holds no
// part for each channel.
DecoderResult openWwiseImaDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header);

// The frames of one channel that a part of `partBytes` bytes holds.
std::size_t wwiseImaFramesPerPart(std::size_t partBytes);

} // namespace sonavik
