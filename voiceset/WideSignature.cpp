// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/WideSignature.h"

#include "voiceset/Signature.h"

#include <array>
#include <cstring>

namespace sonavik {

namespace {

// Tells whether a voice starts at an offset by walking its chunk headers, from the one at byte 12,
// after "RIFF", the size and "WAVE". The walk succeeds at "fmt " and fails at an unprintable id, a
// header cut short or the end of the reach. Headers come from the window in memory where they lie
// in it whole, so that readAt is called just for those beyond it.
constexpr std::uint64_t kFirstChunkAt = 12;
constexpr std::size_t kChunkHeaderBytes = 8;

bool isPrintableAscii(const std::byte* id)
{
    for (int i = 0; i < 4; ++i) {
        const auto byte = std::to_integer<unsigned char>(id[i]);
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}

std::uint32_t chunkSize(const std::byte* header)
{
    // Built from the highest byte down, as the size is little-endian: 24 00 00 00 in hex gives 36.
    std::uint32_t size = 0;
    for (int i = 3; i >= 0; --i)
        size = (size << 8) | std::to_integer<std::uint32_t>(header[4 + i]);
    return size;
}

// The chunk header at the file's `offset`, from the window where it lies there
// whole, else from the file; the count of its bytes that could be had.
std::size_t chunkHeader(std::span<const std::byte> window, std::uint64_t windowStart, std::uint64_t offset,
                        const ReadAtFunction& readAt, std::array<std::byte, kChunkHeaderBytes>& header)
{
    const std::uint64_t inWindow = offset - windowStart;
    // In a window of 8206 bytes a header at 8198 still fits; one at 8199 is read through readAt.
    if (inWindow + kChunkHeaderBytes <= window.size()) {
        std::memcpy(header.data(), window.data() + inWindow, kChunkHeaderBytes);
        return kChunkHeaderBytes;
    }
    return readAt(offset, header.data(), header.size());
}

} // namespace

bool startsWideVoice(std::span<const std::byte> window, std::uint64_t windowStart, std::uint64_t start,
                     const ReadAtFunction& readAt)
{
    const std::byte* at = window.data() + (start - windowStart);
    if (std::memcmp(at, "RIFF", 4) != 0 || std::memcmp(at + 8, "WAVE", 4) != 0)
        return false;
    // The narrow test ignores the byte after "fmt", so it accepts voices that the loop's four-byte
    // comparison would refuse.
    if (matchesSignature(at))
        return true;
    std::array<std::byte, kChunkHeaderBytes> header{};
    for (std::uint64_t chunk = kFirstChunkAt; chunk < kWideFmtReach;) {
        const std::size_t got = chunkHeader(window, windowStart, start + chunk, readAt, header);
        // The id alone decides here, so four bytes are enough even if the chunk's size could not
        // be read.
        if (got >= 4 && std::memcmp(header.data(), "fmt ", 4) == 0)
            return true;
        if (got < kChunkHeaderBytes || !isPrintableAscii(header.data()))
            return false;
        const std::uint32_t size = chunkSize(header.data());
        // A chunk at 12 of size 5 leads to 12 + 8 + 5 + 1 = 26; an empty one still moves on by its
        // header.
        chunk += kChunkHeaderBytes + size + (size & 1U);
    }
    return false;
}

} // namespace sonavik
