// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cli/CliRun.h"
#include "tests/cli/ProcessEnd.h"
#include "tests/support/WaveFixture.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sonavik {
namespace {

using namespace test;

// Runs the play command as a process of its own and judges it by its exit code, its error output
// and the files it leaves. The fixture points the program, through inherited environment
// variables, at a silent sound driver and at a temporary root that holds nothing else, so anything
// found there came from play. Tests of a running player start it in the background and wait for
// its "playing voice" message before they act; the others run it to its end.
class PlayCommandTest : public ::testing::Test {
protected:
    // SDL's dummy driver plays in real time with no sound card.
    // Its temporary folders go into a root of the test's own.
    PlayCommandTest()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("TMPDIR", tempRoot.path("").c_str(), 1);
    }
    // Runs before the members are destroyed, so TMPDIR no longer names the folder once it is gone
    // and later tests fall back to the usual one.
    ~PlayCommandTest() override { ::unsetenv("TMPDIR"); }

    bool tempRootIsEmpty() const { return std::filesystem::is_empty(tempRoot.path("")); }

    TempDir dir;
    TempDir tempRoot;
};

// Waits until `holds` answers true; false if it does not within ten seconds.
template<typename Condition> bool waitFor(Condition holds)
{
    for (int i = 0; i < 1000; ++i) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(PlayCommandTest, AStopSignalEndsPlayAtOnceWithNoFileLeft)
{
    // A minute of sound, 480000 samples at 8000 Hz, so play cannot end by itself before the signal
    // comes.
    const std::string set = dir.write("long.arc", pcmWave(8000 * 60));
    for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        const std::string errPath = dir.path("err");
        const pid_t pid = startCli({"play", set, "1"}, dir.path("out"), errPath);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitFor([&] { return readWholeFile(errPath).find("playing voice 1 (1:00)") != std::string::npos; }))
            << readWholeFile(errPath);
        // Checked before the signal because SIGKILL gives the program no chance to tidy up: what
        // has a name at that moment would stay.
        EXPECT_TRUE(waitFor([this] { return tempRootIsEmpty(); })) << "a voice being played has no name left";
        ::kill(pid, signal);
        EXPECT_EQ(waitForEnd(pid, std::chrono::seconds(1)), 128 + signal);
        EXPECT_TRUE(tempRootIsEmpty());
    }
}

TEST_F(PlayCommandTest, PlaysInPlaceWithTheSetHeldSharedAndNoCopy)
{
    const std::string set = dir.write("set.arc", junk(100) + pcmWave(8000 * 60));
    const std::string errPath = dir.path("err");
    const pid_t pid = startCli({"play", set, "1"}, dir.path("out"), errPath);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor([&] { return readWholeFile(errPath).find("playing voice 1 (1:00)") != std::string::npos; }))
        << readWholeFile(errPath);
    // A flock lock belongs to the open file, so this descriptor competes with the player's own.
    // LOCK_NB makes a refused lock return at once instead of waiting out the minute of play.
    const int fd = ::open(set.c_str(), O_RDONLY);
    EXPECT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0) << "other readers may read the set";
    ::flock(fd, LOCK_UN);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "a writer may not";
    ::close(fd);
    EXPECT_TRUE(tempRootIsEmpty());
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitForEnd(pid, std::chrono::seconds(1)), 128 + SIGTERM);
}

TEST_F(PlayCommandTest, PlaysTheVoiceToItsEnd)
{
    const std::string path = dir.write("set.arc", junk(100) + wave(400) + pcmWave(1200));
    const CliRun run = runCli({"play", path, "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("playing voice 2 (0:00)"), std::string::npos) << run.err;
}

// Through SDL's disk driver, which writes what the device took, as 32-bit floats.
TEST_F(PlayCommandTest, PlaysFromTheStartGivenAndSaysFromWhere)
{
    const std::string path = dir.write("set.arc", junk(100) + pcmWave(8000));
    const std::string capture = dir.path("capture.raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    const CliRun run = runCli({"play", "--start", "0:00.5", path, "1"});
    ::unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("playing voice 1 (0:01) from 0:00.5"), std::string::npos) << run.err;
    const std::string bytes = readWholeFile(capture);
    std::vector<float> played(bytes.size() / sizeof(float));
    std::memcpy(played.data(), bytes.data(), played.size() * sizeof(float));
    // Skips silence the device took before the voice. This works because the expected sample is
    // not zero: 4000 * 37 = 148000, whose low 16 bits are 16928, about 0.517 as a float. Play from
    // the very start would give sample 1, with the value 37, first.
    const auto first = std::find_if(played.begin(), played.end(), [](float sample) { return sample != 0.0F; });
    ASSERT_NE(first, played.end());
    // Sample 4000 of the ramp, the first of the second half.
    EXPECT_EQ(*first, static_cast<float>(static_cast<std::int16_t>((4000 * 37) & 0xFFFF)) / 32768.0F);
}

TEST_F(PlayCommandTest, AStartThatIsNoTimeOrPastTheEndIsRefused)
{
    const std::string path = dir.write("set.arc", pcmWave(8000));
    // "1:5" lacks the second digit that seconds need after a colon. "1.0" is a good time, but the
    // voice has 8000 samples at 8000 Hz, so no sample is left at one second.
    for (const auto& [start, reason] :
         {std::pair{"1:5", "is not a time"}, std::pair{"1.0", "cannot start at 0:01.0"}}) {
        SCOPED_TRACE(start);
        const CliRun run = runCli({"play", "--start", start, path, "1"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    }
    // An option without its value is a mistake in the command line itself and gives 2, where a
    // value that is refused gives 1.
    EXPECT_EQ(runCli({"play", path, "1", "--start"}).exitCode, 2);
}

TEST_F(PlayCommandTest, FailsWithTheReason)
{
    // Voice 2 is whole, 60 + 8 = 68 bytes, but its fmt chunk is junk. Voice 3 claims 908 bytes and
    // the file ends right after its header, so it has to stay last.
    const std::string set = dir.write("set.arc", wave(400) + riffHeader(60) + junk(52) + riffHeader(900));
    const struct {
        const char* number;
        const char* reason;
    } cases[] = {
        {"0", "is not a voice number"}, {"x1", "is not a voice number"}, {"4", "holds 3 voices, not 4"}, {"2", "fmt"},
        {"3", "cannot load voice 3: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const CliRun run = runCli({"play", set, c.number});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

// The window's half-width texts of the player stay in the window.
TEST_F(PlayCommandTest, AVoiceThePlayerRefusesIsToldInAscii)
{
    std::string unknownTag = pcmWave(800);
    unknownTag.replace(20, 2, littleEndian16(0x1234));
    const std::string nineChannels =
        samplegen::encodeWave(samplegen::Codec::Pcm16, 8000, 9, std::vector<float>(9 * 80, 0.0F));
    // The third voice is a plain one that plays elsewhere, so its failure can come from the
    // unknown sound driver alone.
    const std::string set = dir.write("set.arc", unknownTag + nineChannels + pcmWave(800));
    const struct {
        const char* name;
        const char* number;
        const char* driver;
        const char* reason;
    } cases[] = {
        {"NoDecoder", "1", "dummy", "cannot play voice 1: Sonavik cannot play this encoding: format 0x1234"},
        {"DeviceRefusesTheChannels", "2", "dummy", "cannot play voice 2: "},
        {"NoSuchSoundDriver", "3", "no-such-driver", "cannot play voice 3: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        const CliRun run = runCli({"play", set, c.number});
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // A byte with its top bit set is outside ASCII, as are the bytes of half-width kana in
        // UTF-8.
        EXPECT_TRUE(std::all_of(run.err.begin(), run.err.end(), [](char byte) { return (byte & 0x80) == 0; }))
            << run.err;
    }
}

TEST_F(PlayCommandTest, AThreadThatCannotStartEndsWithTheReason)
{
    const std::string set = dir.write("set.arc", pcmWave(800));
    // A new thread's stack is as large as this limit, and one larger than the
    // address space cannot be mapped; the program inherits the limit.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &previous), 0);
    rlimit huge = previous;
    huge.rlim_cur = rlim_t{1} << 47;
    // Raises the soft limit alone, which fails here if the hard limit is lower. Since the hard one
    // is kept, the old value can be set again after the run, before any check.
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &huge), 0);
    const CliRun run = runCli({"play", set, "1"});
    setrlimit(RLIMIT_STACK, &previous);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("sonavik-cli: "), std::string::npos) << run.err;
    EXPECT_TRUE(tempRootIsEmpty());
}

TEST_F(PlayCommandTest, PlaysPastTheWindowsLimitAndByTheWideRule)
{
    std::string set;
    // A RIFF size of 8 makes each header a voice of 16 bytes by itself, so 65536 of them take 1
    // MiB. The playable wave after them is number 65537. The last has a JUNK chunk before its fmt
    // chunk, which the wide rule alone accepts, so the plain count stops one short of it.
    for (int i = 0; i < 65536; ++i)
        set += riffHeader(8);
    set += pcmWave(80) + waveAfterChunks(chunk("JUNK", std::string(28, '\0')), junk(80));
    const std::string path = dir.write("many.arc", set);
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* said;
    } cases[] = {
        {{"play", path, "65537"}, 0, "playing voice 65537"},
        {{"play", path, "65538"}, 1, "holds 65537 voices, not 65538"},
        {{"play", "--wide", path, "65538"}, 0, "playing voice 65538"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace sonavik
