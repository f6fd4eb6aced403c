// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VoiceNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Runs parseVoiceNumber over a table of typed texts: digits alone with a value of at least 1 give
// a number, and signs, spaces or other characters give none.
TEST(VoiceNumberTest, TakesDecimalNumbersFromOneOn)
{
    // 2^64 - 1, or 18446744073709551615. A longer number is held at this value, neither refused
    // nor wrapped round to a small one.
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    const struct {
        const char* typed;
        std::optional<std::uint64_t> number;
    } cases[] = {
        {"1", 1},
        {"65536", 65536},
        {"007", 7},
        {"18446744073709551615", kLargest},
        {"99999999999999999999", kLargest},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1x", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(sonavik::parseVoiceNumber(c.typed), c.number);
    }
}

} // namespace
