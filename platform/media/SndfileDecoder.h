// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/media/WaveDecoder.h"
#include "platform/media/WaveHeader.h"

#include <memory>

namespace sonavik {

class VoiceBytes;

// Opens every playable encoding but MPEG in `bytes` through libsndfile, which
// reads them until the decoder goes. `header` is what readWaveHeader() found: its fact chunk bounds the length of a
// compressed encoding, and it names the encoding when libsndfile refuses the file. Throws EMCIDeviceError saying why
// the file cannot be played.
std::unique_ptr<WaveDecoder> openSndfileDecoder(std::unique_ptr<VoiceBytes> bytes, const WaveHeader& header);

} // namespace sonavik
