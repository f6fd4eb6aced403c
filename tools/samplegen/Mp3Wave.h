// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace sonavik::samplegen {

// Wraps an MPEG Layer III stream into a RIFF WAVE file (WAVE_FORMAT_MPEGLAYER3
// with a fact chunk), which libsndfile reads but does not write.
std::string mp3InWave(const std::string& stream, int rate, int channels, std::uint64_t frames);

} // namespace sonavik::samplegen
