// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MediaPlayer.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadSignals.h"
#include "tests/support/WaveFixture.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

using sonavik::MediaPlayer;
using sonavik::PlayerMode;

// Runs short generated waves through a real MediaPlayer, with sound going to a driver that needs
// no card, and checks what the player reports. The usual path is setFileName(), open() and play(),
// after which playToTheEnd() polls mode() until the voice has stopped by itself. Other cases look
// at what open() and play() do to the process: its signal handlers, the masks of new threads, and
// the state left by a refused voice. The driver is set before the first test and only when the
// environment names none.
class SdlPlaybackTest : public ::testing::Test {
protected:
    // SDL's dummy driver plays in real time without a sound card.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 0); }

    // Plays the voice until it stops by itself, for at most ten seconds.
    static void playToTheEnd(MediaPlayer& player)
    {
        // When the ten seconds run out the loop just ends, so callers check for Stopped
        // themselves.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(player.play());
        while (player.mode() == PlayerMode::Playing &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    sonavik::test::TempDir folder;
};

TEST_F(SdlPlaybackTest, AShortVoicePlaysToItsEndInRealTime)
{
    MediaPlayer player;
    // 2400 frames at 8000 a second are 300 ms, the unit of length() and position().
    player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(2400, 8000)));
    EXPECT_TRUE(player.open());
    ASSERT_EQ(*player.length(), 300);
    const auto start = std::chrono::steady_clock::now();
    playToTheEnd(player);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 300);
    // The bound sits 50 ms under the voice's length, to leave some room for timing.
    EXPECT_GE(elapsed, std::chrono::milliseconds(250)) << "played faster than real time";
    EXPECT_TRUE(player.stop());
    player.close();
}

TEST_F(SdlPlaybackTest, AVoiceShorterThanOneDeviceBufferPlaysToItsEnd)
{
    MediaPlayer player;
    // 100 frames at 8000 a second last 12.5 ms, which position() gives as 12 whole milliseconds.
    player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(100, 8000)));
    EXPECT_TRUE(player.open());
    playToTheEnd(player);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 12);
}

TEST_F(SdlPlaybackTest, SigintAndSigtermKeepTheirUsualEffectOnceTheSoundSystemRuns)
{
    MediaPlayer player;
    player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(800, 8000)));
    EXPECT_TRUE(player.open());
    // SDL can install handlers of its own for these two signals, which would keep Ctrl+C from
    // ending the program. A null new action makes sigaction only report the current one.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        struct sigaction action {};
        ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL);
    }
}

// A signal must reach a thread that handles it (the one that removes hidden
// files), never the sound system's threads or the player's reader; SDL's own
// mask, set once its thread runs, leaves some signals open.
TEST_F(SdlPlaybackTest, ThePlayersThreadsStartWithEverySignalBlocked)
{
    // Taken before the player exists, so that threads already running can be told from the
    // player's by their id.
    const auto othersBefore = sonavik::test::blockedSignalsOfOtherThreads();
    MediaPlayer player;
    // Longer than the reader's ring, so that the reader is still there.
    player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(80000, 8000)));
    ASSERT_TRUE(player.open());
    ASSERT_TRUE(player.play());
    std::size_t newThreads = 0;
    for (const sonavik::test::ThreadSignalMask& thread : sonavik::test::blockedSignalsOfOtherThreads()) {
        if (std::any_of(othersBefore.begin(), othersBefore.end(),
                        [&](const sonavik::test::ThreadSignalMask& old) { return old.thread == thread.thread; }))
            continue;
        ++newThreads;
        SCOPED_TRACE(thread.thread);
        // The system lets no thread block SIGKILL or SIGSTOP, so these two are let through.
        for (int signal = 1; signal < 32; ++signal)
            EXPECT_TRUE(signal == SIGKILL || signal == SIGSTOP || thread.blocks(signal)) << "signal " << signal;
    }
    EXPECT_GE(newThreads, 2u) << "the reader and the device's thread";
    sigset_t mine;
    // With a null set the call changes nothing and only reads this thread's mask.
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &mine), 0);
    EXPECT_FALSE(::sigismember(&mine, SIGTERM)) << "the caller's own mask came back";
}

TEST_F(SdlPlaybackTest, TheSoundSystemsRefusalIsTheOpensMessage)
{
    MediaPlayer player;
    // 720 samples over nine channels are 80 frames, or 10 ms.
    const std::vector<float> silence(9 * 80, 0.0F);
    const std::string nineChannels = sonavik::samplegen::encodeWave(sonavik::samplegen::Codec::Pcm16, 8000, 9, silence);
    player.setFileName(folder.write("nine.wav", nineChannels));
    const sonavik::Result<void, sonavik::PlayRefusal> opened = player.open();
    ASSERT_FALSE(opened) << "nine channels opened";
    EXPECT_EQ(opened.error().reason, sonavik::RefusalReason::TooManyChannels);
    const std::string message = sonavik::englishText(opened.error());
    EXPECT_EQ(message, "Sonavik plays at most 8 channels; the voice has 9");
    EXPECT_FALSE(player.isHeld());
    // The same player must take another voice after the refusal.
    player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(800, 8000)));
    EXPECT_TRUE(player.open());
    EXPECT_EQ(*player.length(), 100);
}

} // namespace
