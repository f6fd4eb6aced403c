// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/WaveDecoder.h"
#include "audio/WaveHeader.h"

#include <memory>

namespace sonavik {

class VoiceBytes;

// Opens the MPEG Layer I, II or III stream in the voice's data chunk through
// libmpg123, told to print nothing; the stream's first frame gives the rate
// and channel count. The length is the fact chunk's, or the decoder's estimate
// without one. Refuses a stream of which no frame can be decoded.
DecoderResult openMpegDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header);

} // namespace sonavik
