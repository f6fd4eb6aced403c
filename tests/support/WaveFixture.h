// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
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

inline std::string littleEndian16(std::uint16_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A complete mono PCM WAVE file holding `data` as its samples.
inline std::string monoPcmWave(const std::string& data, std::uint32_t rate, std::uint16_t bitsPerSample)
{
    const std::uint16_t blockAlign = bitsPerSample / 8;
    const std::string fmt = littleEndian32(16) + littleEndian16(1) + littleEndian16(1) + littleEndian32(rate) +
        littleEndian32(rate * blockAlign) + littleEndian16(blockAlign) + littleEndian16(bitsPerSample);
    return riffHeader(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size())) + fmt + "data" +
        littleEndian32(static_cast<std::uint32_t>(data.size())) + data;
}

// A complete 8-bit mono 8000 Hz PCM WAVE file holding `data` as its samples.
inline std::string wave(const std::string& data)
{
    return monoPcmWave(data, 8000, 8);
}

// A WAVE file of 44 + dataBytes bytes.
inline std::string wave(std::size_t dataBytes)
{
    return wave(junk(dataBytes));
}

// A 16-bit mono PCM WAVE file of `frames` frames: a rising ramp (sample i is
// i * 37 modulo 2^16), so that a decoded sample tells where it came from.
inline std::string pcmWave(std::uint32_t frames, std::uint32_t rate = 8000)
{
    std::string samples;
    samples.reserve(2 * std::size_t{frames});
    for (std::uint32_t i = 0; i < frames; ++i)
        samples += littleEndian16(static_cast<std::uint16_t>(i * 37));
    return monoPcmWave(samples, rate, 16);
}

// A chunk as RIFF writes it: id, size, body and a pad byte after an odd body.
inline std::string chunk(const std::string& id, const std::string& body)
{
    return id + littleEndian32(static_cast<std::uint32_t>(body.size())) + body + std::string(body.size() % 2, '\0');
}

// The 8-bit mono PCM wave of `data` with `chunks` before its fmt chunk, as
// editors write JUNK, bext and LIST chunks.
inline std::string waveAfterChunks(const std::string& chunks, const std::string& data)
{
    const std::string plain = wave(data);
    return "RIFF" + littleEndian32(static_cast<std::uint32_t>(plain.size() - 8 + chunks.size())) + "WAVE" + chunks +
        plain.substr(12);
}

inline std::string bigEndian32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 3; i >= 0; --i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::string littleEndian64(std::uint64_t value)
{
    return littleEndian32(static_cast<std::uint32_t>(value)) + littleEndian32(static_cast<std::uint32_t>(value >> 32));
}

// The fmt chunk's body and the data chunk's of a wave that monoPcmWave() or
// waveAfterChunks() wrote: its last two chunks, the fmt chunk of 16 bytes.
inline std::string fmtBodyOf(const std::string& wave)
{
    return wave.substr(wave.find("fmt ", 12) + 8, 16);
}

inline std::string dataBodyOf(const std::string& wave)
{
    return wave.substr(wave.find("fmt ", 12) + 8 + 16 + 8);
}

// The same wave as RIFX writes it: every size, fmt field and 16-bit sample
// most significant byte first.
inline std::string rifxWave(const std::string& wave)
{
    const std::string fmt = fmtBodyOf(wave);
    std::string swapped;
    for (std::size_t at : {0, 2, 12, 14})
        swapped += std::string{fmt[at + 1], fmt[at]};
    const std::string rate{fmt[7], fmt[6], fmt[5], fmt[4]};
    const std::string byteRate{fmt[11], fmt[10], fmt[9], fmt[8]};
    const std::string fmtBe = swapped.substr(0, 4) + rate + byteRate + swapped.substr(4);
    std::string data = dataBodyOf(wave);
    if (fmt[14] == 16)
        for (std::size_t i = 0; i + 1 < data.size(); i += 2)
            std::swap(data[i], data[i + 1]);
    const std::string chunks =
        "fmt " + bigEndian32(16) + fmtBe + "data" + bigEndian32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFX" + bigEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The same wave as RF64 (or BW64) writes it: 32-bit sizes of all ones and the
// real ones in a ds64 chunk, which may claim a RIFF size of its own.
inline std::string rf64Wave(const std::string& wave, const char* id = "RF64", std::uint64_t riffSize = 0)
{
    const std::string data = dataBodyOf(wave);
    const std::uint64_t ownSize = 4 + 36 + 24 + 8 + data.size();
    const std::string ds64 = "ds64" + littleEndian32(28) + littleEndian64(riffSize ? riffSize : ownSize) +
        littleEndian64(data.size()) + littleEndian64(0) + littleEndian32(0);
    return id + littleEndian32(0xFFFFFFFF) + "WAVE" + ds64 + "fmt " + littleEndian32(16) + fmtBodyOf(wave) + "data" +
        littleEndian32(0xFFFFFFFF) + data;
}

// The same wave as a writer to a pipe leaves it: its RIFF size, and perhaps
// its data size, unset.
inline std::string streamedWave(const std::string& wave, std::uint32_t riffSize = 0xFFFFFFFF,
                                std::optional<std::uint32_t> dataSize = std::nullopt)
{
    std::string streamed = wave;
    streamed.replace(4, 4, littleEndian32(riffSize));
    if (dataSize)
        streamed.replace(streamed.find("fmt ", 12) + 8 + 16 + 4, 4, littleEndian32(*dataSize));
    return streamed;
}

} // namespace sonavik::test
