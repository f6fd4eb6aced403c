// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/WideSignature.h"

#include "base/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace sonavik {

namespace {

constexpr std::uint64_t kFirstChunkAt = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
// Where a chain that ends before any "fmt " chunk leads: past every reach.
constexpr std::uint64_t kNowhere = std::numeric_limits<std::uint64_t>::max();
// The headers of one walk's reach never share a link.
constexpr std::size_t kLinks = kWideFmtReach;
// A ds64 chunk first: its RIFF size and data size, 64 bits each.
constexpr std::size_t kDs64RiffSizeAt = 20;
constexpr std::size_t kDs64DataSizeAt = 28;
constexpr std::uint32_t kMinDs64Bytes = 16;

bool isPrintableAscii(const std::byte* id)
{
    for (int i = 0; i < 4; ++i) {
        const auto byte = std::to_integer<unsigned char>(id[i]);
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}

// The chunk header at the file's offset `chunk`, or null where the bytes end within it.
const std::byte* headerAt(std::span<const std::byte> bytes, std::uint64_t bytesStart, std::uint64_t chunk)
{
    const std::uint64_t offset = chunk - bytesStart;
    return offset < bytes.size() && bytes.size() - offset >= kChunkHeaderBytes ? bytes.data() + offset : nullptr;
}

// The header at `chunk`, reading on with `more` where the bytes end before it.
const std::byte* headerReadingOn(std::span<const std::byte>& bytes, std::uint64_t bytesStart, std::uint64_t chunk,
                                 const MoreBytesFunction& more)
{
    if (chunk + kChunkHeaderBytes > bytesStart + bytes.size() && more)
        bytes = more();
    return headerAt(bytes, bytesStart, chunk);
}

std::uint64_t afterChunk(RiffForm form, std::uint64_t chunk, const std::byte* header)
{
    const std::uint32_t size = riffSize(form, header + 4);
    return chunk + kChunkHeaderBytes + size + (size & 1U);
}

// Where the chain goes on from the chunk header at the file's offset `chunk`:
// `chunk` itself where a "fmt " chunk begins there, kNowhere where the bytes
// end within the header or its id is not printable.
std::uint64_t nextOnChain(RiffForm form, std::span<const std::byte> bytes, std::uint64_t bytesStart,
                          std::uint64_t chunk)
{
    const std::uint64_t offset = chunk - bytesStart;
    const std::size_t got = offset < bytes.size() ? std::min<std::size_t>(bytes.size() - offset, kChunkHeaderBytes) : 0;
    const std::byte* header = bytes.data() + offset;
    if (got >= 4 && std::memcmp(header, "fmt ", 4) == 0)
        return chunk;
    if (got < kChunkHeaderBytes || !isPrintableAscii(header))
        return kNowhere;
    return afterChunk(form, chunk, header);
}

// The 64-bit sizes of an RF64 or BW64 voice's ds64 chunk, where it comes first.
struct Ds64Sizes {
    std::uint64_t riff;
    std::uint64_t data;
};

std::optional<Ds64Sizes> ds64Of(const std::byte* voice)
{
    if (riffFormOf(voice) != RiffForm::Rf64 || std::memcmp(voice + kFirstChunkAt, "ds64", 4) != 0 ||
        littleEndian32(voice + kFirstChunkAt + 4) < kMinDs64Bytes)
        return std::nullopt;
    return Ds64Sizes{littleEndian64(voice + kDs64RiffSizeAt), littleEndian64(voice + kDs64DataSizeAt)};
}

bool isUnsetSize64(std::uint64_t size)
{
    return size == 0 || size == std::numeric_limits<std::uint64_t>::max();
}

// The length of a voice whose RIFF size is unset: to the end of its data
// chunk, or open where the data chunk's size is unset too or the walk finds none.
WideVoice lengthFromChunks(RiffForm form, std::span<const std::byte>& bytes, std::uint64_t bytesStart,
                           std::uint64_t start, const MoreBytesFunction& more, std::optional<Ds64Sizes> ds64)
{
    std::uint64_t chunk = start + kFirstChunkAt;
    while (chunk < start + kWideFmtReach) {
        const std::byte* header = headerReadingOn(bytes, bytesStart, chunk, more);
        if (!header || !isPrintableAscii(header))
            break;
        if (std::memcmp(header, "data", 4) == 0) {
            const std::uint64_t body = chunk + kChunkHeaderBytes;
            const std::uint32_t size = riffSize(form, header + 4);
            const std::uint64_t dataSize = ds64 && size == 0xFFFFFFFF ? ds64->data : size;
            if (isUnsetSize64(dataSize) || (!ds64 && isUnsetSize(size)))
                return {body - start, true};
            return {std::min(body - start, kNowhere - dataSize) + dataSize, false};
        }
        chunk = afterChunk(form, chunk, header);
    }
    return {std::max(chunk, start + kFirstChunkAt) - start, true};
}

} // namespace

WideVoice WideSignature::voiceAt(std::span<const std::byte> bytes, std::uint64_t bytesStart, std::uint64_t start,
                                 const MoreBytesFunction& more)
{
    const std::byte* at = bytes.data() + (start - bytesStart);
    const RiffForm form = riffFormOf(at);
    if (form == RiffForm::None)
        return {};
    if (std::memcmp(at + kFirstChunkAt, "fmt", 3) != 0 && !findsFmt(form, bytes, bytesStart, start, more))
        return {};
    at = bytes.data() + (start - bytesStart);
    if (const std::optional<std::uint64_t> stated = statedLength(at))
        return {*stated, false};
    // A narrow signature's 15 bytes hold no ds64 chunk; one found with its
    // fmt chunk later has the walk's bytes, and a ds64 chunk first ends within them.
    const std::optional<Ds64Sizes> ds64 =
        bytes.size() - (start - bytesStart) >= kDs64DataSizeAt + 8 ? ds64Of(at) : std::nullopt;
    if (ds64 && !isUnsetSize64(ds64->riff) && ds64->riff <= kNowhere - 8)
        return {ds64->riff + 8, false};
    return lengthFromChunks(form, bytes, bytesStart, start, more, ds64);
}

bool WideSignature::findsFmt(RiffForm form, std::span<const std::byte>& bytes, std::uint64_t bytesStart,
                             std::uint64_t start, const MoreBytesFunction& more)
{
    Chains& chains = form == RiffForm::Rifx ? m_bigEndian : m_littleEndian;
    if (chains.links.empty())
        chains.links.assign(kLinks, ChainLink{kNowhere, kNowhere});
    const std::uint64_t reachEnd = start + kWideFmtReach;
    for (std::uint64_t chunk = start + kFirstChunkAt;;) {
        chunk = chains.followKnown(chunk, reachEnd);
        if (chunk >= reachEnd)
            return false;
        ChainLink& link = chains.linkOf(chunk);
        if (link.at == chunk)
            return true; // a "fmt " chunk begins there
        if (chunk + kChunkHeaderBytes > bytesStart + bytes.size() && more)
            bytes = more();
        link = {chunk, nextOnChain(form, bytes, bytesStart, chunk)};
        if (link.to == chunk)
            return true;
    }
}

WideSignature::ChainLink& WideSignature::Chains::linkOf(std::uint64_t chunk)
{
    return links[static_cast<std::size_t>(chunk % kLinks)];
}

// The first header of the chain from `chunk` on that was not read, or that
// begins a "fmt " chunk, or else the first offset of the chain at or past
// `reachEnd`. The links passed lead there straight after, so that the next
// walk through them takes one step.
std::uint64_t WideSignature::Chains::followKnown(std::uint64_t chunk, std::uint64_t reachEnd)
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
