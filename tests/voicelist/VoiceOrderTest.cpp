// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/VoiceListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using sonavik::VoiceColumn;
using sonavik::VoiceDetails;
using sonavik::VoiceFilter;
using sonavik::VoiceOrder;
using sonavik::VoiceTable;

// Checks which voices the list shows and in what order, mostly on one fixed listing of five
// voices. A filter text is parsed into a VoiceFilter, which drops the voices that do not match;
// the rest are sorted with listsBefore, and the expected values are the voice numbers left, row by
// row. The listing includes an unread voice and an unplayable one, since both need rules of their
// own. This constant is the word that starts a duration bound in the filter text, and callers pass
// it in.
constexpr std::string_view kSeconds = "秒";

VoiceDetails read(const char* codec, double seconds, bool playable = true, const char* error = "")
{
    VoiceDetails d;
    d.codec = codec;
    d.seconds = seconds;
    d.sampleRate = 8000;
    d.playable = playable;
    d.error = error;
    return d;
}

// Voice 3 is not read yet; voice 4 cannot be played.
struct Listing {
    // Each pair is a start and a length, so the lengths are 500, 400, 1100, 1000 and 300, back to
    // back. The details below go by the same index.
    VoiceTable table{{}, {{0, 500}, {500, 400}, {900, 1100}, {2000, 1000}, {3000, 300}}};
    std::vector<std::optional<VoiceDetails>> details{read("PCM", 12.0), read("MS ADPCM", 2.5), read("PCM", 0.4),
                                                     std::nullopt, read("format 0x0161", 0, false, "unknown encoding")};

    // The voices that pass `filter`, in `order`, as the list's rows show them.
    std::vector<std::uint32_t> rows(VoiceOrder order, const VoiceFilter& filter) const
    {
        std::vector<std::uint32_t> voices(table.count());
        std::iota(voices.begin(), voices.end(), 0u);
        // Filtering comes first, so the sort compares only voices that are shown.
        std::erase_if(voices, [&](std::uint32_t voice) { return !filter.matches(details[voice]); });
        // std::sort does not keep equal elements in order; the rows are definite only because
        // listsBefore settles ties by number.
        std::sort(voices.begin(), voices.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return sonavik::listsBefore(table, details, order, a, b); });
        return voices;
    }
};

TEST(VoiceOrderTest, OrdersByEachColumnWithNumbersBreakingTiesAndUnreadVoicesLast)
{
    struct Case {
        const char* name;
        VoiceColumn column;
        bool descending;
        std::vector<std::uint32_t> voices;
    };
    // The unread voice 3 comes last only where the column needs details: its number and its
    // length, 1000, are known from the table. Descending is not a plain reversal: durations 12,
    // 2.5, 0.4 and 0 give 0, 1, 2, 4 and voice 3 still ends the list, and the two PCM voices stay
    // 0 before 2 both ways.
    const Case kCases[] = {
        {"NumberUp", VoiceColumn::Number, false, {0, 1, 2, 3, 4}},
        {"NumberDown", VoiceColumn::Number, true, {4, 3, 2, 1, 0}},
        {"LengthUp", VoiceColumn::Length, false, {4, 1, 0, 3, 2}},
        {"DurationUp", VoiceColumn::Duration, false, {4, 2, 1, 0, 3}},
        {"DurationDown", VoiceColumn::Duration, true, {0, 1, 2, 4, 3}},
        {"EncodingTiesByNumber", VoiceColumn::Encoding, false, {1, 0, 2, 4, 3}},
        {"EncodingDownTiesByNumber", VoiceColumn::Encoding, true, {4, 0, 2, 1, 3}},
        {"PlayableFirst", VoiceColumn::Playable, false, {0, 1, 2, 4, 3}},
    };
    const Listing listing;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listing.rows({c.column, c.descending}, VoiceFilter()), c.voices);
    }
}

TEST(VoiceOrderTest, FiltersByEncodingReasonAndDurationBounds)
{
    struct Case {
        const char* text;
        std::vector<std::uint32_t> voices;
    };
    // Terms parted by a space must all hold: "pcm 秒<1" drops voice 0, which lasts 12 seconds.
    // Encodings match by whole words, so "PC" finds nothing, while part of a word is enough in a
    // reason, as "encod" shows. The unread voice 3 passes only the empty filter. A bound without a
    // number, as in "秒>abc", matches nothing.
    const Case kCases[] = {
        {"", {0, 1, 2, 3, 4}},    {"pcm", {0, 2}},    {"ADPCM", {1}},
        {"秒>10", {0}},           {"秒<2.5", {2, 4}}, {"秒<=2.5", {1, 2, 4}},
        {"秒>=0.4 秒<3", {1, 2}}, {"pcm 秒<1", {2}},  {"unknown", {4}},
        {"秒>abc", {}},           {"vorbis", {}},     {"s<1", {}},
        {"ms adpcm", {1}},        {"PC", {}},         {"0x0161", {4}},
        {"encod", {4}},
    };
    const Listing listing;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(listing.rows({}, VoiceFilter(c.text, kSeconds)), c.voices);
    }
}

TEST(VoiceOrderTest, EncodingsGoByTheirWholeWordsOrTheNamesUsersGiveThem)
{
    // A hyphen or a dot belongs to the word, so "law" misses "mu-law", while brackets part words,
    // so "ADTS" is found in "AAC (ADTS)". MP2 and MP3 are names that do not occur in the encoding:
    // plain "MPEG" goes by MP2 and "MPEG Layer III" by MP3, neither by both.
    const struct {
        const char* text;
        const char* codec;
        bool matches;
    } kCases[] = {
        {"MP3", "MPEG Layer III", true},
        {"mp3", "MPEG", false},
        {"MP2", "MPEG", true},
        {"MP2", "MPEG Layer III", false},
        {"MPEG", "MPEG Layer III", true},
        {"III", "MPEG Layer III", true},
        {"II", "MPEG Layer III", false},
        {"AAC", "AAC", true},
        {"AAC", "AAC (ADTS)", true},
        {"ADTS", "AAC (ADTS)", true},
        {"WMA", "WMA 2", true},
        {"WMA", "WMA Lossless", true},
        {"PCM", "MS ADPCM", false},
        {"PCM", "PCM", true},
        {"ADPCM", "IMA ADPCM", true},
        {"G.721", "G.721 ADPCM", true},
        {"law", "mu-law", false},
        {"mu-law", "mu-law", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.codec);
        // The details have no error text, so only the encoding can match.
        EXPECT_EQ(VoiceFilter(c.text, kSeconds).matches(read(c.codec, 1.0)), c.matches);
    }
}

TEST(VoiceOrderTest, AReasonIsFoundAsTheListShowsIt)
{
    const std::optional<VoiceDetails> refused = read("format 0x0161", 0, false, "unknown encoding");
    // The text given as second argument stands in for the stored error: the shown words are found,
    // and "unknown", which is only in the stored one, is not.
    EXPECT_TRUE(VoiceFilter("再生できません", kSeconds).matches(refused, "この音声の形式 (0x0161) は再生できません"));
    EXPECT_FALSE(VoiceFilter("unknown", kSeconds).matches(refused, "この音声の形式 (0x0161) は再生できません"));
}

TEST(VoiceOrderTest, TheSecondsWordIsTheCallersOwn)
{
    const Listing listing;
    EXPECT_EQ(listing.rows({}, VoiceFilter("s<1", "s")), (std::vector<std::uint32_t>{2, 4}));
    // With "s" as the word, the other one is plain text that no voice contains, so the list is
    // empty rather than unfiltered.
    EXPECT_EQ(listing.rows({}, VoiceFilter("秒<1", "s")), (std::vector<std::uint32_t>{}));
}

} // namespace
