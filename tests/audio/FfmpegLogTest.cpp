// SPDX-License-Identifier: GPL-3.0-or-later
// The FFmpeg module's log, compiled in on its own: the module shows nothing
// but its entry point.
#include "audio/ffmpeg/FfmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks that a LogCapture keeps the last line its own thread logged through av_log, and how that
// line becomes a message. The tests call startQuietLog() first, log with a capture alive or on
// purpose without one, and read the result through lastOf(). There "failed" alone means that
// nothing was captured, and "failed: " comes before a captured line.
constexpr int kRounds = 10000;

std::string lastOf(const LogCapture& capture)
{
    // Room for the longest message, the lead-in and the closing zero, which sizeof already counts.
    char message[LogCapture::kMessageBytes + sizeof "failed: "];
    capture.lastMessageOr("failed", message, sizeof message);
    return message;
}

// Two threads take turns: each logs its own line and hands over; back at its
// turn, the other having logged meanwhile, it finds its own line in its capture.
TEST(FfmpegLogTest, EachThreadsCaptureHoldsOnlyWhatThatThreadLogged)
{
    startQuietLog();
    // Only counts up; its parity says whose turn it is, even for thread 0 and odd for thread 1.
    std::atomic<int> turn{0};
    // One slot for each thread, read only after both joins, so no lock is needed.
    std::string firstWrong[2];
    const auto takeTurns = [&](int me) {
        const LogCapture capture;
        const std::string mine = "thread " + std::to_string(me);
        for (int round = 0; round < kRounds; ++round) {
            // wait() returns once the value is no longer `now`; the loop then reads it again and
            // checks the parity.
            for (int now = turn.load(); now % 2 != me; now = turn.load())
                turn.wait(now);
            // Round 0 is left out, as this thread has logged nothing yet.
            if (round > 0 && firstWrong[me].empty() && lastOf(capture) != "failed: " + mine)
                firstWrong[me] = lastOf(capture);
            av_log(nullptr, AV_LOG_ERROR, "%s\n", mine.c_str());
            // Comes after the logging, since it lets the other thread go on.
            turn.fetch_add(1);
            turn.notify_all();
        }
    };
    std::thread first(takeTurns, 0);
    std::thread second(takeTurns, 1);
    first.join();
    second.join();
    EXPECT_EQ(firstWrong[0], "");
    EXPECT_EQ(firstWrong[1], "");
}

TEST(FfmpegLogTest, WhatIsLoggedWithoutACaptureIsDropped)
{
    startQuietLog();
    av_log(nullptr, AV_LOG_ERROR, "before any capture\n");
    const LogCapture capture;
    // Joined at once, so the line is logged while this thread's capture is alive.
    std::thread([] { av_log(nullptr, AV_LOG_ERROR, "on a thread without a capture\n"); }).join();
    av_log(nullptr, AV_LOG_INFO, "below a warning\n");
    EXPECT_EQ(lastOf(capture), "failed");
}

TEST(FfmpegLogTest, AnInnerCaptureTakesWhatIsLoggedUntilItEnds)
{
    startQuietLog();
    const LogCapture outer;
    {
        const LogCapture inner;
        av_log(nullptr, AV_LOG_WARNING, "inner\n");
        EXPECT_EQ(lastOf(inner), "failed: inner");
    }
    // The inner line must not have reached the outer capture, which takes over again once the
    // scope ends.
    EXPECT_EQ(lastOf(outer), "failed");
    av_log(nullptr, AV_LOG_ERROR, "outer\n");
    EXPECT_EQ(lastOf(outer), "failed: outer");
}

// What FFmpeg logs, piece by piece as it does, and the message it must leave.
TEST(FfmpegLogTest, TheMessageIsTheLastLineWithoutFfmpegsAdviceToItsReporters)
{
    startQuietLog();
    const struct {
        const char* name;
        // One av_log call for each piece; only a newline ends a line.
        std::vector<const char*> pieces;
        const char* message;
    } kCases[] = {
        {"MissingFeatureWithSampleRequest",
         {"Channel layout 7",
          " is not implemented. Update your FFmpeg version to the newest one from Git. If the "
          "problem still occurs, it means that your file has a feature which has not been "
          "implemented.\n",
          "If you want to help, upload a sample of this file to https://streams.videolan.org/upload/ and contact the "
          "ffmpeg-devel mailing list. (ffmpeg-devel@ffmpeg.org)\n"},
         "failed: Channel layout 7 is not supported by FFmpeg"},
        {"SpdifCheck", {"Cannot check for SPDIF\n"}, "failed: the start of its data cannot be read"},
        {"LineInPieces", {"Invalid ", "block size\n"}, "failed: Invalid block size"},
        {"LineNotEnded", {"first\n", "second"}, "failed: second"},
        {"OnlyASampleRequest", {"If you want to help, upload a sample of this file\n"}, "failed"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that an unended line such as "second" cannot leak into
        // the next.
        const LogCapture capture;
        for (const char* piece : c.pieces)
            av_log(nullptr, AV_LOG_WARNING, "%s", piece);
        EXPECT_EQ(lastOf(capture), c.message);
    }
}

} // namespace
