// SPDX-License-Identifier: GPL-3.0-or-later
// Libraries planted in the folder a user runs sonavik-cli from, or in a folder of
// LD_LIBRARY_PATH, never stand in for its own FFmpeg module or the system's libraries.
#include "tests/cli/CliRun.h"
#include "tests/support/WaveFixture.h"

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace sonavik {
namespace {

using namespace test;

// The names the programs and the module load their libraries by. No libc.so.6:
// a program that took this one for it would die before the library could tell.
const char* const kPlantedNames[] = {"libmpg123.so.0", "libsndfile.so.1", "libSDL2-2.0.so.0", "libavcodec.so.59",
                                     "sonavik-ffmpeg.so"};

// Sets an environment variable for as long as it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_old.empty())
            ::unsetenv(m_name);
        else
            ::setenv(m_name, m_old.c_str(), 1);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::string m_old;
};

class PlantedLibraryTest : public ::testing::Test {
protected:
    PlantedLibraryTest()
    {
        for (const char* name : kPlantedNames)
            std::filesystem::copy_file(SONAVIK_PLANTED_LIBRARY, planted.path(name));
        // 64-bit PCM: only the FFmpeg module plays it.
        set = dir.write("set.arc", junk(100) + monoPcmWave(junk(8 * 800), 8000, 64));
    }

    // Plays the voice, which loads the FFmpeg module, and tells whether it played.
    void expectPlaysWithItsOwnModule()
    {
        const CliRun run = runCli({"play", set, "1"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("playing voice 1"), std::string::npos) << run.err;
        EXPECT_EQ(readWholeFile(marker), "") << "these planted libraries were loaded";
    }

    TempDir dir;
    TempDir planted;
    std::string set;
    const std::string marker = dir.path("loaded");
    ScopedEnvironment markerName{"SONAVIK_TEST_LOAD_MARKER", marker};
    ScopedEnvironment audio{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(PlantedLibraryTest, ThePlantedLibraryAnnouncesItsLoad)
{
    void* library = ::dlopen(planted.path("sonavik-ffmpeg.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    ::dlclose(library);
    EXPECT_EQ(readWholeFile(marker), planted.path("sonavik-ffmpeg.so") + "\n");
}

TEST_F(PlantedLibraryTest, LibrariesInTheWorkingFolderAreNotLoaded)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(planted.root());
    expectPlaysWithItsOwnModule();
    std::filesystem::current_path(before);
}

TEST_F(PlantedLibraryTest, TheLibrarySearchPathDoesNotChooseTheFfmpegModule)
{
    const TempDir searched;
    std::filesystem::copy_file(SONAVIK_PLANTED_LIBRARY, searched.path("sonavik-ffmpeg.so"));
    const ScopedEnvironment searchPath("LD_LIBRARY_PATH", searched.root().string());
    expectPlaysWithItsOwnModule();
}

// Listing and saving never load SDL2, so a search path that hides it with a
// library that is not SDL2 leaves them working; playing says what is missing.
TEST_F(PlantedLibraryTest, WithoutALoadableSdlListAndExtractWorkAndPlaySaysWhatIsMissing)
{
    const TempDir searched;
    std::filesystem::copy_file(SONAVIK_PLANTED_LIBRARY, searched.path("libSDL2-2.0.so.0"));
    const ScopedEnvironment searchPath("LD_LIBRARY_PATH", searched.root().string());
    const std::string pcm = dir.write("pcm.arc", junk(10) + pcmWave(8000));
    const CliRun listed = runCli({"list", pcm});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "1 10 " + std::to_string(pcmWave(8000).size()) + "\n");
    const CliRun extracted = runCli({"extract", pcm, dir.path("")});
    EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
    EXPECT_EQ(readWholeFile(dir.path("00001.wav")), pcmWave(8000));
    EXPECT_EQ(runCli({"--help"}).exitCode, 0);
    EXPECT_EQ(readWholeFile(marker), "") << "a command that plays nothing loaded SDL2";

    const CliRun played = runCli({"play", pcm, "1"});
    EXPECT_NE(played.exitCode, 0);
    EXPECT_NE(played.err.find("SDL2"), std::string::npos) << played.err;
    EXPECT_NE(played.err.find("libsdl2-2.0-0"), std::string::npos) << played.err;
}

} // namespace
} // namespace sonavik
