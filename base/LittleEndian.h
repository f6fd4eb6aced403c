// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace sonavik {

// The unsigned numbers stored least significant byte first at `bytes`.
constexpr std::uint16_t littleEndian16(const unsigned char* bytes)
{
    // The bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr std::uint32_t littleEndian32(const unsigned char* bytes)
{
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would reach the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline std::uint16_t littleEndian16(const std::byte* bytes)
{
    return littleEndian16(reinterpret_cast<const unsigned char*>(bytes));
}

inline std::uint32_t littleEndian32(const std::byte* bytes)
{
    return littleEndian32(reinterpret_cast<const unsigned char*>(bytes));
}

inline std::uint64_t littleEndian64(const std::byte* bytes)
{
    // The high half is widened first, because shifting a 32-bit value by 32 is undefined.
    return littleEndian32(bytes) | static_cast<std::uint64_t>(littleEndian32(bytes + 4)) << 32;
}

} // namespace sonavik
