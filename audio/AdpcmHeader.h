// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"

#include <optional>

namespace sonavik {

struct WaveHeader;

// What in an MS ADPCM header no decoder can work with: samples of other than
// 4 bits, more than two channels, a block shorter than its header, or a count
// of samples per block that its block does not hold. Nothing for a sound one.
std::optional<PlayRefusal> msAdpcmFault(const WaveHeader& header);

} // namespace sonavik
