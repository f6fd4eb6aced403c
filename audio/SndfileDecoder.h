// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/WaveDecoder.h"
#include "audio/WaveHeader.h"

#include <memory>

namespace sonavik {

class VoiceBytes;

// Opens the stock wave encodings but MPEG through libsndfile, which reads the
// voice's bytes through virtual I/O. `header` is what readWaveHeader() found:
// its fact chunk bounds the length of a compressed encoding, and it names the
// encoding when libsndfile refuses the voice. Refuses a voice that cannot be
// played so.
DecoderResult openSndfileDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header);

} // namespace sonavik
