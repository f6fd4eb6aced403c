// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sonavik {

// A voice begins with "RIFF", a 32-bit little-endian size and "WAVEfmt"; the
// byte that would complete "fmt " is not part of the test.
inline constexpr std::size_t kSignatureLength = 15;

// `bytes` holds at least kSignatureLength bytes.
inline bool matchesSignature(const std::byte* bytes)
{
    return bytes[0] == std::byte{'R'} && std::memcmp(bytes + 1, "IFF", 3) == 0 &&
        std::memcmp(bytes + 8, "WAVEfmt", 7) == 0;
}

// The RIFF size plus 8, modulo 2^32: the whole voice with its chunk header.
inline std::uint32_t voiceLength(const std::byte* signature)
{
    return littleEndian32(signature + 4) + 8;
}

} // namespace sonavik
