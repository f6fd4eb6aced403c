// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/AdpcmHeader.h"

#include "audio/WaveHeader.h"

#include <string>

namespace sonavik {

namespace {

// Each channel's part of a block starts with a predictor index, a delta and two samples.
constexpr int kBlockHeaderBytesPerChannel = 7;

} // namespace

std::optional<PlayRefusal> msAdpcmFault(const WaveHeader& header)
{
    const int channels = header.channels;
    if (header.bitsPerSample != 4)
        return PlayRefusal(RefusalReason::AdpcmBits, header.format, std::to_string(header.bitsPerSample));
    if (channels > 2)
        return PlayRefusal(RefusalReason::AdpcmChannels, header.format, std::to_string(channels));
    if (header.blockAlign < kBlockHeaderBytesPerChannel * channels)
        return PlayRefusal(RefusalReason::AdpcmBlockTooShort, header.format, std::to_string(header.blockAlign));
    // Two samples in the block's header, then two to a byte.
    const int held = (header.blockAlign - kBlockHeaderBytesPerChannel * channels) * 2 / channels + 2;
    if (header.samplesPerBlock && *header.samplesPerBlock != held)
        return PlayRefusal(RefusalReason::AdpcmSamplesPerBlock, header.format, std::to_string(*header.samplesPerBlock));
    return std::nullopt;
}

} // namespace sonavik
