// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/BigEndian.h"
#include "base/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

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

// The RIFF headers the wide rule knows: "RIFF", "RIFX" (sizes big-endian),
// "RF64" or "BW64" (sizes in a ds64 chunk), a 32-bit size, then "WAVE", or
// "XWMA" after "RIFF".
enum class RiffForm { None, Riff, Rifx, Rf64, Xwma };

// `bytes` holds at least the 12 bytes of a RIFF header.
inline RiffForm riffFormOf(const std::byte* bytes)
{
    const bool wave = std::memcmp(bytes + 8, "WAVE", 4) == 0;
    if (std::memcmp(bytes, "RIFF", 4) == 0)
        return wave ? RiffForm::Riff : std::memcmp(bytes + 8, "XWMA", 4) == 0 ? RiffForm::Xwma : RiffForm::None;
    if (!wave)
        return RiffForm::None;
    if (std::memcmp(bytes, "RIFX", 4) == 0)
        return RiffForm::Rifx;
    if (std::memcmp(bytes, "RF64", 4) == 0 || std::memcmp(bytes, "BW64", 4) == 0)
        return RiffForm::Rf64;
    return RiffForm::None;
}

// A 32-bit size of a RIFF header or chunk in the form's byte order.
inline std::uint32_t riffSize(RiffForm form, const std::byte* bytes)
{
    return form == RiffForm::Rifx ? bigEndian32(bytes) : littleEndian32(bytes);
}

// What a writer that could not come back leaves for a size it did not know.
inline bool isUnsetSize(std::uint32_t size)
{
    return size == 0 || size == 0xFFFFFFFF;
}

// The length a RIFF header of the wide rule states, its size plus 8, where
// its 32-bit size is set and holds it: none for RF64 and BW64, whose length
// is in their ds64 chunk, nor for a size left unset.
inline std::optional<std::uint64_t> statedLength(const std::byte* header)
{
    const RiffForm form = riffFormOf(header);
    if (form == RiffForm::None || form == RiffForm::Rf64 || isUnsetSize(riffSize(form, header + 4)))
        return std::nullopt;
    return std::uint64_t{riffSize(form, header + 4)} + 8;
}

} // namespace sonavik
