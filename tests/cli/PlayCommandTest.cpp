#include "tests/cli/CliRun.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sonavik {
namespace {

using namespace test;

class PlayCommandTest : public ::testing::Test {
protected:
    // SDL's dummy driver plays in real time with no sound card.
    PlayCommandTest() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    TempDir dir;
};

TEST_F(PlayCommandTest, PlaysTheVoiceToItsEnd)
{
    const std::string path = dir.write("set.arc", junk(100) + wave(400) + pcmWave(1200));
    const CliRun run = runCli({"play", path, "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Voice 2(0:00)"), std::string::npos) << run.err;
}

TEST_F(PlayCommandTest, FailsWithTheReason)
{
    const std::string set = dir.write("set.arc", wave(400) + riffHeader(60) + junk(52) + riffHeader(900));
    const struct {
        const char* number;
        const char* reason;
    } cases[] = {
        {"0", "is not a voice number"},
        {"x1", "is not a voice number"},
        {"4", "holds 3 voices, not 4"},
        {"2", "fmt"},
        {"3", "音声の読み込みに失敗しました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const CliRun run = runCli({"play", set, c.number});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace sonavik
