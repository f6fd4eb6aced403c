// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace sonavik {

// By the wide rule a voice also starts at "RIFF", a size and "WAVE" followed by
// chunks whose ids are four printable ASCII bytes, each chunk's size (padded to
// an even count) leading to the next, where a "fmt " chunk begins within the
// voice's first kWideFmtReach bytes. Every voice of the narrow rule is one.
inline constexpr std::uint64_t kWideFmtReach = 64 * 1024;

// Reads up to `count` bytes at the file's `offset`; fewer at its end or on a failure.
using ReadAtFunction = std::function<std::size_t(std::uint64_t offset, std::byte* buffer, std::size_t count)>;

// Whether a voice starts at the file's offset `start` by the wide rule.
// `window` holds the file's bytes from `windowStart`, `start` among them with
// at least the 15 bytes of a narrow signature; chunk headers beyond the window
// come through readAt. Bytes that cannot be read start no voice.
bool startsWideVoice(std::span<const std::byte> window, std::uint64_t windowStart, std::uint64_t start,
                     const ReadAtFunction& readAt);

} // namespace sonavik
