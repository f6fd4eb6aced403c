// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace sonavik {

// By the wide rule a voice also starts at "RIFF", a size and "WAVE" followed by
// chunks whose ids are four printable ASCII bytes, each chunk's size (padded to
// an even count) leading to the next, where a "fmt " chunk begins within the
// voice's first kWideFmtReach bytes. Every voice of the narrow rule is one.
inline constexpr std::uint64_t kWideFmtReach = 64 * 1024;

// The bytes from a voice's start that its chunk walk may read: up to the
// header of a chunk that begins just within the reach.
inline constexpr std::size_t kWideWalkBytes = kWideFmtReach + 8;

// The file's bytes from the same offset as the bytes given before, on to at
// least the walk's kWideWalkBytes where the file has them.
using MoreBytesFunction = std::function<std::span<const std::byte>()>;

// Tells by the wide rule whether voices start at offsets of one file, asked in
// file order. The chunk walk from an offset is a chain of chunk headers fixed
// by the file's bytes, and chains that meet share the rest: each header read
// is kept with where its chain leads, until the offsets asked pass it, so
// that each is read once, and a walk that reaches a header read before goes
// on from where that chain was left. A file of chunk headers that all lead on
// costs no more than one walk of it.
class WideSignature {
public:
    // Whether a voice starts at the file's offset `start`. `bytes` holds the
    // file's bytes from `bytesStart`, `start` among them with at least the 15
    // bytes of a narrow signature; where they end before the chunk walk's
    // kWideWalkBytes from `start`, `more` (if given) has the rest, or the file
    // has no more that can be read. Bytes that cannot be read start no voice.
    bool startsVoice(std::span<const std::byte> bytes, std::uint64_t bytesStart, std::uint64_t start,
                     const MoreBytesFunction& more = {});

private:
    // What was read of the chunk header at `at`: a "fmt " chunk begins there
    // (`to` == `at`), or the chain goes on to `to` with none before it.
    struct ChainLink {
        std::uint64_t at;
        std::uint64_t to;
    };
    ChainLink& linkOf(std::uint64_t chunk);
    std::uint64_t followKnown(std::uint64_t chunk, std::uint64_t reachEnd);

    // One link for each offset of the reach, taken up once a walk is needed.
    std::vector<ChainLink> m_links;
};

} // namespace sonavik
