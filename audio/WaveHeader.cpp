// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/WaveHeader.h"

#include "audio/VoiceBytes.h"
#include "base/BigEndian.h"
#include "base/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sonavik {

namespace {

// Turns the RIFF container around a voice into a WaveHeader, without touching the samples.
// readWaveHeader() first checks the twelve-byte start, which settles the form and byte order, then
// walks from chunk to chunk, handing fmt, fact and ds64 bodies to their readers and working out
// the extent of the data itself. The reads go through readWhole(), which keeps a voice that ends
// too soon apart from a read that failed. Once the walk is over, a missing fmt or data chunk is
// refused and an implausible fact count dropped.
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kMinFmtBytes = 16;
// WAVE_FORMAT_EXTENSIBLE: the sub-format's GUID, which for a format tag is the
// tag followed by a fixed tail.
constexpr std::size_t kExtensibleFmtBytes = 40;
// The mask's four bytes end at 24, so Wwise's 24-byte fmt chunk still holds it whole.
constexpr std::size_t kChannelMaskAt = 20;
constexpr std::size_t kSubFormatAt = 24;
constexpr std::uint8_t kTagGuidTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// XMA2WAVEFORMATEX: the count of samples encoded.
constexpr std::size_t kXmaSamplesAt = 24;
// 24 + 4: the shortest fmt chunk that holds the whole sample count.
constexpr std::size_t kXmaFmtBytes = 28;
// The chunks a real file holds are few; a walk this long is junk.
constexpr int kMaxChunks = 1000;
// Wwise's PCM: WAVEFORMATEX, cbSize 6, valid bits and the channel mask.
constexpr std::uint32_t kWwisePcmFmtBytes = 24;
// Wwise's IMA ADPCM: WAVEFORMATEX with at most a samples-per-block word; MS
// ADPCM's own needs its coefficient table (50 bytes).
constexpr std::uint32_t kMsAdpcmFmtBytes = 50;
// No encoding of a wave file packs more frames into a byte of data than this
// (DFPWM's eight, MP3's one or two at its lowest rate): a fact chunk that
// claims more was never filled in, or is damaged.
constexpr std::uint64_t kMostFramesPerByte = 32;
// ds64: the RIFF size, then the data size.
constexpr std::size_t kDs64DataSizeAt = 8;
constexpr std::uint32_t kUnsetSize = 0xFFFFFFFF;

// The numbers of a voice in its form's byte order.
struct ByteOrder {
    bool big = false;
    std::uint16_t u16(const unsigned char* bytes) const { return big ? bigEndian16(bytes) : littleEndian16(bytes); }
    std::uint32_t u32(const unsigned char* bytes) const { return big ? bigEndian32(bytes) : littleEndian32(bytes); }
};

// True when all `count` bytes came; a failed read is refused, as it says nothing of the header.
Result<bool, PlayRefusal> readWhole(VoiceBytes& voice, std::uint64_t offset, unsigned char* buffer, std::size_t count)
{
    if (voice.readAt(offset, buffer, count) == count)
        return true;
    // In a voice of 100 bytes, 8 bytes wanted at 96 run past the end and give false, which each
    // caller judges for itself. The same 8 bytes at 90 should have come, so a short read there is
    // a refusal.
    if (offset + count <= voice.size())
        return PlayRefusal(RefusalReason::CannotRead,
                           voice.failure().value_or(FileError(FileErrorKind::ShortFile, {})));
    return false;
}

void takeSubFormat(const unsigned char* guid, WaveHeader& header)
{
    header.extensible = true;
    std::copy_n(guid, header.subFormat.size(), header.subFormat.begin());
    // The first two bytes are the tag, so the comparison starts after them and covers the other
    // fourteen.
    const bool standsForTag = std::memcmp(guid + 2, kTagGuidTail, sizeof kTagGuidTail) == 0;
    // A GUID of 01 00 and the fixed tail gives 0x0001, PCM. With another tail the extensible value
    // stays, and the decoder is chosen by the whole GUID.
    header.format = standsForTag ? littleEndian16(guid) : kWaveFormatExtensible;
}

void takeLayout(const unsigned char* fmt, std::uint32_t size, WaveHeader& header)
{
    // Reached only when readFmt() found the chunk too short for a sub-format. `extensible` stays
    // false, so from here on the voice counts as plain PCM, told apart by its layout alone.
    if (header.format == kWaveFormatExtensible && size == kWwisePcmFmtBytes) {
        header.layout = WaveLayout::WwisePcm;
        header.format = kWaveFormatPcm;
        header.channelMask = littleEndian32(fmt + kChannelMaskAt);
    } else if (header.format == kWaveFormatMsAdpcm && size < kMsAdpcmFmtBytes && header.bitsPerSample == 4) {
        header.layout = WaveLayout::WwiseIma;
    }
}

Result<void, PlayRefusal> readFmt(VoiceBytes& voice, std::uint64_t offset, std::uint32_t size, ByteOrder order,
                                  WaveHeader& header)
{
    std::array<unsigned char, kExtensibleFmtBytes> fmt{};
    if (size < kMinFmtBytes)
        return PlayRefusal(RefusalReason::FmtTooShort);
    // The whole stated chunk must lie within the voice, though at most 40 bytes of it are read
    // below. The 64-bit offset keeps the sum from wrapping.
    if (offset + size > voice.size())
        return PlayRefusal(RefusalReason::FmtCutShort);
    const Result<bool, PlayRefusal> whole =
        readWhole(voice, offset, fmt.data(), std::min<std::size_t>(size, fmt.size()));
    if (!whole)
        return whole.error();
    if (!*whole)
        return PlayRefusal(RefusalReason::FmtCutShort);
    header.format = order.u16(&fmt[0]);
    header.channels = order.u16(&fmt[2]);
    header.rate = order.u32(&fmt[4]);
    header.byteRate = order.u32(&fmt[8]);
    header.blockAlign = order.u16(&fmt[12]);
    header.bitsPerSample = order.u16(&fmt[14]);
    // The size tests guard the fields beyond the first 16 bytes: a shorter chunk leaves zeros in
    // `fmt`, which would otherwise pass for a mask, GUID or count. A 24-byte extensible chunk
    // fails this test and goes on to takeLayout().
    if (header.format == kWaveFormatExtensible && size >= kExtensibleFmtBytes) {
        header.channelMask = littleEndian32(&fmt[kChannelMaskAt]);
        takeSubFormat(&fmt[kSubFormatAt], header);
    } else if (header.format == kWaveFormatXma2 && size >= kXmaFmtBytes) {
        header.xmaFrames = littleEndian32(&fmt[kXmaSamplesAt]);
    } else {
        takeLayout(fmt.data(), size, header);
    }
    return {};
}

Result<void, PlayRefusal> readFact(VoiceBytes& voice, std::uint64_t offset, ByteOrder order, WaveHeader& header)
{
    std::array<unsigned char, 4> frames{};
    const Result<bool, PlayRefusal> whole = readWhole(voice, offset, frames.data(), frames.size());
    if (!whole)
        return whole.error();
    // A fact chunk cut off by the voice's end is no refusal; the count just stays empty.
    if (*whole)
        header.factFrames = order.u32(frames.data());
    return {};
}

// The ds64 chunk's data size, where it has a whole one.
Result<std::optional<std::uint64_t>, PlayRefusal> readDs64(VoiceBytes& voice, std::uint64_t offset, std::uint32_t size)
{
    std::array<unsigned char, 8> data{};
    // Needs 8 + 8 = 16 bytes. A shorter chunk yields an empty value, not a refusal, and the data
    // chunk's own size then decides.
    if (size < kDs64DataSizeAt + data.size())
        return std::optional<std::uint64_t>();
    const Result<bool, PlayRefusal> whole = readWhole(voice, offset + kDs64DataSizeAt, data.data(), data.size());
    if (!whole)
        return whole.error();
    if (!*whole)
        return std::optional<std::uint64_t>();
    // The low word comes first: a low word of 0 and a high word of 1 make 4294967296 bytes.
    return std::optional<std::uint64_t>(littleEndian32(data.data()) | std::uint64_t{littleEndian32(&data[4])} << 32);
}

struct RiffStart {
    WaveForm form;
    bool sizeUnset;
};

Result<RiffStart, PlayRefusal> checkRiffWave(VoiceBytes& voice)
{
    std::array<unsigned char, kRiffHeaderBytes> riff{};
    const Result<bool, PlayRefusal> whole = readWhole(voice, 0, riff.data(), riff.size());
    if (!whole)
        return whole.error();
    if (!*whole)
        return PlayRefusal(RefusalReason::NotRiffWave);
    const auto is = [&](std::size_t at, const char* word) { return std::memcmp(&riff[at], word, 4) == 0; };
    const bool wave = is(8, "WAVE");
    std::optional<WaveForm> form;
    // "XWMA" is accepted only after "RIFF"; the other forms must say "WAVE".
    if (is(0, "RIFF") && (wave || is(8, "XWMA")))
        form = wave ? WaveForm::Riff : WaveForm::Xwma;
    else if (wave && is(0, "RIFX"))
        form = WaveForm::Rifx;
    else if (wave && (is(0, "RF64") || is(0, "BW64")))
        form = is(0, "RF64") ? WaveForm::Rf64 : WaveForm::Bw64;
    if (!form)
        return PlayRefusal(RefusalReason::NotRiffWave);
    const std::uint32_t size = ByteOrder{*form == WaveForm::Rifx}.u32(&riff[4]);
    return RiffStart{*form, size == 0 || size == kUnsetSize};
}

} // namespace

Result<WaveHeader, PlayRefusal> readWaveHeader(VoiceBytes& voice)
{
    const Result<RiffStart, PlayRefusal> riff = checkRiffWave(voice);
    if (!riff)
        return riff.error();
    const ByteOrder order{riff->form == WaveForm::Rifx};
    const std::uint64_t voiceBytes = voice.size();
    WaveHeader header;
    header.form = riff->form;
    std::optional<std::uint64_t> ds64Data;
    bool haveFmt = false;
    bool haveData = false;
    std::array<unsigned char, kChunkHeaderBytes> head{};
    std::uint64_t at = kRiffHeaderBytes;
    // Every step moves on by at least the 8 bytes of a chunk header, so the walk ends by itself;
    // the limit bounds the number of reads in a large voice.
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        const Result<bool, PlayRefusal> whole = readWhole(voice, at, head.data(), head.size());
        if (!whole)
            return whole.error();
        // Fewer than 8 bytes are left, which is the normal end of the walk and not an error.
        if (!*whole)
            break;
        const std::uint32_t size = order.u32(&head[4]);
        const std::uint64_t body = at + kChunkHeaderBytes;
        const bool rf64 = header.form == WaveForm::Rf64 || header.form == WaveForm::Bw64;
        // A ds64 chunk counts only as the very first chunk; anywhere else it is stepped over like
        // an unknown one.
        if (rf64 && chunk == 0 && std::memcmp(head.data(), "ds64", 4) == 0) {
            Result<std::optional<std::uint64_t>, PlayRefusal> ds64 = readDs64(voice, body, size);
            if (!ds64)
                return ds64.error();
            ds64Data = *ds64;
        } else if (!haveFmt && std::memcmp(head.data(), "fmt ", 4) == 0) {
            if (Result<void, PlayRefusal> fmt = readFmt(voice, body, size, order, header); !fmt)
                return fmt.error();
            haveFmt = true;
        } else if (!header.factFrames && std::memcmp(head.data(), "fact", 4) == 0 && size >= 4) {
            if (Result<void, PlayRefusal> fact = readFact(voice, body, order, header); !fact)
                return fact.error();
        } else if (!haveData && std::memcmp(head.data(), "data", 4) == 0) {
            header.dataStart = body;
            const std::uint64_t left = voiceBytes - std::min(voiceBytes, body);
            // A size of 0 counts as unset only beside an unset RIFF size; with that filled in, it
            // means an empty data chunk.
            const bool unset = size == kUnsetSize || (size == 0 && riff->sizeUnset);
            // With 956 bytes left, a size of 2000 is cut to 956 below, and all ones gives 956 too,
            // unless a ds64 chunk states, say, 500, which is then taken.
            const std::uint64_t stated = ds64Data && size == kUnsetSize ? *ds64Data : unset ? left : size;
            header.dataBytes = std::min(stated, left);
            header.dataSizeUnset = unset;
            haveData = true;
            // What follows an unset data size is its data, not chunks.
            if (unset && !ds64Data)
                break;
        }
        // A chunk of odd size is followed by a pad byte, so a size of 7 moves on by 8. Without it,
        // each later chunk header would be read one byte early.
        at = body + size + (size & 1U);
    }
    // Checked after the walk, since the chunks may come in any order. A fmt chunk behind data of
    // unset size is not looked for, so such a voice is refused here.
    if (!haveFmt)
        return PlayRefusal(RefusalReason::NoFmtChunk);
    if (!haveData)
        return PlayRefusal(RefusalReason::NoDataChunk);
    // For 1000 bytes of data, 31999 frames divide to 999 and stay, while 32000 divide to 1000 and
    // are dropped. Counting empty data as one byte keeps a fact count below 32, zero included.
    if (header.factFrames && *header.factFrames / kMostFramesPerByte >= std::max<std::uint64_t>(header.dataBytes, 1))
        header.factFrames.reset();
    return header;
}

} // namespace sonavik
