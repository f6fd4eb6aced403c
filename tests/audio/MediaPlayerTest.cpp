// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MediaPlayer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/audio/ManualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using sonavik::ManualClock;
using sonavik::MediaPlayer;
using sonavik::PlayerMode;
using sonavik::PlayRefusal;
using sonavik::RefusalReason;

// Drives MediaPlayer through opening, playing, pausing, stopping, seeking and closing without a
// sound device or real time. The fixture gives the player a ManualClock: advancing it by frames
// makes the player deliver samples, and the clock records these along with the requests made to
// the device. The test waves hold a known ramp, so a test can compute which samples must have
// sounded and compare them exactly, besides checking mode and position in milliseconds.
constexpr std::uint32_t kRate = 8000;
// 8 frames. The division must leave no remainder, or the millisecond positions below would not be
// exact.
constexpr std::size_t kFramesPerMs = kRate / 1000;
// One second of the ramp of pcmWave().
constexpr std::uint32_t kFrames = kRate;

// Sample i of pcmWave() as the decoder hands it over.
float rampSample(std::size_t i)
{
    // The ramp wraps around as a signed 16-bit value: sample 885 is 32745, sample 886 is 32782 -
    // 65536 = -32754. Dividing by a power of two loses nothing in a float, so tests may compare
    // with ==.
    return static_cast<float>(static_cast<std::int16_t>((i * 37) & 0xFFFF)) / 32768.0F;
}

std::vector<float> ramp(std::size_t from, std::size_t count)
{
    std::vector<float> samples;
    for (std::size_t i = from; i < from + count; ++i)
        samples.push_back(rampSample(i));
    return samples;
}

class MediaPlayerTest : public ::testing::Test {
protected:
    // Runs after all members are built, so the folder and player are ready. It only names the
    // file; each test opens it itself.
    MediaPlayerTest() { player.setFileName(folder.write("voice.wav", sonavik::test::pcmWave(kFrames, kRate))); }

    // Moves the clock whatever the mode, so tests also use it to show that a stopped or paused
    // player stays where it is.
    void playMs(std::size_t ms) { clock.advance(ms * kFramesPerMs); }

    // Declared first, so the folder outlives the player that reads from it.
    sonavik::test::TempDir folder;
    std::unique_ptr<ManualClock> ownClock = std::make_unique<ManualClock>();
    // Taken before the pointer is moved into the player, which then owns the clock; the reference
    // stays good while the player lives.
    ManualClock& clock = *ownClock;
    MediaPlayer player{std::move(ownClock)};
};

TEST_F(MediaPlayerTest, OpenHoldsTheFileStoppedAtItsStart)
{
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.isHeld());
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(*player.length(), 1000);
    playMs(100);
    EXPECT_EQ(player.position(), 0);
    // The device is opened with the file's rate and channels, but nothing has started it.
    EXPECT_EQ(clock.requests(), std::vector<std::string>{"open 8000 1"});
}

TEST_F(MediaPlayerTest, PauseHaltsAndASecondPauseGoesOnFromThere)
{
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    playMs(250);
    EXPECT_EQ(player.position(), 250);
    EXPECT_TRUE(player.pause());
    EXPECT_EQ(player.mode(), PlayerMode::Paused);
    playMs(300);
    EXPECT_EQ(player.position(), 250);
    EXPECT_TRUE(player.pause());
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    playMs(100);
    EXPECT_EQ(player.position(), 350);
    // The 300 ms spent paused leave no trace: the recorded samples are 2800 of the ramp without a
    // gap or a repeat.
    EXPECT_EQ(clock.played(), ramp(0, 350 * kFramesPerMs));
}

TEST_F(MediaPlayerTest, StopKeepsThePositionAndPlayGoesOnFromIt)
{
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    playMs(400);
    EXPECT_TRUE(player.stop());
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    playMs(100);
    EXPECT_EQ(player.position(), 400);
    EXPECT_TRUE(player.play());
    playMs(100);
    EXPECT_EQ(player.position(), 500);
    // Nothing is lost or played twice around the stop, even though the clock ran on for 100 ms in
    // between.
    EXPECT_EQ(clock.played(), ramp(0, 500 * kFramesPerMs));
}

TEST_F(MediaPlayerTest, SeekToStartHaltsAtZero)
{
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    playMs(600);
    EXPECT_TRUE(player.seekToStart());
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_TRUE(player.play());
    playMs(10);
    // The last 80 samples, those played after the seek; the ones from before it are still in the
    // record.
    const std::vector<float> again(clock.played().end() - 10 * kFramesPerMs, clock.played().end());
    EXPECT_EQ(again, ramp(0, 10 * kFramesPerMs));
}

TEST_F(MediaPlayerTest, TheEndStopsAtTheLengthAndPlayStartsAgain)
{
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    // 7992 of the 8000 frames, just short of the end.
    playMs(999);
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    // Runs 49 ms past the end in one step, so the position must stop at the length rather than
    // follow the clock.
    playMs(50);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 1000);
    EXPECT_EQ(clock.played().back(), 0.0F) << "silence after the end";

    EXPECT_TRUE(player.pause());
    EXPECT_EQ(player.mode(), PlayerMode::Stopped) << "pause after the end does nothing";
    EXPECT_TRUE(player.play());
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    playMs(20);
    EXPECT_EQ(player.position(), 20);
}

// The refusal of an operation, or nothing when it was done.
template<class T> std::optional<RefusalReason> refusalOf(const sonavik::Result<T, PlayRefusal>& result)
{
    // The explicit optional gives both branches a common type, which nullopt and a bare reason do
    // not have.
    return result ? std::nullopt : std::optional<RefusalReason>(result.error().reason);
}

TEST_F(MediaPlayerTest, WithoutAHeldFileOperationsAreRefusedAndQueriesAnswerZero)
{
    // Kept as functions and not results, so that the same operations can be tried in two states:
    // before any open and after a close.
    const std::vector<std::pair<const char*, std::function<std::optional<RefusalReason>()>>> kNeedAFile = {
        {"play", [this] { return refusalOf(player.play()); }},
        {"stop", [this] { return refusalOf(player.stop()); }},
        {"pause", [this] { return refusalOf(player.pause()); }},
        {"seekToStart", [this] { return refusalOf(player.seekToStart()); }},
        {"length", [this] { return refusalOf(player.length()); }},
    };
    auto expectNoFile = [&] {
        for (const auto& [name, operation] : kNeedAFile) {
            SCOPED_TRACE(name);
            EXPECT_EQ(operation(), RefusalReason::NotHeld);
        }
        // Closing with nothing held is allowed and does nothing, so callers need not ask first.
        EXPECT_NO_THROW(player.close());
        EXPECT_EQ(player.position(), 0);
        EXPECT_EQ(player.mode(), PlayerMode::Stopped);
        EXPECT_FALSE(player.isHeld());
    };
    {
        SCOPED_TRACE("before any open");
        expectNoFile();
        // The refusals come from the player itself; the device is never asked.
        EXPECT_TRUE(clock.requests().empty());
    }
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    playMs(300);
    player.close();
    {
        SCOPED_TRACE("after close");
        expectNoFile();
        // None of the refused operations has opened or started the device again.
        EXPECT_EQ(clock.requests().back(), "close");
    }
}

TEST_F(MediaPlayerTest, OpenClosesTheHeldFileFirst)
{
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    playMs(300);
    EXPECT_TRUE(player.open());
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    // The old device is closed before the new one is opened, so the two are never open together.
    EXPECT_EQ(clock.requests(), (std::vector<std::string>{"open 8000 1", "start", "close", "open 8000 1"}));
}

TEST_F(MediaPlayerTest, FailedOpensLeaveNoFileHeld)
{
    const std::string voice = player.fileName();
    EXPECT_TRUE(player.open());
    player.setFileName(folder.write("broken.wav", "RIFF\x04\x00\x00\x00WAVE"));
    // A voice was held when this open failed. It is not kept: open() lets go of the old file
    // before it knows whether the new one can be played.
    EXPECT_EQ(refusalOf(player.open()), RefusalReason::NotRiffWave);
    EXPECT_FALSE(player.isHeld());

    player.setFileName(voice);
    // Counts for one open only, which is why the same file opens again below.
    clock.refuseNextOpen("the device is busy");
    const sonavik::Result<void, PlayRefusal> busy = player.open();
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error().reason, RefusalReason::DeviceRefused);
    EXPECT_EQ(sonavik::englishText(busy.error()), "the device is busy");
    EXPECT_FALSE(player.isHeld());
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.isHeld());
}

TEST_F(MediaPlayerTest, SeekToStartAfterTheEndPlaysFromTheStart)
{
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    // 100 ms past the end, so that the seek has to bring back a voice that has finished, not one
    // still playing.
    playMs(1100);
    ASSERT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_TRUE(player.seekToStart());
    EXPECT_EQ(player.position(), 0);
    EXPECT_TRUE(player.play());
    playMs(10);
    EXPECT_EQ(player.position(), 10);
    const std::vector<float> again(clock.played().end() - 10 * kFramesPerMs, clock.played().end());
    EXPECT_EQ(again, ramp(0, 10 * kFramesPerMs));
}

// Longer than the ring, so that its samples pass through it several times.
constexpr std::uint32_t kLongFrames = 6 * kRate;

TEST_F(MediaPlayerTest, PauseAndResumeAcrossChunksKeepEverySample)
{
    player.setFileName(folder.write("long.wav", sonavik::test::pcmWave(kLongFrames, kRate)));
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    // Odd frame counts, so that the pauses and the stop do not fall on round boundaries.
    clock.advance(4090);
    EXPECT_TRUE(player.pause());
    // Paused, so these 1000 frames do not count towards the voice.
    clock.advance(1000);
    EXPECT_TRUE(player.pause());
    clock.advance(13);
    EXPECT_TRUE(player.stop());
    EXPECT_TRUE(player.play());
    // 4090 + 13 = 4103 frames have sounded, so 43897 remain and the voice ends exactly on this
    // step.
    clock.advance(kLongFrames - 4103);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 6000);
    EXPECT_EQ(clock.played(), ramp(0, kLongFrames));
}

TEST_F(MediaPlayerTest, AFileCutShortWhilePlayingEndsWhereItsDataEnds)
{
    const std::string path = folder.write("long.wav", sonavik::test::pcmWave(kLongFrames, kRate));
    player.setFileName(path);
    EXPECT_TRUE(player.open());
    constexpr std::uint32_t kKeptFrames = 2 * kRate;
    // Cut after the open, so the length is already known from the header: 44 bytes of header and 2
    // for each of 16000 frames leave 32044. The test relies on the reader not having read beyond
    // these two seconds yet.
    std::filesystem::resize_file(path, 44 + 2 * kKeptFrames);
    EXPECT_TRUE(player.play());
    clock.advance(kLongFrames);
    // The declared length stays, while the position below shows where the data really ended.
    EXPECT_EQ(*player.length(), 6000);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 2000);
    // Only the kept part is compared, because the clock was advanced over the whole declared
    // length.
    const std::vector<float> sounded(clock.played().begin(), clock.played().begin() + kKeptFrames);
    EXPECT_EQ(sounded, ramp(0, kKeptFrames));
    EXPECT_TRUE(player.play());
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
}

TEST_F(MediaPlayerTest, ClosingWhileTheReaderIsBusyReleasesEverything)
{
    // A minute of CD audio: the reader is still filling its ring when close comes.
    player.setFileName(folder.write("minute.wav", sonavik::test::pcmWave(60 * 44100, 44100)));
    // Even rounds close straight after the open, odd ones after playing and a seek, so that
    // close() meets the reader in different states. Repeating it gives a race between the two more
    // chances to show.
    for (int round = 0; round < 20; ++round) {
        EXPECT_TRUE(player.open());
        if (round % 2 == 1) {
            EXPECT_TRUE(player.play());
            clock.advance(5000);
            EXPECT_TRUE(player.seekToStart());
        }
        player.close();
        EXPECT_FALSE(player.isHeld());
    }
    EXPECT_TRUE(player.open());
    // Here the held file is released by the second open instead of by close().
    EXPECT_TRUE(player.open());
    EXPECT_EQ(*player.length(), 60000);
}

TEST_F(MediaPlayerTest, SeekPlaysOnFromThereWhilePlayingAndHoldsStillWhilePaused)
{
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    playMs(100);
    EXPECT_TRUE(player.seek(700));
    EXPECT_EQ(player.position(), 700) << "at once, before the reader got there";
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    playMs(50);
    EXPECT_EQ(player.position(), 750);
    const std::vector<float> after(clock.played().end() - 50 * kFramesPerMs, clock.played().end());
    // From frame 5600 on: none of the samples read ahead before the seek may still reach the
    // device.
    EXPECT_EQ(after, ramp(700 * kFramesPerMs, 50 * kFramesPerMs));

    EXPECT_TRUE(player.pause());
    EXPECT_TRUE(player.seek(200));
    EXPECT_EQ(player.mode(), PlayerMode::Paused);
    playMs(100);
    // The seek moved the place but did not resume; the clock ran 100 ms without effect.
    EXPECT_EQ(player.position(), 200);
    EXPECT_TRUE(player.pause());
    playMs(10);
    const std::vector<float> resumed(clock.played().end() - 10 * kFramesPerMs, clock.played().end());
    EXPECT_EQ(resumed, ramp(200 * kFramesPerMs, 10 * kFramesPerMs));
}

TEST_F(MediaPlayerTest, SeekWhileStoppedIsWherePlayStarts)
{
    EXPECT_TRUE(player.open());
    // A place before the start is taken as 0 and is not refused.
    EXPECT_TRUE(player.seek(-50));
    EXPECT_EQ(player.position(), 0);
    EXPECT_TRUE(player.seek(400));
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 400);
    EXPECT_TRUE(player.play());
    playMs(10);
    // The record begins with frame 3200, so nothing from the start of the file sounded first.
    EXPECT_EQ(clock.played(), ramp(400 * kFramesPerMs, 10 * kFramesPerMs));
}

TEST_F(MediaPlayerTest, SeekAtOrPastTheEndEndsTheVoiceAsItsEndDoes)
{
    // Exactly the length, and far beyond it; both must end up at 1000.
    for (const std::int32_t place : {1000, 5000}) {
        SCOPED_TRACE(place);
        // The voice from the previous round is still playing; open() closes it.
        EXPECT_TRUE(player.open());
        EXPECT_TRUE(player.play());
        playMs(100);
        EXPECT_TRUE(player.seek(place));
        EXPECT_EQ(player.mode(), PlayerMode::Stopped);
        EXPECT_EQ(player.position(), 1000);
        EXPECT_TRUE(player.play());
        EXPECT_EQ(player.position(), 0) << "play after the end starts again";
        EXPECT_EQ(player.mode(), PlayerMode::Playing);
    }
}

TEST_F(MediaPlayerTest, TheVolumeScalesWhatReachesTheDeviceFromThenOn)
{
    EXPECT_EQ(player.volume(), 1.0F);
    // Set before the open, to show that the volume belongs to the player and not to the open file.
    player.setVolume(0.5F);
    EXPECT_TRUE(player.open());
    EXPECT_TRUE(player.play());
    playMs(10);
    std::vector<float> half = ramp(0, 10 * kFramesPerMs);
    for (float& sample : half)
        sample *= 0.5F;
    EXPECT_EQ(clock.played(), half);
    // Values outside 0 to 1 are brought to the nearer limit: -1 becomes 0, and 3 below becomes 1.
    player.setVolume(-1.0F);
    EXPECT_EQ(player.volume(), 0.0F);
    playMs(10);
    EXPECT_EQ(clock.played().back(), 0.0F);
    player.setVolume(3.0F);
    EXPECT_EQ(player.volume(), 1.0F);
}

TEST_F(MediaPlayerTest, SeekIsRefusedWithoutAHeldFile)
{
    const sonavik::Result<void, PlayRefusal> sought = player.seek(100);
    // An ASSERT, because error() below may only be read from a failed result.
    ASSERT_FALSE(sought);
    EXPECT_EQ(sought.error().reason, RefusalReason::NotHeld);
}

} // namespace
