// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/WaveHeader.h"

#include "audio/EMCIDeviceError.h"
#include "audio/VoiceBytes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sonavik {

namespace {

constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kMinFmtBytes = 16;
// WAVE_FORMAT_EXTENSIBLE: the sub-format's GUID, which for a format tag is the
// tag followed by a fixed tail.
constexpr std::size_t kExtensibleFmtBytes = 40;
constexpr std::size_t kSubFormatAt = 24;
constexpr std::uint8_t kTagGuidTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// XMA2WAVEFORMATEX: the count of samples encoded.
constexpr std::size_t kXmaSamplesAt = 24;
constexpr std::size_t kXmaFmtBytes = 28;
// The chunks a real file holds are few; a walk this long is junk.
constexpr int kMaxChunks = 1000;

std::uint32_t littleEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

[[noreturn]] void refuse(RefusalReason reason)
{
    throw EMCIDeviceError(PlayRefusal(reason));
}

// True when all `count` bytes came; a failed read throws, as it says nothing of the header.
bool readWhole(VoiceBytes& voice, std::uint64_t offset, unsigned char* buffer, std::size_t count)
{
    if (voice.readAt(offset, buffer, count) == count)
        return true;
    if (offset + count <= voice.size())
        throw EMCIDeviceError(PlayRefusal(RefusalReason::CannotRead, 0, voice.failure()));
    return false;
}

void takeSubFormat(const unsigned char* guid, WaveHeader& header)
{
    header.extensible = true;
    std::copy_n(guid, header.subFormat.size(), header.subFormat.begin());
    const bool standsForTag = std::memcmp(guid + 2, kTagGuidTail, sizeof kTagGuidTail) == 0;
    header.format = standsForTag ? static_cast<std::uint16_t>(littleEndian(guid, 2)) : kWaveFormatExtensible;
}

void readFmt(VoiceBytes& voice, std::uint64_t offset, std::uint32_t size, WaveHeader& header)
{
    std::array<unsigned char, kExtensibleFmtBytes> fmt{};
    if (size < kMinFmtBytes)
        refuse(RefusalReason::FmtTooShort);
    if (offset + size > voice.size() || !readWhole(voice, offset, fmt.data(), std::min<std::size_t>(size, fmt.size())))
        refuse(RefusalReason::FmtCutShort);
    header.format = static_cast<std::uint16_t>(littleEndian(&fmt[0], 2));
    header.channels = static_cast<std::uint16_t>(littleEndian(&fmt[2], 2));
    header.rate = littleEndian(&fmt[4], 4);
    header.byteRate = littleEndian(&fmt[8], 4);
    header.blockAlign = static_cast<std::uint16_t>(littleEndian(&fmt[12], 2));
    header.bitsPerSample = static_cast<std::uint16_t>(littleEndian(&fmt[14], 2));
    if (header.format == kWaveFormatExtensible && size >= kExtensibleFmtBytes)
        takeSubFormat(&fmt[kSubFormatAt], header);
    else if (header.format == kWaveFormatXma2 && size >= kXmaFmtBytes)
        header.xmaFrames = littleEndian(&fmt[kXmaSamplesAt], 4);
}

void checkRiffWave(VoiceBytes& voice)
{
    std::array<unsigned char, kRiffHeaderBytes> riff{};
    const bool whole = readWhole(voice, 0, riff.data(), riff.size());
    if (whole && std::memcmp(riff.data(), "RIFX", 4) == 0)
        refuse(RefusalReason::BigEndian);
    if (!whole || std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(&riff[8], "WAVE", 4) != 0)
        refuse(RefusalReason::NotRiffWave);
}

} // namespace

WaveHeader readWaveHeader(VoiceBytes& voice)
{
    checkRiffWave(voice);
    const std::uint64_t voiceBytes = voice.size();
    WaveHeader header;
    bool haveFmt = false;
    bool haveData = false;
    std::array<unsigned char, kChunkHeaderBytes> head{};
    std::uint64_t at = kRiffHeaderBytes;
    for (int chunk = 0; chunk < kMaxChunks && readWhole(voice, at, head.data(), head.size()); ++chunk) {
        const std::uint32_t size = littleEndian(&head[4], 4);
        const std::uint64_t body = at + kChunkHeaderBytes;
        if (!haveFmt && std::memcmp(head.data(), "fmt ", 4) == 0) {
            readFmt(voice, body, size, header);
            haveFmt = true;
        } else if (!header.factFrames && std::memcmp(head.data(), "fact", 4) == 0 && size >= 4) {
            std::array<unsigned char, 4> frames{};
            if (readWhole(voice, body, frames.data(), frames.size()))
                header.factFrames = littleEndian(frames.data(), 4);
        } else if (!haveData && std::memcmp(head.data(), "data", 4) == 0) {
            header.dataStart = body;
            header.dataBytes = std::min<std::uint64_t>(size, voiceBytes - std::min(voiceBytes, body));
            haveData = true;
        }
        at = body + size + (size & 1U);
    }
    if (!haveFmt)
        refuse(RefusalReason::NoFmtChunk);
    if (!haveData)
        refuse(RefusalReason::NoDataChunk);
    return header;
}

} // namespace sonavik
