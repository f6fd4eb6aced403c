// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voiceset/Signature.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace sonavik {

// By the wide rule a voice also starts at a RIFF header of any form that
// riffFormOf() knows followed by chunks whose ids are four printable ASCII
// bytes, each chunk's size (in the form's byte order, padded to an even
// count) leading to the next, where a "fmt " chunk begins within the voice's
// first kWideFmtReach bytes. Every voice of the narrow rule is one.
inline constexpr std::uint64_t kWideFmtReach = 64 * 1024;

// The bytes from a voice's start that its chunk walk may read: up to the
// header of a chunk that begins just within the reach.
inline constexpr std::size_t kWideWalkBytes = kWideFmtReach + 8;

// The file's bytes from the same offset as the bytes given before, on to at
// least the walk's kWideWalkBytes where the file has them.
using MoreBytesFunction = std::function<std::span<const std::byte>()>;

// A voice the wide rule finds, and how far it reaches. Its length is its
// RIFF size plus 8, or for RF64 and BW64 the ds64 chunk's RIFF size plus 8.
// Where that size is unset (isUnsetSize) the voice ends with its data chunk,
// whose header begins within the reach; where the data chunk's size is unset
// too, or there is none, the voice is open: it runs on to the next voice's
// start or the file's end, and `length` is where its chunk walk stopped.
struct WideVoice {
    std::uint64_t length = 0; // 0 where no voice starts
    bool open = false;
};

// Tells by the wide rule whether voices start at offsets of one file, asked in
// file order. The chunk walk from an offset is a chain of chunk headers fixed
// by the file's bytes and the byte order, and chains that meet share the rest:
// each header read is kept with where its chain leads, until the offsets
// asked pass it, so that each is read once, and a walk that reaches a header
// read before goes on from where that chain was left. A file of chunk headers
// that all lead on costs no more than one walk of it; the walk to a data
// chunk of a voice whose size is unset reads only headers within that voice.
class WideSignature {
public:
    // The voice that starts at the file's offset `start`, if one does. `bytes`
    // holds the file's bytes from `bytesStart`, `start` among them with at
    // least the 15 bytes of a narrow signature; where they end before the
    // chunk walk's kWideWalkBytes from `start`, `more` (if given) has the
    // rest, or the file has no more that can be read. Bytes that cannot be
    // read start no voice.
    WideVoice voiceAt(std::span<const std::byte> bytes, std::uint64_t bytesStart, std::uint64_t start,
                      const MoreBytesFunction& more = {});

private:
    // What was read of the chunk header at `at`: a "fmt " chunk begins there
    // (`to` == `at`), or the chain goes on to `to` with none before it.
    struct ChainLink {
        std::uint64_t at;
        std::uint64_t to;
    };
    // The links of one byte order.
    struct Chains {
        // One link for each offset of the reach, taken up once a walk is needed.
        std::vector<ChainLink> links;
        ChainLink& linkOf(std::uint64_t chunk);
        std::uint64_t followKnown(std::uint64_t chunk, std::uint64_t reachEnd);
    };
    bool findsFmt(RiffForm form, std::span<const std::byte>& bytes, std::uint64_t bytesStart, std::uint64_t start,
                  const MoreBytesFunction& more);

    Chains m_littleEndian;
    Chains m_bigEndian;
};

} // namespace sonavik
