#include "platform/media/WaveHeader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace sonavik {

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kMinFmtBytes = 16;
// WAVE_FORMAT_EXTENSIBLE: the sub-format's GUID starts with the format tag it stands for.
constexpr std::size_t kExtensibleFmtBytes = 26;
constexpr std::size_t kSubFormatAt = 24;
// Chunks before the data that a real file holds are few; a walk this long is junk.
constexpr int kMaxChunks = 1000;

std::uint32_t littleEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

bool readAt(int fd, std::uint64_t offset, unsigned char* buffer, std::size_t count)
{
    return ::pread(fd, buffer, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
}

bool readFmt(int fd, std::uint64_t offset, std::uint32_t size, WaveHeader& header)
{
    std::array<unsigned char, kExtensibleFmtBytes> fmt{};
    if (size < kMinFmtBytes || !readAt(fd, offset, fmt.data(), std::min<std::size_t>(size, fmt.size())))
        return false;
    header.format = static_cast<std::uint16_t>(littleEndian(&fmt[0], 2));
    header.channels = static_cast<std::uint16_t>(littleEndian(&fmt[2], 2));
    header.rate = littleEndian(&fmt[4], 4);
    if (header.format == kWaveFormatExtensible && size >= kExtensibleFmtBytes)
        header.format = static_cast<std::uint16_t>(littleEndian(&fmt[kSubFormatAt], 2));
    return true;
}

} // namespace

std::optional<WaveHeader> readWaveHeader(int fd)
{
    struct stat status {};
    std::array<unsigned char, 12> riff{};
    if (::fstat(fd, &status) != 0 || !readAt(fd, 0, riff.data(), riff.size())
        || std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(&riff[8], "WAVE", 4) != 0)
        return std::nullopt;
    const auto fileBytes = static_cast<std::uint64_t>(status.st_size);
    WaveHeader header;
    bool haveFmt = false;
    std::uint64_t at = riff.size();
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        std::array<unsigned char, kChunkHeaderBytes> head{};
        if (!readAt(fd, at, head.data(), head.size()))
            return std::nullopt;
        const std::uint32_t size = littleEndian(&head[4], 4);
        const std::uint64_t body = at + kChunkHeaderBytes;
        if (std::memcmp(head.data(), "fmt ", 4) == 0) {
            if (!readFmt(fd, body, size, header))
                return std::nullopt;
            haveFmt = true;
        } else if (std::memcmp(head.data(), "fact", 4) == 0 && size >= 4) {
            std::array<unsigned char, 4> frames{};
            if (readAt(fd, body, frames.data(), frames.size()))
                header.factFrames = littleEndian(frames.data(), 4);
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            if (!haveFmt)
                return std::nullopt;
            header.dataStart = body;
            header.dataBytes = std::min<std::uint64_t>(size, fileBytes - std::min(fileBytes, body));
            return header;
        }
        at = body + size + (size & 1U);
    }
    return std::nullopt;
}

std::string formatName(std::uint16_t format)
{
    switch (format) {
    case kWaveFormatPcm: return "PCM";
    case kWaveFormatIeeeFloat: return "IEEE float";
    case 0x0002: return "MS ADPCM";
    case 0x0006: return "A-law";
    case 0x0007: return "mu-law";
    case 0x0011: return "IMA ADPCM";
    case 0x0031: return "GSM 6.10";
    case kWaveFormatMpegLayer3: return "MPEG";
    default: break;
    }
    char name[sizeof "format 0xFFFF"];
    std::snprintf(name, sizeof name, "format 0x%04X", format);
    return name;
}

} // namespace sonavik
