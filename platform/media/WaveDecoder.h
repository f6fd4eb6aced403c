#pragma once

#include "platform/media/DecodedVoice.h"

#include <cstddef>
#include <string>

namespace sonavik {

// No voice decodes to more samples than this (1 GiB of floats).
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{1} << 28;
// Nor to more samples per byte of its file than this: the densest codec a wave
// device plays (MPEG Layer III at its lowest rate) stays far below it, while a
// damaged header that claims a huge length is stopped long before memory runs out.
inline constexpr std::size_t kMaxSamplesPerFileByte = 64;

// Decodes the RIFF WAVE file at `path` whole. Accepts the encodings a stock
// wave device plays: PCM of 8, 16, 24 and 32 bits, IEEE float, A-law, mu-law,
// IMA ADPCM, MS ADPCM, GSM 6.10 and MPEG Layer III, also inside
// WAVE_FORMAT_EXTENSIBLE. Throws EMCIDeviceError with the decoder's message, or
// one saying why the file is refused, for anything else.
DecodedVoice decodeWave(const std::string& path);

} // namespace sonavik
