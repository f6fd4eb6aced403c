// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/Transport.h"

#include <gtest/gtest.h>

namespace {

using sonavik::VoiceEnd;
using Step = VoiceEnd::Step;

// Checks, with tables of zero-based voice numbers, how stepping wraps and what follows when a
// voice ends. With 12 voices, stepping on from 11 gives 0 and stepping back from 0 gives 11; a
// single voice is its own neighbour.
TEST(TransportTest, StepsWrapAroundAtBothEnds)
{
    const struct {
        std::uint32_t current, count, previous, next;
    } kCases[] = {
        {0, 12, 11, 1}, {11, 12, 10, 0}, {5, 12, 4, 6}, {0, 1, 0, 0}, {65535, 65536, 65534, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.count);
        EXPECT_EQ(sonavik::previousVoice(c.current, c.count), c.previous);
        EXPECT_EQ(sonavik::nextVoice(c.current, c.count), c.next);
    }
}

TEST(TransportTest, WhatFollowsTheEndOfAVoice)
{
    const struct {
        const char* name;
        bool continuous, repeated;
        std::uint32_t current, count;
        // The step and the voice it applies to. Continuous play goes from 4 to 5, but after 11 of
        // 12 it only selects voice 0, without the wrap into playing that nextVoice alone would
        // suggest.
        VoiceEnd end;
    } kCases[] = {
        {"Neither", false, false, 4, 12, {Step::StayIdle, 4}},
        {"ContinuousMiddle", true, false, 4, 12, {Step::PlayNext, 5}},
        {"ContinuousLast", true, false, 11, 12, {Step::SelectFirst, 0}},
        {"ContinuousOnlyVoice", true, false, 0, 1, {Step::SelectFirst, 0}},
        {"Repeated", false, true, 11, 12, {Step::PlayAgain, 11}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sonavik::voiceEnd(c.continuous, c.repeated, c.current, c.count), c.end);
    }
}

} // namespace
