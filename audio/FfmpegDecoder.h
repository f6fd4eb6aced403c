// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/WaveDecoder.h"
#include "audio/WaveHeader.h"

#include <memory>

namespace sonavik {

class VoiceBytes;

// Opens the voice through the FFmpeg module, loaded now if it is not yet, with
// one decoding thread: the reader's. The first decoded frame gives the rate
// and channel count. The length is the fact chunk's, else XMA2's count of
// samples encoded, else FFmpeg's estimate, else what the data chunk holds at
// the fmt chunk's byte rate. Refuses the voice when the module cannot be had
// or the voice cannot be decoded.
DecoderResult openFfmpegDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header);

} // namespace sonavik
