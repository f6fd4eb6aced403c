#pragma once

#include <cstdint>
#include <string>

namespace sonavik::test {

inline std::string littleEndian32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Filler that holds no 'R', so it can never hold a signature.
inline std::string junk(std::size_t count)
{
    std::string bytes;
    bytes.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes += "junk"[i % 4];
    return bytes;
}

// The 16 bytes "RIFF", size, "WAVEfmt ": the shortest voice a scan finds.
inline std::string riffHeader(std::uint32_t riffSize)
{
    return "RIFF" + littleEndian32(riffSize) + "WAVEfmt ";
}

// A complete 8-bit mono PCM WAVE file holding `data` as its samples.
inline std::string wave(const std::string& data)
{
    const std::string fmt = littleEndian32(16) + std::string("\x01\x00\x01\x00", 4) + littleEndian32(8000) + littleEndian32(8000)
        + std::string("\x01\x00\x08\x00", 4);
    return riffHeader(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size())) + fmt + "data"
        + littleEndian32(static_cast<std::uint32_t>(data.size())) + data;
}

// A WAVE file of 44 + dataBytes bytes.
inline std::string wave(std::size_t dataBytes)
{
    return wave(junk(dataBytes));
}

} // namespace sonavik::test
