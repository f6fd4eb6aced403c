// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/VoiceLoader.h"
#include "playback/TempVoiceFile.h"

#include "platform/file/FileHandle.h"
#include "tests/support/ScannedSet.h"
#include "tests/support/SetChanges.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/WriterLock.h"
#include "tests/support/audio/ManualClock.h"
#include "voiceset/RangeCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <variant>

namespace {

using sonavik::LoadStep;
using sonavik::loadVoice;
using sonavik::ManualClock;
using sonavik::MediaPlayer;
using sonavik::VoiceRange;
using sonavik::test::monoPcmWave;
using sonavik::test::pcmWave;

// The steps a load reports from start to end, compared as a whole list so that an extra or
// repeated step fails too.
const std::vector<LoadStep> kLoaded{LoadStep::Loading, LoadStep::Loaded};
// For failures of the set or the temporary file. A voice the player refuses gives Loading alone.
const std::vector<LoadStep> kFailed{LoadStep::Loading, LoadStep::Failed};

const std::string kHead = "ARC\x1a header ";
const std::string kFirst = pcmWave(8000);
const std::string kJunk = "junk";
// 43840 frames at 8 frames a millisecond.
const std::string kSecond = pcmWave(43840); // 5480 ms
// A wave signature whose fmt chunk is damaged: found by a scan, refused by the player.
const std::string kDamaged("RIFF\x0c\x00\x00\x00WAVEfmt \xff\xff\xff\xff", 20);

// Reads by path, so it shows what is at the name now, which need not be the file the player has
// open.
std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The set has a voice of 1000 ms, one of 5480 ms and a damaged one, with other bytes before the
// first and between the first two. Members are initialised in the order declared: the set is
// written, then scanned, and the clock is referred to before the player takes it.
class VoiceLoaderTest : public ::testing::Test {
protected:
    VoiceLoaderTest() : setPath(folder.write("set.arc", kHead + kFirst + kJunk + kSecond + kDamaged)) {}

    // Numbers start at 1. The ranges follow from the layout: voice 1 starts at 12 and has 16044
    // bytes, voice 2 starts at 16060 after the four bytes of junk. Any other number gives the
    // damaged voice.
    VoiceRange voice(std::uint32_t number) const
    {
        switch (number) {
        case 1:
            return {kHead.size(), static_cast<std::uint32_t>(kFirst.size())};
        case 2:
            return {kHead.size() + kFirst.size() + kJunk.size(), static_cast<std::uint32_t>(kSecond.size())};
        default:
            return {kHead.size() + kFirst.size() + kJunk.size() + kSecond.size(), 20};
        }
    }

    bool load(std::uint32_t number, sonavik::TempVoiceFile& file)
    {
        // Steps are added to the list and never cleared here, so a test that loads twice clears it
        // in between.
        return loadVoice(player, file, scanned, voice(number), [this](LoadStep step) { steps.push_back(step); }).ok();
    }
    bool load(std::uint32_t number) { return load(number, temp); }

    sonavik::test::TempDir folder;
    const std::string setPath;
    sonavik::VoiceSetFile scanned = sonavik::test::scannedSet(setPath);
    const std::string tempPath = folder.path("svk_tmp.wav");
    sonavik::TempVoiceFile temp{folder.root(), "svk_tmp.wav"};
    std::vector<LoadStep> steps;
    std::unique_ptr<ManualClock> ownClock = std::make_unique<ManualClock>();
    ManualClock& clock = *ownClock;
    MediaPlayer player{std::move(ownClock)};
};

TEST_F(VoiceLoaderTest, FirstLoadOpensTheTemporaryFileAndSendsNothingElse)
{
    ASSERT_TRUE(load(1));
    EXPECT_EQ(steps, kLoaded);
    EXPECT_EQ(*player.length(), 1000);
    EXPECT_EQ(contentOf(tempPath), kFirst);
    EXPECT_TRUE(player.isHeld());
    EXPECT_EQ(player.fileName(), tempPath);
    // The device is opened by the load but not started; playing is left to the caller.
    EXPECT_EQ(clock.requests(), std::vector<std::string>{"open 8000 1"});
}

TEST_F(VoiceLoaderTest, LoadWhilePlayingStopsThePreviousVoiceAndOpensTheNewOne)
{
    ASSERT_TRUE(load(1));
    EXPECT_TRUE(player.play());
    // Half of the 8000 frames, so the second load arrives in the middle of a playing voice.
    clock.advance(4000);
    steps.clear();
    ASSERT_TRUE(load(2));
    EXPECT_EQ(steps, kLoaded);
    EXPECT_EQ(contentOf(tempPath), kSecond);
    EXPECT_EQ(*player.length(), 5480);
    EXPECT_EQ(player.position(), 0);
    // The old voice is paused and closed before the new one is opened; the new one waits for a
    // play although the old one was playing.
    EXPECT_EQ(clock.requests(), (std::vector<std::string>{"open 8000 1", "start", "pause", "close", "open 8000 1"}));
}

TEST_F(VoiceLoaderTest, CopiesAVoiceLargerThanOneCopyChunk)
{
    const std::string large = pcmWave(static_cast<std::uint32_t>(sonavik::kCopyChunk)); // 2 MiB of samples
    const std::string set = folder.write("large.arc", kHead + large);
    const VoiceRange voice{kHead.size(), static_cast<std::uint32_t>(large.size())};
    ASSERT_TRUE(loadVoice(player, temp, sonavik::test::scannedSet(set), voice,
                          [this](LoadStep step) { steps.push_back(step); }));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both contents, over 2 MiB each, on
    // a failure.
    EXPECT_TRUE(contentOf(tempPath) == large);
    // 1048576 frames at 8 frames a millisecond.
    EXPECT_EQ(*player.length(), 131072);
}

TEST_F(VoiceLoaderTest, ASetChangedOrReplacedDuringTheCopyLoadsNothing)
{
    const std::string large = pcmWave(static_cast<std::uint32_t>(sonavik::kCopyChunk));
    const std::string set = folder.path("large.arc");
    for (const sonavik::test::SetChange& change : sonavik::test::kSetChanges) {
        SCOPED_TRACE(change.name);
        // Written anew for each round, since the last change spoilt it; it is scanned again below
        // for the same reason.
        folder.write("large.arc", kHead + large);
        const VoiceRange voice{kHead.size(), static_cast<std::uint32_t>(large.size())};
        bool changed = false;
        steps.clear();
        const auto loaded = loadVoice(
            player, temp, sonavik::test::scannedSet(set), voice, [this](LoadStep step) { steps.push_back(step); },
            [&](std::uint64_t) {
                // Changes the set at the first progress call and at no later one. The voice takes
                // more than one chunk, so the copy is still under way then.
                if (!std::exchange(changed, true))
                    change.apply(set);
                // Going on is asked for every time, so the load fails because of the change and
                // not because it was cancelled.
                return true;
            });
        ASSERT_FALSE(loaded);
        ASSERT_TRUE(std::holds_alternative<sonavik::FileError>(loaded.error()));
        EXPECT_EQ(std::get<sonavik::FileError>(loaded.error()).path(), set);
        EXPECT_EQ(steps, kFailed);
        // The change shows after the copy has begun, so the player is empty and the unfinished
        // file is gone.
        EXPECT_FALSE(player.isHeld());
        EXPECT_FALSE(std::filesystem::exists(tempPath));
    }
}

// A failure that shows before the copy leaves the voice loaded before in the player.
TEST_F(VoiceLoaderTest, SetThatCannotBeReadKeepsThePlayersVoice)
{
    // Outlives the lambda that fills it, so the writer still holds the set while load(2) runs.
    std::unique_ptr<sonavik::PosixFile> holder;
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    std::vector<Case> cases = {
        {"Removed", [this] { std::filesystem::remove(setPath); }},
        {"HeldByAWriter", [this, &holder] { holder = sonavik::test::holdAsWriter(setPath); }},
    };
    for (const sonavik::test::SetChange& change : sonavik::test::kSetChanges)
        cases.push_back({change.name, [this, &change] { change.apply(setPath); }});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("set.arc", kHead + kFirst + kJunk + kSecond + kDamaged);
        // The file has just been written again, so an older scan would no longer match it and
        // load(1) would fail.
        scanned = sonavik::test::scannedSet(setPath);
        ASSERT_TRUE(load(1));
        // A copy, to show that the failed load sent the device nothing at all, not even a pause.
        const std::vector<std::string> requestsBefore = clock.requests();
        c.spoil();
        steps.clear();
        EXPECT_FALSE(load(2));
        EXPECT_EQ(steps, kFailed);
        EXPECT_EQ(clock.requests(), requestsBefore);
        EXPECT_EQ(contentOf(tempPath), kFirst);
        ASSERT_TRUE(player.isHeld());
        EXPECT_TRUE(player.play());
        // Plays voice 1 to its end, 8000 frames or 1000 ms, which shows that its file can still be
        // read after the failure.
        clock.advance(8000);
        EXPECT_EQ(player.position(), 1000);
        // Lets go of the set before the next round writes and scans it again.
        holder.reset();
    }
}

TEST_F(VoiceLoaderTest, VoiceReachingPastTheEndOfTheSetFailsAsARead)
{
    // As long as the whole file but starting 12 bytes in, so the range ends 12 bytes past the
    // file's end.
    const VoiceRange cut{kHead.size(), static_cast<std::uint32_t>(std::filesystem::file_size(setPath))};
    EXPECT_FALSE(loadVoice(player, temp, scanned, cut, [this](LoadStep step) { steps.push_back(step); }));
    EXPECT_EQ(steps, kFailed);
    EXPECT_FALSE(player.isHeld());
    // The bytes that could be read were not kept as a shorter voice.
    EXPECT_FALSE(std::filesystem::exists(tempPath));
    EXPECT_TRUE(clock.requests().empty());
}

TEST_F(VoiceLoaderTest, TemporaryFileThatCannotBeCreatedLeavesNoFileHeld)
{
    std::filesystem::create_directory(folder.path("open-to-all"));
    // A folder others may write into is refused even though the file could be created there.
    std::filesystem::permissions(folder.path("open-to-all"), std::filesystem::perms::all);
    const struct {
        const char* name;
        std::string folder;
    } kUnwritable[] = {
        {"InAMissingFolder", folder.path("missing")},
        {"InAFolderOthersMayWrite", folder.path("open-to-all")},
    };
    for (const auto& c : kUnwritable) {
        SCOPED_TRACE(c.name);
        // Goes through the good temporary file, so the player holds a voice when the other one
        // fails.
        ASSERT_TRUE(load(1));
        EXPECT_TRUE(player.play());
        steps.clear();
        sonavik::TempVoiceFile unwritable(c.folder, "svk_tmp.wav");
        EXPECT_FALSE(load(2, unwritable));
        EXPECT_EQ(steps, kFailed);
        // Unlike a set that cannot be read, this failure costs the player its earlier voice.
        EXPECT_FALSE(player.isHeld());
        EXPECT_EQ(clock.requests().back(), "close");
    }
}

// A folder of temporary folders that another user may rename entries in, as a
// $TMPDIR open to all without the sticky bit: the private folder's name can be
// swapped for a folder with a voice of that user's making.
TEST_F(VoiceLoaderTest, PlaysTheVoiceWrittenThoughItsFolderWasSwappedForAnother)
{
    const std::string privateFolder = folder.path("private");
    // 32000 bytes are 16000 frames, 2000 ms, of one loud sample value, so both the length and the
    // sound differ from voice 2.
    const std::string planted = monoPcmWave(std::string(32000, '\x7f'), 8000, 16);
    int swaps = 0;
    const auto swapFolder = [&] {
        // The count gives each folder moved away its own name, as the one from the first case is
        // still there in the second.
        std::filesystem::rename(privateFolder, folder.path("away-" + std::to_string(++swaps)));
        std::filesystem::create_directory(privateFolder);
        folder.write("private/svk_tmp.wav", planted);
    };
    const struct {
        const char* name;
        bool duringTheCopy; // else between two loads
    } cases[] = {{"BetweenTwoLoads", false}, {"BetweenTheWriteAndTheOpen", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(privateFolder);
        std::filesystem::create_directory(privateFolder);
        // A folder others may write into would be refused, so its mode is set whatever the umask
        // was.
        std::filesystem::permissions(privateFolder, std::filesystem::perms::owner_all);
        sonavik::TempVoiceFile privateTemp(privateFolder, "svk_tmp.wav");
        // The holder has taken the folder before any swap, so from here on the folder it uses and
        // the folder at that name can differ.
        ASSERT_TRUE(load(1, privateTemp));
        if (!c.duringTheCopy)
            swapFolder();
        bool swapped = false;
        ASSERT_TRUE(loadVoice(
            player, privateTemp, scanned, voice(2), [this](LoadStep step) { steps.push_back(step); },
            [&](std::uint64_t) {
                // Swaps once, at the first progress call of the copy, before the player opens the
                // voice.
                if (c.duringTheCopy && !std::exchange(swapped, true))
                    swapFolder();
                return true;
            }));
        EXPECT_EQ(player.fileName(), privateFolder + "/svk_tmp.wav") << "the name it shows stays";
        // The planted file is untouched, so nothing was written through the folder's name either.
        EXPECT_EQ(contentOf(privateFolder + "/svk_tmp.wav"), planted);
        EXPECT_EQ(*player.length(), 5480);
        EXPECT_TRUE(player.play());
        clock.advance(100);
        // The clock keeps what both cases played, so the last 100 frames are the ones just
        // advanced.
        const std::vector<float> played(clock.played().end() - 100, clock.played().end());
        std::vector<float> written;
        // Sample i of pcmWave is i * 37 as a 16-bit value, played as a fraction of 32768: frame 1
        // is 37 / 32768. The planted voice would give about 0.996 in every frame.
        for (std::size_t i = 0; i < 100; ++i)
            written.push_back(static_cast<float>(static_cast<std::int16_t>(i * 37)) / 32768.0F);
        EXPECT_EQ(played, written) << "the first frames of the voice written";
    }
}

TEST_F(VoiceLoaderTest, RefusedOpenIsTheFailureAfterTheLoadingStep)
{
    ASSERT_TRUE(load(1));
    steps.clear();
    const auto loaded = loadVoice(player, temp, scanned, voice(3), [this](LoadStep step) { steps.push_back(step); });
    ASSERT_FALSE(loaded);
    const auto* refusal = std::get_if<sonavik::PlayRefusal>(&loaded.error());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->reason, sonavik::RefusalReason::FmtCutShort);
    // A refusal comes back in the result and no Failed step is sent, so a listener that waits for
    // Failed would miss it.
    EXPECT_EQ(steps, std::vector<LoadStep>{LoadStep::Loading});
    EXPECT_FALSE(player.isHeld());
    // The refusal must leave the player and the temporary file fit for the next load.
    ASSERT_TRUE(load(2));
    EXPECT_EQ(*player.length(), 5480);
}

TEST_F(VoiceLoaderTest, ReleasePlayerStopsAndClosesOnlyAHeldFile)
{
    // With nothing held, the device must not be asked for anything.
    sonavik::releasePlayer(player);
    EXPECT_TRUE(clock.requests().empty());
    ASSERT_TRUE(load(1));
    EXPECT_TRUE(player.play());
    sonavik::releasePlayer(player);
    EXPECT_FALSE(player.isHeld());
    // Playing is paused before the device is closed.
    EXPECT_EQ(clock.requests(), (std::vector<std::string>{"open 8000 1", "start", "pause", "close"}));
}

} // namespace
