// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/WideSignature.h"

#include "base/LittleEndian.h"
#include "voiceset/Signature.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sonavik {

namespace {

constexpr std::uint64_t kFirstChunkAt = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
// Where a chain that ends before any "fmt " chunk leads: past every reach.
constexpr std::uint64_t kNowhere = std::numeric_limits<std::uint64_t>::max();
// The headers of one walk's reach never share a link.
constexpr std::size_t kLinks = kWideFmtReach;

bool isPrintableAscii(const std::byte* id)
{
    for (int i = 0; i < 4; ++i) {
        const auto byte = std::to_integer<unsigned char>(id[i]);
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}

// Where the chain goes on from the chunk header at the file's offset `chunk`:
// `chunk` itself where a "fmt " chunk begins there, kNowhere where the bytes
// end within the header or its id is not printable.
std::uint64_t nextOnChain(std::span<const std::byte> bytes, std::uint64_t bytesStart, std::uint64_t chunk)
{
    const std::uint64_t offset = chunk - bytesStart;
    const std::size_t got = offset < bytes.size() ? std::min<std::size_t>(bytes.size() - offset, kChunkHeaderBytes) : 0;
    const std::byte* header = bytes.data() + offset;
    if (got >= 4 && std::memcmp(header, "fmt ", 4) == 0)
        return chunk;
    if (got < kChunkHeaderBytes || !isPrintableAscii(header))
        return kNowhere;
    const std::uint32_t size = littleEndian32(header + 4);
    return chunk + kChunkHeaderBytes + size + (size & 1U);
}

} // namespace

bool WideSignature::startsVoice(std::span<const std::byte> bytes, std::uint64_t bytesStart, std::uint64_t start,
                                const MoreBytesFunction& more)
{
    const std::byte* at = bytes.data() + (start - bytesStart);
    if (std::memcmp(at, "RIFF", 4) != 0 || std::memcmp(at + 8, "WAVE", 4) != 0)
        return false;
    if (matchesSignature(at))
        return true;
    if (m_links.empty())
        m_links.assign(kLinks, ChainLink{kNowhere, kNowhere});
    const std::uint64_t reachEnd = start + kWideFmtReach;
    for (std::uint64_t chunk = start + kFirstChunkAt;;) {
        chunk = followKnown(chunk, reachEnd);
        if (chunk >= reachEnd)
            return false;
        ChainLink& link = linkOf(chunk);
        if (link.at == chunk)
            return true; // a "fmt " chunk begins there
        if (chunk + kChunkHeaderBytes > bytesStart + bytes.size() && more)
            bytes = more();
        link = {chunk, nextOnChain(bytes, bytesStart, chunk)};
        if (link.to == chunk)
            return true;
    }
}

WideSignature::ChainLink& WideSignature::linkOf(std::uint64_t chunk)
{
    return m_links[static_cast<std::size_t>(chunk % kLinks)];
}

// The first header of the chain from `chunk` on that was not read, or that
// begins a "fmt " chunk, or else the first offset of the chain at or past
// `reachEnd`. The links passed lead there straight after, so that the next
// walk through them takes one step.
std::uint64_t WideSignature::followKnown(std::uint64_t chunk, std::uint64_t reachEnd)
{
    std::uint64_t end = chunk;
    while (end < reachEnd) {
        const ChainLink& link = linkOf(end);
        if (link.at != end || link.to == end)
            break;
        end = link.to;
    }
    while (chunk != end) {
        ChainLink& link = linkOf(chunk);
        chunk = link.to;
        link.to = end;
    }
    return end;
}

} // namespace sonavik
