// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/media/WaveDecoder.h"
#include "platform/media/WaveHeader.h"

#include <memory>
#include <string>

namespace sonavik {

// Opens every playable encoding but MPEG through libsndfile. `header` is what
// readWaveHeader() found: its fact chunk bounds the length of a compressed
// encoding, and it names the encoding when libsndfile refuses the file.
// Throws EMCIDeviceError saying why the file cannot be played.
std::unique_ptr<WaveDecoder> openSndfileDecoder(const std::string& path, const WaveHeader& header);

} // namespace sonavik
