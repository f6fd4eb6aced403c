// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/VoiceListing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using sonavik::orderVoices;
using sonavik::VoiceColumn;
using sonavik::VoiceDetails;
using sonavik::VoiceFilter;
using sonavik::VoiceListing;

VoiceDetails details(const char* codec, double seconds, bool playable = true, const char* error = "")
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
VoiceListing listing()
{
    VoiceListing l;
    l.starts = {0, 500, 900, 2000, 3000};
    l.lengths = {500, 400, 1100, 1000, 300};
    l.details = {details("PCM", 12.0), details("MS ADPCM", 2.5), details("PCM", 0.4), std::nullopt,
                 details("format 0x0161", 0, false, "unknown encoding")};
    return l;
}

TEST(VoiceListingTest, OrdersByEachColumnWithNumbersBreakingTiesAndUnreadVoicesLast)
{
    struct Case {
        const char* name;
        VoiceColumn column;
        bool descending;
        std::vector<std::uint32_t> voices;
    };
    const Case kCases[] = {
        {"NumberUp", VoiceColumn::Number, false, {0, 1, 2, 3, 4}},
        {"NumberDown", VoiceColumn::Number, true, {4, 3, 2, 1, 0}},
        {"LengthUp", VoiceColumn::Length, false, {4, 1, 0, 3, 2}},
        {"DurationUp", VoiceColumn::Duration, false, {4, 2, 1, 0, 3}},
        {"DurationDown", VoiceColumn::Duration, true, {0, 1, 2, 4, 3}},
        {"EncodingTiesByNumber", VoiceColumn::Encoding, false, {1, 0, 2, 4, 3}},
        {"PlayableFirst", VoiceColumn::Playable, false, {0, 1, 2, 4, 3}},
    };
    const VoiceListing voices = listing();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orderVoices(voices, c.column, c.descending, VoiceFilter()), c.voices);
    }
}

TEST(VoiceListingTest, FiltersByEncodingReasonAndDurationBounds)
{
    struct Case {
        const char* text;
        std::vector<std::uint32_t> voices;
    };
    const Case kCases[] = {
        {"", {0, 1, 2, 3, 4}}, {"pcm", {0, 1, 2}},     {"ADPCM", {1}},           {"秒>10", {0}},
        {"秒<2.5", {2, 4}},    {"秒<=2.5", {1, 2, 4}}, {"秒>=0.4 秒<3", {1, 2}}, {"pcm 秒<1", {2}},
        {"unknown", {4}},      {"秒>abc", {}},         {"vorbis", {}},
    };
    const VoiceListing voices = listing();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(orderVoices(voices, VoiceColumn::Number, false, VoiceFilter(c.text)), c.voices);
    }
}

} // namespace
