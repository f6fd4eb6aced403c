// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cli/CliRun.h"
#include "tests/cli/ProcessEnd.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace sonavik {
namespace {

using namespace test;

// Starts forty runs of the program on one set, taking list, play and extract in turn, and checks
// that every run succeeds and that lists and extracts give the right result. The first loop starts
// them all before the second waits for any, which is what makes them overlap; a Reader carries the
// command, output paths and process from one loop to the other. Each run has its own output files
// and folder, so the runs share just the set and the temporary root.
struct Reader {
    std::vector<std::string> args;
    std::string outPath;
    std::string errPath;
    pid_t pid = -1;
};

// Every third command of each kind, so that all three read the set at the same time.
std::vector<std::string> readerCommand(int i, const std::string& set, const std::string& folder)
{
    // Over 0 to 39 this gives 14 lists, 13 plays and 13 extracts.
    switch (i % 3) {
    case 0:
        return {"list", set};
    case 1:
        return {"play", set, "2"};
    default:
        // The folder has to stay the last argument, as the test finds the extracted voice through
        // `args.back()`.
        return {"extract", set, folder};
    }
}

TEST(ReadersShareTest, FortyParallelListsPlaysAndExtractsOfOneSetAllSucceed)
{
    TempDir dir, tempRoot;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("TMPDIR", tempRoot.path("").c_str(), 1);
    const std::string first = wave(400);
    const std::string second = pcmWave(800);
    const std::string set = dir.write("set.arc", junk(100) + first + second);
    std::vector<Reader> readers(40);
    for (int i = 0; i < 40; ++i) {
        Reader& reader = readers[static_cast<std::size_t>(i)];
        const std::string name = std::to_string(i);
        std::filesystem::create_directory(dir.path("voices" + name));
        reader.args = readerCommand(i, set, dir.path("voices" + name));
        reader.outPath = dir.path("out" + name);
        reader.errPath = dir.path("err" + name);
        reader.pid = startCli(reader.args, reader.outPath, reader.errPath);
    }
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.args.front() + " " + reader.errPath);
        ASSERT_GT(reader.pid, 0);
        EXPECT_EQ(waitForEnd(reader.pid, std::chrono::seconds(50)), 0) << readWholeFile(reader.errPath);
        if (reader.args.front() == "list") {
            // The first voice starts after the 100 junk bytes and is 444 long, so the second
            // starts at 544.
            EXPECT_EQ(readWholeFile(reader.outPath), "1 100 444\n2 544 " + std::to_string(second.size()) + "\n");
        }
        if (reader.args.front() == "extract") {
            EXPECT_TRUE(readWholeFile(reader.args.back() + "/00002.wav") == second);
        }
    }
    ::unsetenv("TMPDIR");
}

} // namespace
} // namespace sonavik
