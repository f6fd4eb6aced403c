// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlayFolder.h"
#include "tests/cli/ProcessEnd.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace sonavik {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using test::waitForEnd;

// Each test's folders go into a temporary root of its own.
class PlayFolderTest : public ::testing::Test {
protected:
    PlayFolderTest() { ::setenv("TMPDIR", m_root.path("").c_str(), 1); }
    ~PlayFolderTest() override { ::unsetenv("TMPDIR"); }

    std::size_t foldersLeft() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(m_root.path("")), std::filesystem::directory_iterator()));
    }

    // Runs `steps` in a child process; returns its end as a shell shows it.
    template<typename Steps> int inChild(Steps steps)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            steps();
            ::_exit(0);
        }
        return waitForEnd(pid, 10s);
    }

    static void makeVoiceFile()
    {
        const std::string voice = makePlayFolder();
        std::ofstream(voice) << "RIFF";
    }

    TempDir m_root;
};

TEST_F(PlayFolderTest, AStopSignalRemovesTheFolderAndEndsAsTheSignalWould)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EQ(inChild([signal] {
                      makeVoiceFile();
                      ::raise(signal);
                  }),
                  128 + signal);
        EXPECT_EQ(foldersLeft(), 0u);
    }
}

TEST_F(PlayFolderTest, TheNextStartRemovesWhatAKilledProcessLeft)
{
    EXPECT_EQ(inChild([] {
                  makeVoiceFile();
                  ::raise(SIGKILL);
              }),
              128 + SIGKILL);
    ASSERT_EQ(foldersLeft(), 1u);
    const std::string otherFolder = m_root.path("sonavik-cli-notapid-abcdef");
    std::filesystem::create_directory(otherFolder);

    const std::string voice = makePlayFolder();
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(voice).parent_path()));
    EXPECT_TRUE(std::filesystem::exists(otherFolder)) << "a folder of no process is not ours to remove";
    EXPECT_EQ(foldersLeft(), 2u);
    removePlayFolder();
    EXPECT_EQ(foldersLeft(), 1u);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
}

} // namespace
} // namespace sonavik
