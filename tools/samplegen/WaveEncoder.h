// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace sonavik::samplegen {

// The encodings a voice can be written in. G721Adpcm is one that libsndfile
// writes but a stock wave device does not play.
enum class Codec {
    PcmU8,
    Pcm16,
    Pcm24,
    Pcm32,
    Float,
    ALaw,
    MuLaw,
    ImaAdpcm,
    MsAdpcm,
    Gsm610,
    Mp3,
    Extensible,
    G721Adpcm,
};

const char* codecName(Codec codec);

// A complete RIFF WAVE file holding the interleaved samples (in [-1, 1]) in
// `codec`. The same input always gives the same bytes. Throws
// std::runtime_error when libsndfile cannot write it.
std::string encodeWave(Codec codec, int rate, int channels, const std::vector<float>& samples);

} // namespace sonavik::samplegen
