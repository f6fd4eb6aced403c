// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/StrToInt.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using sonavik::EConvertError;
using sonavik::strToInt;

// Checks the conversion of text to a 32-bit signed integer. One table lists accepted texts with
// their values, the other lists texts that must throw EConvertError, and the last test checks the
// message.
TEST(StrToIntTest, ConvertsWholeNumbers)
{
    // Leading spaces, then a sign, then a prefix of $, x or 0x for hexadecimal: "-$A" is -10 and
    // "0x1f" is 1 × 16 + 15 = 31. The lowest value is written as a difference because 2147483648
    // does not fit an int.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"7", 7},
        {" 7", 7},
        {"   42", 42},
        {"+7", 7},
        {"-5", -5},
        {"0", 0},
        {"007", 7},
        {"$A", 10},
        {"$ff", 255},
        {"0x1f", 31},
        {"0X1F", 31},
        {"X10", 16},
        {"x10", 16},
        {" $10", 16},
        {"-$A", -10},
        {"+0x10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"-$80000000", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(strToInt(c.text), c.value);
    }
}

TEST(StrToIntTest, RejectsEverythingElse)
{
    // Spaces are refused anywhere but in front. "$80000000" is 2147483648, one too many, although
    // the same digits with a minus are accepted.
    const char* const cases[] = {
        "",          "   ", "7 ",  "abc",        "12a",         "+",
        "-",         "+-7", "- 5", "2147483648", "-2147483649", "99999999999999999999",
        "$",         "0x",  "x",   "$G",         "0x1g",        "1 2",
        "$80000000", "$ A", "1.5",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(strToInt(text), EConvertError);
    }
}

TEST(StrToIntTest, ErrorNamesTheText)
{
    try {
        strToInt("12a");
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        // The message has no closing dot; exceptionText adds that when the error is shown.
        EXPECT_STREQ(error.what(), "'12a' は数値ではありません");
    }
}

} // namespace
