// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/Encodings.h"
#include "audio/PlayRefusal.h"
#include "base/Result.h"

#include <cstdint>
#include <optional>

namespace sonavik {

class VoiceBytes;

inline constexpr std::uint16_t kWaveFormatPcm = 0x0001;
inline constexpr std::uint16_t kWaveFormatIeeeFloat = 0x0003;
inline constexpr std::uint16_t kWaveFormatMpeg = 0x0050;
inline constexpr std::uint16_t kWaveFormatALaw = 0x0006;
inline constexpr std::uint16_t kWaveFormatMuLaw = 0x0007;
inline constexpr std::uint16_t kWaveFormatMpegLayer3 = 0x0055;
inline constexpr std::uint16_t kWaveFormatXma2 = 0x0166;
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

// What a RIFF WAVE file says of itself in its fmt, fact and data chunks.
struct WaveHeader {
    // The format tag; for WAVE_FORMAT_EXTENSIBLE the one its sub-format stands
    // for, or kWaveFormatExtensible when the sub-format stands for no tag.
    std::uint16_t format = 0;
    bool extensible = false;
    // The sub-format's GUID of WAVE_FORMAT_EXTENSIBLE; zeros otherwise.
    Guid subFormat{};
    // WAVE_FORMAT_EXTENSIBLE's speaker positions of the channels; 0 otherwise.
    std::uint32_t channelMask = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    // The fact chunk's frame count, when there is one.
    std::optional<std::uint32_t> factFrames;
    // The frames an XMA2 fmt chunk says are encoded, when it says so.
    std::optional<std::uint32_t> xmaFrames;
    std::uint64_t dataStart = 0;
    // The data chunk's size, cut at the end of the voice.
    std::uint64_t dataBytes = 0;
};

// Walks the chunks of the voice and takes the first fmt, fact and data chunk,
// in any order. Refuses a voice that is no little-endian RIFF WAVE file with a
// whole fmt chunk (16 bytes or more) and a data chunk.
Result<WaveHeader, PlayRefusal> readWaveHeader(VoiceBytes& voice);

} // namespace sonavik
