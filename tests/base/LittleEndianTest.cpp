// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LittleEndian.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace sonavik {
namespace {

// The 16-bit read takes only the first two of the four bytes: 78 56 34 12 gives 0x5678, and
// 0x12345678 when read as 32 bits. The case with only 0x80 in the last byte checks that the top
// bit lands in place.
TEST(LittleEndianTest, TheLeastSignificantByteComesFirst)
{
    const struct {
        std::array<unsigned char, 4> bytes;
        std::uint16_t first16;
        std::uint32_t first32;
    } kCases[] = {
        {{0x00, 0x00, 0x00, 0x00}, 0x0000, 0x00000000}, {{0x01, 0x00, 0x00, 0x00}, 0x0001, 0x00000001},
        {{0x00, 0x01, 0x00, 0x00}, 0x0100, 0x00000100}, {{0x24, 0x08, 0x00, 0x00}, 0x0824, 0x00000824},
        {{0x78, 0x56, 0x34, 0x12}, 0x5678, 0x12345678}, {{0x00, 0x00, 0x00, 0x80}, 0x0000, 0x80000000},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF, 0xFFFFFFFF},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.first32);
        // The same bytes seen as std::byte, so that both pointer types are checked against one
        // table.
        const auto* bytes = reinterpret_cast<const std::byte*>(c.bytes.data());
        EXPECT_EQ(littleEndian16(c.bytes.data()), c.first16);
        EXPECT_EQ(littleEndian32(c.bytes.data()), c.first32);
        EXPECT_EQ(littleEndian16(bytes), c.first16);
        EXPECT_EQ(littleEndian32(bytes), c.first32);
    }
}

} // namespace
} // namespace sonavik
