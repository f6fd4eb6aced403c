// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/EMCIDeviceError.h"
#include "audio/MediaPlayer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

using sonavik::MediaPlayer;
using sonavik::PlayerMode;

class SdlPlaybackTest : public ::testing::Test {
protected:
    // SDL's dummy driver plays in real time without a sound card.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 0); }

    // Plays the voice until it stops by itself, for at most ten seconds.
    static void playToTheEnd(MediaPlayer& player)
    {
        const auto start = std::chrono::steady_clock::now();
        player.play();
        while (player.mode() == PlayerMode::Playing &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    sonavik::test::TempDir folder;
};

TEST_F(SdlPlaybackTest, AShortVoicePlaysToItsEndInRealTime)
{
    MediaPlayer player;
    player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(2400, 8000)));
    player.open();
    ASSERT_EQ(player.length(), 300);
    const auto start = std::chrono::steady_clock::now();
    playToTheEnd(player);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 300);
    EXPECT_GE(elapsed, std::chrono::milliseconds(250)) << "played faster than real time";
    player.stop();
    player.close();
}

TEST_F(SdlPlaybackTest, AVoiceShorterThanOneDeviceBufferPlaysToItsEnd)
{
    MediaPlayer player;
    player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(100, 8000)));
    player.open();
    playToTheEnd(player);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 12);
}

TEST_F(SdlPlaybackTest, SigintAndSigtermKeepTheirUsualEffectOnceTheSoundSystemRuns)
{
    MediaPlayer player;
    player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(800, 8000)));
    player.open();
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        struct sigaction action {};
        ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL);
    }
}

TEST_F(SdlPlaybackTest, TheSoundSystemsRefusalIsTheOpensMessage)
{
    MediaPlayer player;
    const std::vector<float> silence(9 * 80, 0.0F);
    const std::string nineChannels = sonavik::samplegen::encodeWave(sonavik::samplegen::Codec::Pcm16, 8000, 9, silence);
    player.setFileName(folder.write("nine.wav", nineChannels));
    try {
        player.open();
        ADD_FAILURE() << "nine channels opened";
    } catch (const sonavik::EMCIDeviceError& error) {
        EXPECT_NE(std::string(error.what()).find("channels"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(player.isHeld());
    player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(800, 8000)));
    player.open();
    EXPECT_EQ(player.length(), 100);
}

} // namespace
