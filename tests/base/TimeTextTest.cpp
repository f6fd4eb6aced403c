// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TimeText.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
