#pragma once

#include <cstdint>
#include <string>

namespace sonavik::test {

// A complete 16-bit mono PCM RIFF WAVE file of `frames` frames: a rising ramp, so
// two voices of different lengths never hold the same bytes.
inline std::string pcmWave(std::uint32_t frames, std::uint32_t rate = 8000)
{
    auto le = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const std::uint32_t dataSize = frames * 2;
    std::string wave = "RIFF";
    le(wave, 36 + dataSize, 4);
    wave += "WAVEfmt ";
    le(wave, 16, 4);
    le(wave, 1, 2);
    le(wave, 1, 2);
    le(wave, rate, 4);
    le(wave, rate * 2, 4);
    le(wave, 2, 2);
    le(wave, 16, 2);
    wave += "data";
    le(wave, dataSize, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        le(wave, (i * 37) & 0xFFFF, 2);
    return wave;
}

} // namespace sonavik::test
