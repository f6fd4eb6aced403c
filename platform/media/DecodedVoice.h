#pragma once

#include <cstdint>
#include <vector>

namespace sonavik {

// A whole voice as interleaved 32-bit float samples.
struct DecodedVoice {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    std::uint64_t frames() const { return channels > 0 ? samples.size() / static_cast<unsigned>(channels) : 0; }
};

} // namespace sonavik
