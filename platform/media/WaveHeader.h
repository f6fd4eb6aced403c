// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonavik {

inline constexpr std::uint16_t kWaveFormatPcm = 0x0001;
inline constexpr std::uint16_t kWaveFormatIeeeFloat = 0x0003;
inline constexpr std::uint16_t kWaveFormatALaw = 0x0006;
inline constexpr std::uint16_t kWaveFormatMuLaw = 0x0007;
inline constexpr std::uint16_t kWaveFormatMpegLayer3 = 0x0055;
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

// What a RIFF WAVE file says of itself in its fmt, fact and data chunks.
struct WaveHeader {
    // The format tag; for WAVE_FORMAT_EXTENSIBLE the one its sub-format names.
    std::uint16_t format = 0;
    bool extensible = false;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    // The fact chunk's frame count, when there is one.
    std::optional<std::uint32_t> factFrames;
    std::uint64_t dataStart = 0;
    // The data chunk's size, cut at the end of the file.
    std::uint64_t dataBytes = 0;
};

class VoiceBytes;

// Walks the chunks of the wave file in `bytes` and takes the first fmt, fact
// and data chunk, in any order. Throws EMCIDeviceError saying why when the
// file is no little-endian RIFF WAVE file with a whole fmt chunk (16 bytes or
// more) and a data chunk, or when a read of it fails.
WaveHeader readWaveHeader(VoiceBytes& bytes);

// The encoding's common name ("MS ADPCM"), or "format 0x0031" for one without.
std::string formatName(std::uint16_t format);

} // namespace sonavik
