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
inline constexpr std::uint16_t kWaveFormatImaAdpcm = 0x0011;
inline constexpr std::uint16_t kWaveFormatMsAdpcm = 0x0002;

// The RIFF forms a voice comes in: "RIFF" with "WAVE" or "XWMA", "RIFX" (every
// number big-endian), "RF64" and "BW64" (64-bit sizes in a ds64 chunk).
enum class WaveForm { Riff, Rifx, Rf64, Bw64, Xwma };

// Game engines' own layouts of standard tags.
enum class WaveLayout {
    Standard,
    WwisePcm, // WAVE_FORMAT_EXTENSIBLE with a 24-byte fmt chunk and no sub-format: PCM
    WwiseIma, // MS ADPCM's tag with a short fmt chunk: IMA ADPCM in Wwise's blocks
};

// What a RIFF WAVE file says of itself in its fmt, fact and data chunks.
struct WaveHeader {
    WaveForm form = WaveForm::Riff;
    WaveLayout layout = WaveLayout::Standard;
    // The format tag; for WAVE_FORMAT_EXTENSIBLE the one its sub-format stands
    // for, or kWaveFormatExtensible when the sub-format stands for no tag.
    std::uint16_t format = 0;
    bool extensible = false;
    // The sub-format's GUID of WAVE_FORMAT_EXTENSIBLE; zeros otherwise.
    Guid subFormat{};
    // The speaker positions of the channels of WAVE_FORMAT_EXTENSIBLE and of
    // Wwise's PCM; 0 otherwise.
    std::uint32_t channelMask = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    // The fact chunk's frame count, when there is one that the data can hold.
    std::optional<std::uint32_t> factFrames;
    // The frames an XMA2 fmt chunk says are encoded, when it says so.
    std::optional<std::uint32_t> xmaFrames;
    std::uint64_t dataStart = 0;
    // The data chunk's size, cut at the end of the voice.
    std::uint64_t dataBytes = 0;
    // The data chunk's size was left unset: the data reaches to the voice's end.
    bool dataSizeUnset = false;
};

// Walks the chunks of the voice and takes the first fmt, fact and data chunk,
// in any order, and the ds64 chunk of RF64 and BW64. A data size left unset
// (all ones, or 0 in a voice whose RIFF size is unset too) reaches to the
// voice's end. Refuses a voice of no form of WaveForm, or without a whole fmt
// chunk (16 bytes or more) and a data chunk.
Result<WaveHeader, PlayRefusal> readWaveHeader(VoiceBytes& voice);

} // namespace sonavik
