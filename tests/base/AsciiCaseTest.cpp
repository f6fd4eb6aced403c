// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AsciiCase.h"

#include <gtest/gtest.h>

#include <string>

namespace sonavik {
namespace {

// The characters just outside the two letter ranges (@, [, ` and {) stay as they are, and so do
// letters beyond ASCII. The last case gives its length explicitly, as its text contains a zero
// byte.
TEST(AsciiCaseTest, OnlyAToZChange)
{
    const struct {
        std::string text;
        std::string lowered;
    } kCases[] = {
        {"", ""},
        {"VOICE.WAV", "voice.wav"},
        {"@AZ[`az{", "@az[`az{"},
        {"İI", "İi"},
        {"ÄÖÜ ÀÉ", "ÄÖÜ ÀÉ"},
        {"ＡＢＣ", "ＡＢＣ"},
        {std::string("A\0B\xC3", 4), std::string("a\0b\xC3", 4)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lowerAscii(c.text), c.lowered);
    }
}

} // namespace
} // namespace sonavik
