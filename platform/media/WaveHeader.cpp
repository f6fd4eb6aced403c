// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/WaveHeader.h"

#include "platform/media/EMCIDeviceError.h"
#include "platform/media/VoiceBytes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace sonavik {

namespace {

// Reads the header of a RIFF WAVE voice without decoding any sound. The first 12 bytes are
// checked, then the chunks are walked in file order, collecting the format, the optional frame
// count and the place of the data; the first usable chunk of each kind counts. A missing format or
// data chunk, or a failed read, ends in an EMCIDeviceError. The number readers and the offset
// reads below are shared by all these steps.
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
// Reaches through the bits per sample at bytes 14 and 15, the last field that is read from every
// format chunk.
constexpr std::size_t kMinFmtBytes = 16;
// WAVE_FORMAT_EXTENSIBLE: the sub-format's GUID starts with the format tag it stands for.
constexpr std::size_t kExtensibleFmtBytes = 26;
constexpr std::size_t kSubFormatAt = 24;
// The chunks a real file holds are few; a walk this long is junk.
constexpr int kMaxChunks = 1000;

// Goes from the last byte to the first, so bytes 44 AC 00 00 give 0xAC44, or 44100. A count above
// 4 would push bits out of the result.
std::uint32_t littleEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// True when all `count` bytes came; a failed read throws, as it says nothing of the header.
bool readAt(VoiceBytes& bytes, std::uint64_t offset, unsigned char* buffer, std::size_t count)
{
    if (bytes.readAt(offset, buffer, count) == count)
        return true;
    // A short read inside the known size is a failure of the file; one that reaches past the size
    // is just the end, which callers handle themselves.
    if (offset + count <= bytes.size())
        throw EMCIDeviceError("The voice cannot be read: " + bytes.failure());
    return false;
}

void readFmt(VoiceBytes& bytes, std::uint64_t offset, std::uint32_t size, WaveHeader& header)
{
    // Starts as zeros and takes at most 26 bytes: a chunk of 18 fills 18, and one of 40 is read
    // only up to the sub-format tag.
    std::array<unsigned char, kExtensibleFmtBytes> fmt{};
    if (size < kMinFmtBytes)
        throw EMCIDeviceError("The voice's fmt chunk is too short");
    // The whole declared chunk must lie in the file, even the part that is not read.
    if (offset + size > bytes.size() || !readAt(bytes, offset, fmt.data(), std::min<std::size_t>(size, fmt.size())))
        throw EMCIDeviceError("The voice's fmt chunk is cut short");
    header.format = static_cast<std::uint16_t>(littleEndian(&fmt[0], 2));
    header.channels = static_cast<std::uint16_t>(littleEndian(&fmt[2], 2));
    header.rate = littleEndian(&fmt[4], 4);
    header.blockAlign = static_cast<std::uint16_t>(littleEndian(&fmt[12], 2));
    header.bitsPerSample = static_cast<std::uint16_t>(littleEndian(&fmt[14], 2));
    // With the extensible tag but fewer than 26 bytes there is no sub-format to read, so the tag
    // itself stays as the format.
    header.extensible = header.format == kWaveFormatExtensible && size >= kExtensibleFmtBytes;
    if (header.extensible)
        header.format = static_cast<std::uint16_t>(littleEndian(&fmt[kSubFormatAt], 2));
}

void checkRiffWave(VoiceBytes& bytes)
{
    std::array<unsigned char, kRiffHeaderBytes> riff{};
    const bool whole = readAt(bytes, 0, riff.data(), riff.size());
    if (whole && std::memcmp(riff.data(), "RIFX", 4) == 0)
        throw EMCIDeviceError("Big-endian (RIFX) wave files are not supported");
    // A file shorter than 12 bytes ends here too, as `whole` is then false.
    if (!whole || std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(&riff[8], "WAVE", 4) != 0)
        throw EMCIDeviceError("Not a RIFF WAVE file");
}

} // namespace

WaveHeader readWaveHeader(VoiceBytes& bytes)
{
    checkRiffWave(bytes);
    const std::uint64_t fileBytes = bytes.size();
    WaveHeader header;
    bool haveFmt = false;
    bool haveData = false;
    std::array<unsigned char, kChunkHeaderBytes> head{};
    std::uint64_t at = kRiffHeaderBytes;
    // Finding the data does not stop the walk, so a fact chunk behind it is still seen. It ends
    // when no full 8-byte chunk header is left.
    for (int chunk = 0; chunk < kMaxChunks && readAt(bytes, at, head.data(), head.size()); ++chunk) {
        const std::uint32_t size = littleEndian(&head[4], 4);
        const std::uint64_t body = at + kChunkHeaderBytes;
        if (!haveFmt && std::memcmp(head.data(), "fmt ", 4) == 0) {
            readFmt(bytes, body, size, header);
            haveFmt = true;
        } else if (!header.factFrames && std::memcmp(head.data(), "fact", 4) == 0 && size >= 4) {
            std::array<unsigned char, 4> frames{};
            if (readAt(bytes, body, frames.data(), frames.size()))
                header.factFrames = littleEndian(frames.data(), 4);
        } else if (!haveData && std::memcmp(head.data(), "data", 4) == 0) {
            header.dataStart = body;
            // Cuts a declared size to what the file holds: in a file of 1000 bytes with the data
            // at 44, a size of 0xFFFFFFFF becomes 956. The inner minimum keeps the unsigned
            // subtraction from wrapping.
            header.dataBytes = std::min<std::uint64_t>(size, fileBytes - std::min(fileBytes, body));
            haveData = true;
        }
        // Chunks are padded to an even length, and the size leaves the pad byte out: a body at 20
        // of 5 bytes puts the next chunk at 26. The 64-bit sum cannot wrap back on a huge size.
        at = body + size + (size & 1U);
    }
    if (!haveFmt)
        throw EMCIDeviceError("The voice's wave header has no fmt chunk");
    if (!haveData)
        throw EMCIDeviceError("The voice's wave header has no data chunk");
    return header;
}

std::string formatName(std::uint16_t format)
{
    switch (format) {
    case kWaveFormatPcm:
        return "PCM";
    case kWaveFormatIeeeFloat:
        return "IEEE float";
    case 0x0002:
        return "MS ADPCM";
    case 0x0006:
        return "A-law";
    case 0x0007:
        return "mu-law";
    case 0x0011:
        return "IMA ADPCM";
    case 0x0031:
        return "GSM 6.10";
    case kWaveFormatMpegLayer3:
        return "MPEG";
    default:
        break;
    }
    // The sample text sizes the buffer, end mark included; a 16-bit tag never needs more than four
    // hex digits.
    char name[sizeof "format 0xFFFF"];
    std::snprintf(name, sizeof name, "format 0x%04X", format);
    return name;
}

} // namespace sonavik
