// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StartTime.h"
#include "cli/CommandArguments.h"

#include <gtest/gtest.h>

namespace sonavik {
namespace {

// Checks the two steps that turn a start option into a position: taking the option and its value
// out of the argument words, and reading the value as milliseconds. Each test runs a table of
// accepted and refused input.
TEST(StartTimeTest, SecondsOrMinutesAndSecondsToTheMillisecond)
{
    // Decimals count by place, so 2.05 is 2050 and not 2005. Sixty or more seconds are fine
    // without minutes, but not after a colon. 3000000 seconds would be 3000000000 ms, past the
    // 2147483647 a 32-bit result holds.
    const struct {
        const char* text;
        std::optional<std::int32_t> milliseconds;
    } cases[] = {
        {"12.5", 12500},
        {"0", 0},
        {"90", 90000},
        {"1:02.5", 62500},
        {"0:07", 7000},
        {"10:00.125", 600125},
        {"2.05", 2050},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"1:2", std::nullopt},
        {"1:60", std::nullopt},
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {"1.2345", std::nullopt},
        {"12s", std::nullopt},
        {"1:02:03", std::nullopt},
        {"3000000", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseStartTime(c.text), c.milliseconds);
    }
}

TEST(StartTimeTest, AValueOptionIsTakenWithItsValueBeforeTheEndOfOptions)
{
    const struct {
        std::vector<std::string> words;
        bool valid;
        std::optional<std::string> value;
        std::vector<std::string> left;
    } cases[] = {
        {{"--start", "5", "a", "1"}, true, "5", {"a", "1"}},
        {{"a", "--start=1:00", "1"}, true, "1:00", {"a", "1"}},
        {{"a", "1"}, true, std::nullopt, {"a", "1"}},
        {{"--", "--start", "5"}, true, std::nullopt, {"--", "--start", "5"}},
        {{"a", "--start"}, false, std::nullopt, {}},
        {{"--start", "1", "--start=2"}, false, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // Takes a copy because the option and its value are removed from the list in place. What
        // remains after a refusal is left open, so it is compared for valid cases alone.
        std::vector<std::string> words = c.words;
        const ValueOption taken = takeValueOption(words, "--start");
        EXPECT_EQ(taken.valid, c.valid);
        EXPECT_EQ(taken.value, c.value);
        if (c.valid) {
            EXPECT_EQ(words, c.left);
        }
    }
}

} // namespace
} // namespace sonavik
