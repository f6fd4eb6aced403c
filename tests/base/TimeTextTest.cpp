// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TimeText.h"

#include <gtest/gtest.h>

namespace {

// Parts of a second are cut off, not rounded: 5999 still gives 0:05. Minutes do not turn into
// hours, so 6000000 gives 100:00. The largest 32-bit value is 2147483 whole seconds, or 35791
// minutes and 23 seconds.
TEST(TimeTextTest, MinutesAndTwoDigitSecondsWithPartsOfASecondDropped)
{
    const struct {
        std::int32_t milliseconds;
        const char* text;
    } kCases[] = {
        {0, "0:00"},     {999, "0:00"},    {5480, "0:05"},    {5999, "0:05"},      {59999, "0:59"},
        {60000, "1:00"}, {125400, "2:05"}, {754000, "12:34"}, {6000000, "100:00"}, {2147483647, "35791:23"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.milliseconds);
        EXPECT_EQ(sonavik::timeText(c.milliseconds), c.text);
    }
}

// A unit is a second divided by ten to the power of `fractionDigits`: 3723004 with 3 digits is
// 3723.004 seconds, so 62:03.004. The fraction is padded with zeros to its full width, and the
// largest 64-bit count comes out without overflow.
TEST(TimeTextTest, MinutesTwoDigitSecondsAndTheFractionsDigits)
{
    const struct {
        std::uint64_t units;
        int fractionDigits;
        const char* text;
    } kCases[] = {
        {0, 0, "0:00"},
        {59, 0, "0:59"},
        {60, 0, "1:00"},
        {6000, 0, "100:00"},
        {0, 1, "0:00.0"},
        {599, 1, "0:59.9"},
        {600, 1, "1:00.0"},
        {120, 2, "0:01.20"},
        {5999, 2, "0:59.99"},
        {6000, 2, "1:00.00"},
        {1005, 3, "0:01.005"},
        {3723004, 3, "62:03.004"},
        {18446744073709551615u, 0, "307445734561825860:15"},
        {18446744073709551615u, 3, "307445734561825:51.615"},
        {7, 18, "0:00.000000000000000007"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sonavik::minutesText(c.units, c.fractionDigits), c.text);
    }
}

} // namespace
