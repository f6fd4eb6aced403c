// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/OpenSet.h"

#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/audio/ManualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using sonavik::LoadStep;
using sonavik::ManualClock;
using sonavik::MediaPlayer;
using sonavik::OpenSet;
using sonavik::PlayerMode;
using sonavik::SetChange;
using sonavik::TransportState;
using sonavik::test::pcmWave;

// Voice i lasts (i + 1) * 100 ms at 8000 frames a second.
const std::string kThreeVoices = "ARC0" + pcmWave(800) + "xx" + pcmWave(1600) + pcmWave(2400);
// A wave signature whose fmt chunk is damaged: found by a scan, refused by the player.
const std::string kDamaged("RIFF\x0c\x00\x00\x00WAVEfmt \xff\xff\xff\xff", 20);

// A change as the listener saw it: the table's count and the current voice at the time.
struct Told {
    SetChange change;
    std::uint32_t count, current;
    // Compares all three members, so a test can check a whole list of records at once, with the
    // order of the calls included.
    friend bool operator==(const Told&, const Told&) = default;
};

// Gives each test its own folder, a set of three voices in it and an OpenSet whose player runs on
// a hand-driven clock. Time passes only when a test calls clock.advance, in frames, so the end of
// a voice comes exactly when a test wants it.
class OpenSetTest : public ::testing::Test {
protected:
    // The initialiser writes into folder, so folder must stay declared before setPath.
    OpenSetTest() : setPath(folder.write("three.arc", kThreeVoices)) {}

    // The callback's answer decides whether the scan goes on: true continues, false cancels. The
    // default lets the scan run to its end.
    sonavik::FileResult<sonavik::ScanResult> open(
        const std::string& path, const std::function<bool(int)>& onPercent = [](int) { return true; })
    {
        return openSet.open(path, onPercent);
    }
    // Drops the error and keeps success or failure; a test that needs the reason calls
    // openSet.load itself.
    bool load(const std::function<void(LoadStep)>& onStep = [](LoadStep) {}) { return openSet.load(onStep).ok(); }

    sonavik::test::TempDir folder;
    const std::string setPath;
    std::unique_ptr<ManualClock> ownClock = std::make_unique<ManualClock>();
    // Bound while ownClock still owns the clock. The next member's initialiser moves the pointer
    // into the player, so from then on the clock is reached through this reference and ownClock is
    // null.
    ManualClock& clock = *ownClock;
    // The test's folder stands as the program folder of a program that is not installed, the first
    // place tried for a temporary voice file. The two empty strings leave no runtime or system
    // temporary folder to fall back on.
    OpenSet openSet{std::make_unique<MediaPlayer>(std::move(ownClock)),
                    sonavik::TempVoicePlaces{folder.root().string(), false, {}, {}}};
};

// One OpenSet goes through all the rows, each starting in the state the row before left, so the
// rows cannot be reordered or run alone.
TEST_F(OpenSetTest, TheTransportMovesAsItsCommandsAndTheVoicesEndSayItMust)
{
    ASSERT_TRUE(open(setPath));
    struct Row {
        const char* name;
        // Returns void because ASSERT_TRUE needs that. A failed assertion leaves just the lambda,
        // and the checks in the loop still run for that row.
        std::function<void()> command;
        TransportState state;
        bool playing;
        PlayerMode mode;
    };
    const Row rows[] = {
        {"Load", [&] { ASSERT_TRUE(load()); }, TransportState::Idle, false, PlayerMode::Stopped},
        {"Play", [&] { ASSERT_TRUE(openSet.play()); }, TransportState::Playing, true, PlayerMode::Playing},
        {"Pause", [&] { ASSERT_TRUE(openSet.pause()); }, TransportState::Paused, true, PlayerMode::Paused},
        {"PlayOn", [&] { ASSERT_TRUE(openSet.play()); }, TransportState::Playing, true, PlayerMode::Playing},
        {"Stop", [&] { openSet.stop(); }, TransportState::Idle, false, PlayerMode::Stopped},
        {"PlayAgain", [&] { ASSERT_TRUE(openSet.play()); }, TransportState::Playing, true, PlayerMode::Playing},
        // The transport learns of the end from the player's mode; until its stop it stays in force.
        {"EndOfVoice", [&] { clock.advance(800); }, TransportState::Playing, true, PlayerMode::Stopped},
        {"StopAtTheEnd", [&] { openSet.stop(); }, TransportState::Idle, false, PlayerMode::Stopped},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.command();
        EXPECT_EQ(openSet.state(), row.state);
        // A pause still counts as playing, and so does a voice that has run out: after EndOfVoice
        // the player's mode is Stopped while this stays true until stop is called.
        EXPECT_EQ(openSet.isPlaying(), row.playing);
        EXPECT_EQ(openSet.player().mode(), row.mode);
        // Follows the transport and not the player: at EndOfVoice the player has stopped, yet
        // nothing can be opened before the stop.
        EXPECT_EQ(openSet.canOpen(), row.state == TransportState::Idle);
    }
    // Voice 0 had played all its 800 frames, 100 ms, before the last stop.
    EXPECT_EQ(openSet.player().position(), 0) << "a stop goes back to the start";
    EXPECT_TRUE(openSet.isLoaded());
}

TEST_F(OpenSetTest, ALoadIsLoadingMeanwhileAndGivesBackTheStateItBeganIn)
{
    ASSERT_TRUE(open(setPath));
    ASSERT_TRUE(load());
    ASSERT_TRUE(openSet.play());
    // The order matters, as each round starts in the state the last load gave back: the first
    // finds the play above, the second pauses it, the third stops the paused voice.
    for (const TransportState before : {TransportState::Playing, TransportState::Paused, TransportState::Idle}) {
        SCOPED_TRACE(static_cast<int>(before));
        if (before == TransportState::Paused) {
            ASSERT_TRUE(openSet.pause());
        }
        if (before == TransportState::Idle)
            openSet.stop();
        // Goes through voices 1, 2 and 0, so each load must bring in another voice than the one
        // held; the lengths checked below are 200, 300 and 100 ms.
        openSet.select((openSet.current() + 1) % 3);
        std::vector<bool> seen;
        ASSERT_TRUE(load([&](LoadStep step) {
            // Looks at the Loading step alone. If that step never came, seen would stay empty and
            // the comparison below would fail.
            if (step != LoadStep::Loading)
                return;
            seen = {openSet.state() == TransportState::Loading, openSet.isPlaying(), openSet.busy(), openSet.canOpen(),
                    openSet.isLoaded()};
        }));
        // During the load isPlaying still answers for the state before it, while isLoaded is
        // already false although a voice was loaded when the load began.
        EXPECT_EQ(seen, (std::vector<bool>{true, before != TransportState::Idle, true, false, false}));
        EXPECT_EQ(openSet.state(), before);
        EXPECT_TRUE(openSet.isLoaded());
        EXPECT_FALSE(openSet.busy());
        EXPECT_EQ(*openSet.player().length(), static_cast<std::int32_t>((openSet.current() + 1) * 100));
    }
}

TEST_F(OpenSetTest, AFailedLoadLeavesTheTransportIdleWithThePlayerReleased)
{
    // Voice 0 of this set plays and voice 1 is the damaged one, so the case can start from a
    // playing voice and then fail.
    const std::string refused = folder.write("refused.arc", pcmWave(800) + kDamaged);
    const struct {
        const char* name;
        std::string set;
        std::uint32_t voice;
        bool removeSet;
        bool refused;
    } cases[] = {
        {"SetGoneWhilePlaying", setPath, 1, true, false},
        {"PlayerRefusesTheVoice", refused, 1, false, true},
    };
    // Both cases share one OpenSet, so the second open also needs the first failure to have left
    // the transport Idle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c.set));
        ASSERT_TRUE(load());
        ASSERT_TRUE(openSet.play());
        // Removed after the first load, so the set is known and playing when the load of voice 1
        // finds no file.
        if (c.removeSet)
            std::filesystem::remove(c.set);
        openSet.select(c.voice);
        const auto loaded = openSet.load([](LoadStep) {});
        ASSERT_FALSE(loaded);
        // The error is a variant: a set that is gone gives a file error, a voice the player will
        // not take gives a PlayRefusal.
        EXPECT_EQ(std::holds_alternative<sonavik::PlayRefusal>(loaded.error()), c.refused);
        EXPECT_EQ(openSet.state(), TransportState::Idle);
        EXPECT_FALSE(openSet.isPlaying());
        EXPECT_FALSE(openSet.isLoaded());
        // loadVoice by itself keeps the earlier voice in the player when the set cannot be read.
        // OpenSet has to release it, because the current voice is already another one.
        EXPECT_FALSE(openSet.player().isHeld()) << "the voice before would play as this one";
        EXPECT_FALSE(openSet.busy());
        EXPECT_TRUE(openSet.canOpen());
        // A stop with nothing held must change nothing.
        openSet.stop();
        EXPECT_EQ(openSet.state(), TransportState::Idle);
    }
}

TEST_F(OpenSetTest, NothingOpensWhileAScanOrASaveRuns)
{
    // Starts true so that the check fails if the callback is never called.
    bool openableInScan = true;
    ASSERT_TRUE(open(setPath, [&](int) {
        // True if either answer is wrong during the scan: canOpen must be false and busy must be
        // true.
        openableInScan = openSet.canOpen() || !openSet.busy();
        return true;
    }));
    EXPECT_FALSE(openableInScan);
    bool openableInSave = true;
    ASSERT_TRUE(openSet.save(0, folder.path("00001.wav"), [&](std::uint64_t) {
        openableInSave = openSet.canOpen() || !openSet.busy();
        return true;
    }));
    EXPECT_FALSE(openableInSave);
    EXPECT_TRUE(openSet.canOpen());
    // The saved file holds the voice's bytes alone, without the "ARC0" before it or the "xx" after
    // it.
    EXPECT_EQ(sonavik::test::readWholeFile(folder.path("00001.wav")), pcmWave(800));
}

TEST_F(OpenSetTest, OnlyAScanWithHitsReplacesTheTable)
{
    ASSERT_TRUE(open(setPath));
    openSet.select(2);
    // Sets the flag without a load, so that the checks below can tell a kept flag from one reset
    // to false.
    openSet.setLoaded(true);
    const sonavik::FileIdentity scanned = openSet.table().set.identity;
    const struct {
        const char* name;
        std::string path;
        bool cancel;
        // Whether open reports success, which is not the same as replacing the table: a scan
        // without hits and a cancelled scan both succeed and still leave the old set in place.
        bool opens;
    } kept[] = {
        {"NoVoices", folder.write("junk.arc", "no voices here"), false, true},
        {"Missing", folder.path("missing.arc"), false, false},
        {"Cancelled", folder.write("other.arc", pcmWave(800)), true, true},
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(c.path, [&](int) { return !c.cancel; }).ok(), c.opens);
        EXPECT_EQ(openSet.table().set.path, setPath);
        // A kept table must keep the identity of its own set too, not take that of the file just
        // looked at.
        EXPECT_EQ(openSet.table().set.identity, scanned);
        EXPECT_EQ(openSet.table().count(), 3u);
        EXPECT_EQ(openSet.current(), 2u);
        EXPECT_TRUE(openSet.isLoaded());
    }
    // The file the Cancelled case wrote. The same bytes are now taken because the scan runs to its
    // end.
    const std::string other = folder.path("other.arc");
    ASSERT_TRUE(open(other));
    EXPECT_EQ(openSet.table().set.path, other);
    const auto length = static_cast<std::uint32_t>(pcmWave(800).size());
    // The voice is the whole file, so its range starts at 0 and is 44 header bytes and 800
    // two-byte frames long, 1644 bytes.
    EXPECT_EQ(openSet.table().voices, (std::vector<sonavik::VoiceRange>{{0, length}}));
    EXPECT_EQ(openSet.current(), 0u);
    EXPECT_FALSE(openSet.isLoaded()) << "no voice of the new set is in the player";
}

TEST_F(OpenSetTest, EachChangeIsToldOnceItIsMade)
{
    std::vector<Told> told;
    // Reads the set inside the callback, so a change told before it was made would show the old
    // count or current voice.
    openSet.onChange([&](SetChange change) { told.push_back({change, openSet.table().count(), openSet.current()}); });
    ASSERT_TRUE(open(setPath));
    openSet.select(2);
    // Selecting the voice that is already current is told again.
    openSet.select(2);
    ASSERT_TRUE(open(folder.write("junk.arc", "no voices here")));
    openSet.setLoaded(true);
    ASSERT_TRUE(load());
    ASSERT_TRUE(open(folder.write("one.arc", pcmWave(800))));
    // The scan without hits, setLoaded and load add no entry. The last entry shows current back at
    // 0, not at the 2 selected before, by the time the new set is told.
    const std::vector<Told> expected{
        {SetChange::NewSet, 3, 0}, {SetChange::Current, 3, 2}, {SetChange::Current, 3, 2}, {SetChange::NewSet, 1, 0}};
    EXPECT_EQ(told, expected);
}

} // namespace

namespace {

// A folder in the way of voice 2's file fails it at its naming, after voice 3
// was written in the same batch: a save that goes on past a failure saves
// voice 3 all the same; one that stops at the first failure leaves it unsaved.
TEST_F(OpenSetTest, ASaveOfManyVoicesGoesOnPastAFailureOnlyWhenAskedTo)
{
    ASSERT_TRUE(open(setPath));
    for (const sonavik::SaveRun run : {sonavik::SaveRun::UntilFailure, sonavik::SaveRun::EveryVoice}) {
        // A new folder for each run, so that a file saved by one run cannot pass for the other's.
        const sonavik::test::TempDir out;
        std::filesystem::create_directory(out.path("00002.wav"));
        std::vector<std::uint32_t> told;
        // Voices are counted from 0 and files from 1, so voice 0 goes to 00001.wav and voice 7
        // would go to 00008.wav.
        const std::vector<sonavik::SaveFailure> failures =
            openSet.saveVoices({0, 1, 2, 7}, out.root().string(), run, [&told](std::uint32_t v) { told.push_back(v); });
        // The one failure is voice 1, whose name is taken by the folder. Voice 7 does not exist in
        // the set and is not counted as a failure.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].voice, 1u);
        EXPECT_EQ(sonavik::test::readWholeFile(out.path("00001.wav")), pcmWave(800));
        const bool everyVoice = run == sonavik::SaveRun::EveryVoice;
        EXPECT_EQ(std::filesystem::exists(out.path("00003.wav")), everyVoice);
        if (everyVoice) {
            EXPECT_EQ(sonavik::test::readWholeFile(out.path("00003.wav")), pcmWave(2400));
        }
        EXPECT_FALSE(std::filesystem::exists(out.path("00008.wav"))) << "a voice past the set is passed over";
        // Voice 1 is told although its file fails, since the failure comes later, at the naming.
        // The run that goes on tells voice 2 a second time after that.
        EXPECT_EQ(told, everyVoice ? std::vector<std::uint32_t>({0, 1, 2, 2}) : std::vector<std::uint32_t>({0, 1, 2}));
    }
}

} // namespace
