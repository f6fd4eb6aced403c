// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace sonavik {
namespace {

TEST(JsonTextTest, StringsStayValidJsonWhateverTheyHold)
{
    // Text is taken as UTF-8 or as Latin-1 as a whole. In the last case C3 A9 alone would be a
    // valid "é", but the FF after it turns all three bytes into separate escapes. DEL is escaped
    // although JSON does not ask for it.
    const struct {
        const char* name;
        std::string text;
        std::string json;
    } kCases[] = {
        {"Plain", "set.arc", "\"set.arc\""},
        {"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"ControlCharacters", std::string("\n\t\x01\x7f", 4), "\"\\u000a\\u0009\\u0001\\u007f\""},
        {"Utf8StaysAsItIs", "音声", "\"音声\""},
        {"NotUtf8IsLatin1", "\xff", "\"\\u00ff\""},
        {"OverlongIsNotUtf8", "\xc0\xaf", "\"\\u00c0\\u00af\""},
        {"SurrogateIsNotUtf8", "\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
        {"OneBadByteMakesAllLatin1", "\xc3\xa9\xff", "\"\\u00c3\\u00a9\\u00ff\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonString(c.text), c.json);
        // The parser checks the expected text, which the line above has shown to equal the real
        // output.
        EXPECT_TRUE(nlohmann::json::accept(c.json));
    }
    // The parser refuses bytes that are not UTF-8, so what it reads above is valid JSON.
    EXPECT_FALSE(nlohmann::json::accept("\"\xff\""));
    EXPECT_FALSE(nlohmann::json::accept("\"\xc0\xaf\""));
}

TEST(JsonTextTest, NumbersReadBackAsTheyWere)
{
    // The text is the short form, with no trailing digits of the binary value and no ".0" for a
    // whole number. A missing value becomes null, not 0.
    EXPECT_EQ(jsonDouble(0.8), "0.8");
    EXPECT_EQ(jsonDouble(2.0), "2");
    EXPECT_EQ(jsonDouble(std::nullopt), "null");
    EXPECT_EQ(jsonInteger(std::optional<std::uint16_t>(16)), "16");
    EXPECT_EQ(jsonInteger(std::optional<std::uint64_t>()), "null");
}

} // namespace
} // namespace sonavik
