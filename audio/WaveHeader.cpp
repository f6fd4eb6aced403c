// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/WaveHeader.h"

#include "audio/VoiceBytes.h"
#include "base/LittleEndian.h"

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
constexpr std::size_t kChannelMaskAt = 20;
constexpr std::size_t kSubFormatAt = 24;
constexpr std::uint8_t kTagGuidTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// XMA2WAVEFORMATEX: the count of samples encoded.
constexpr std::size_t kXmaSamplesAt = 24;
constexpr std::size_t kXmaFmtBytes = 28;
// The chunks a real file holds are few; a walk this long is junk.
constexpr int kMaxChunks = 1000;

// True when all `count` bytes came; a failed read is refused, as it says nothing of the header.
Result<bool, PlayRefusal> readWhole(VoiceBytes& voice, std::uint64_t offset, unsigned char* buffer, std::size_t count)
{
    if (voice.readAt(offset, buffer, count) == count)
        return true;
    if (offset + count <= voice.size())
        return PlayRefusal(RefusalReason::CannotRead, 0, voice.failure());
    return false;
}

void takeSubFormat(const unsigned char* guid, WaveHeader& header)
{
    header.extensible = true;
    std::copy_n(guid, header.subFormat.size(), header.subFormat.begin());
    const bool standsForTag = std::memcmp(guid + 2, kTagGuidTail, sizeof kTagGuidTail) == 0;
    header.format = standsForTag ? littleEndian16(guid) : kWaveFormatExtensible;
}

Result<void, PlayRefusal> readFmt(VoiceBytes& voice, std::uint64_t offset, std::uint32_t size, WaveHeader& header)
{
    std::array<unsigned char, kExtensibleFmtBytes> fmt{};
    if (size < kMinFmtBytes)
        return PlayRefusal(RefusalReason::FmtTooShort);
    if (offset + size > voice.size())
        return PlayRefusal(RefusalReason::FmtCutShort);
    const Result<bool, PlayRefusal> whole =
        readWhole(voice, offset, fmt.data(), std::min<std::size_t>(size, fmt.size()));
    if (!whole)
        return whole.error();
    if (!*whole)
        return PlayRefusal(RefusalReason::FmtCutShort);
    header.format = littleEndian16(&fmt[0]);
    header.channels = littleEndian16(&fmt[2]);
    header.rate = littleEndian32(&fmt[4]);
    header.byteRate = littleEndian32(&fmt[8]);
    header.blockAlign = littleEndian16(&fmt[12]);
    header.bitsPerSample = littleEndian16(&fmt[14]);
    if (header.format == kWaveFormatExtensible && size >= kExtensibleFmtBytes) {
        header.channelMask = littleEndian32(&fmt[kChannelMaskAt]);
        takeSubFormat(&fmt[kSubFormatAt], header);
    } else if (header.format == kWaveFormatXma2 && size >= kXmaFmtBytes)
        header.xmaFrames = littleEndian32(&fmt[kXmaSamplesAt]);
    return {};
}

Result<void, PlayRefusal> readFact(VoiceBytes& voice, std::uint64_t offset, WaveHeader& header)
{
    std::array<unsigned char, 4> frames{};
    const Result<bool, PlayRefusal> whole = readWhole(voice, offset, frames.data(), frames.size());
    if (!whole)
        return whole.error();
    if (*whole)
        header.factFrames = littleEndian32(frames.data());
    return {};
}

Result<void, PlayRefusal> checkRiffWave(VoiceBytes& voice)
{
    std::array<unsigned char, kRiffHeaderBytes> riff{};
    const Result<bool, PlayRefusal> whole = readWhole(voice, 0, riff.data(), riff.size());
    if (!whole)
        return whole.error();
    if (*whole && std::memcmp(riff.data(), "RIFX", 4) == 0)
        return PlayRefusal(RefusalReason::BigEndian);
    if (!*whole || std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(&riff[8], "WAVE", 4) != 0)
        return PlayRefusal(RefusalReason::NotRiffWave);
    return {};
}

} // namespace

Result<WaveHeader, PlayRefusal> readWaveHeader(VoiceBytes& voice)
{
    if (Result<void, PlayRefusal> riff = checkRiffWave(voice); !riff)
        return riff.error();
    const std::uint64_t voiceBytes = voice.size();
    WaveHeader header;
    bool haveFmt = false;
    bool haveData = false;
    std::array<unsigned char, kChunkHeaderBytes> head{};
    std::uint64_t at = kRiffHeaderBytes;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        const Result<bool, PlayRefusal> whole = readWhole(voice, at, head.data(), head.size());
        if (!whole)
            return whole.error();
        if (!*whole)
            break;
        const std::uint32_t size = littleEndian32(&head[4]);
        const std::uint64_t body = at + kChunkHeaderBytes;
        if (!haveFmt && std::memcmp(head.data(), "fmt ", 4) == 0) {
            if (Result<void, PlayRefusal> fmt = readFmt(voice, body, size, header); !fmt)
                return fmt.error();
            haveFmt = true;
        } else if (!header.factFrames && std::memcmp(head.data(), "fact", 4) == 0 && size >= 4) {
            if (Result<void, PlayRefusal> fact = readFact(voice, body, header); !fact)
                return fact.error();
        } else if (!haveData && std::memcmp(head.data(), "data", 4) == 0) {
            header.dataStart = body;
            header.dataBytes = std::min<std::uint64_t>(size, voiceBytes - std::min(voiceBytes, body));
            haveData = true;
        }
        at = body + size + (size & 1U);
    }
    if (!haveFmt)
        return PlayRefusal(RefusalReason::NoFmtChunk);
    if (!haveData)
        return PlayRefusal(RefusalReason::NoDataChunk);
    return header;
}

} // namespace sonavik
