// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace sonavik {
namespace {

TEST(Utf8Test, TheLengthOfTheWellFormedSequenceAtAPlaceOrNone)
{
    const struct {
        std::string text;
        std::size_t at;
        std::size_t length;
    } kCases[] = {
        {"a", 0, 1},
        {std::string("\0", 1), 0, 1},
        {"\x7F", 0, 1},
        {"ab", 2, 0},
        {"", 0, 0},
        // Two bytes: C2 80 (U+0080) to DF BF; C0 and C1 only lead overlong forms.
        {"\xC2\x80", 0, 2},
        {"\xDF\xBF", 0, 2},
        {"\xC1\xBF", 0, 0},
        {"\xC0\x80", 0, 0},
        {"\xC2", 0, 0},
        {"\xC2\x41", 0, 0},
        {"\xC2\xC0", 0, 0},
        {"\x80", 0, 0},
        {"\xBF", 0, 0},
        // Three bytes: E0 A0 80 (U+0800) up, without the surrogates ED A0 80 to ED BF BF.
        {"\xE0\xA0\x80", 0, 3},
        {"\xE0\x9F\xBF", 0, 0},
        {"\xED\x9F\xBF", 0, 3},
        {"\xED\xA0\x80", 0, 0},
        {"\xED\xBF\xBF", 0, 0},
        {"\xEE\x80\x80", 0, 3},
        {"\xEF\xBF\xBF", 0, 3},
        {"\xE3\x81", 0, 0},
        {"\xE3\x81\x41", 0, 0},
        // Four bytes: F0 90 80 80 (U+10000) to F4 8F BF BF (U+10FFFF).
        {"\xF0\x90\x80\x80", 0, 4},
        {"\xF0\x8F\xBF\xBF", 0, 0},
        {"\xF4\x8F\xBF\xBF", 0, 4},
        {"\xF4\x90\x80\x80", 0, 0},
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        {"\xF0\x9F\x8E", 0, 0},
        // Read where asked, and not past the end.
        {"x\xE3\x81\x82y", 1, 3},
        {"x\xE3\x81\x82y", 2, 0},
        {"x\xE3\x81\x82y", 4, 1},
        {"\xC3\xA9\xC3", 2, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " at " + std::to_string(c.at));
        EXPECT_EQ(utf8SequenceLength(c.text, c.at), c.length);
    }
}

} // namespace
} // namespace sonavik
