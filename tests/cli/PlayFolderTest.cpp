// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlayFolder.h"
#include "tests/cli/ProcessEnd.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/wait.h>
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

    // Counts the direct entries of the root, so a play folder with its voice file inside counts
    // once.
    std::size_t foldersLeft() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(m_root.path("")), std::filesystem::directory_iterator()));
    }

    // Runs `steps` in a child process; returns its end as a shell shows it.
    template<typename Steps> int inChild(Steps steps)
    {
        const pid_t pid = ::fork();
        // The child must leave through _exit: returning from here would let it carry on with the
        // test program as a second copy of it.
        if (pid == 0) {
            steps();
            ::_exit(0);
        }
        return waitForEnd(pid, 10s);
    }

    // The voice file of a play folder, held locked as a play copying its voice holds it.
    static int makeVoiceFile()
    {
        const std::string voice = makePlayFolder() + "/" + kPlayVoiceName;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is opened again and locked.
        std::ofstream(voice) << "RIFF";
        const int fd = ::open(voice.c_str(), O_RDONLY | O_CLOEXEC);
        ::flock(fd, LOCK_EX);
        // The lock lasts as long as this descriptor is open. Callers drop the number without
        // closing it, so the file stays locked until their process ends.
        return fd;
    }

    TempDir m_root;
};

TEST_F(PlayFolderTest, AStopSignalRemovesTheFolderAndEndsAsTheSignalWould)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Done in a child because the signal ends the process that raises it. The status shows
        // that removing the folder did not turn the signal into an ordinary exit.
        EXPECT_EQ(inChild([signal] {
                      makeVoiceFile();
                      ::raise(signal);
                  }),
                  128 + signal);
        EXPECT_EQ(foldersLeft(), 0u);
    }
}

TEST_F(PlayFolderTest, TheNextStartRemovesOnlyFoldersNoLivePlayHolds)
{
    // SIGKILL leaves no chance to clean up, so the folder stays behind, but its lock ends with the
    // process.
    EXPECT_EQ(inChild([] {
                  makeVoiceFile();
                  ::raise(SIGKILL);
              }),
              128 + SIGKILL);
    ASSERT_EQ(foldersLeft(), 1u);
    // A live play in another process, whatever its PID means here.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t live = ::fork();
    if (live == 0) {
        // This is a start too, so it may already remove the killed play's folder; the count of
        // three below holds either way.
        makeVoiceFile();
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "y", 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    // Blocks until the child has made and locked its voice file; without it the folder could be
    // counted or judged too early.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    const std::string startingFolder = m_root.path("sonavik-cli-starting");
    std::filesystem::create_directory(startingFolder);

    const std::string folder = makePlayFolder();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::exists(startingFolder)) << "an empty folder may be a play's that is starting";
    // The three are the live play's folder, the empty starting one and the one just made.
    EXPECT_EQ(foldersLeft(), 3u) << "the killed play's folder went; the live play's stayed";
    removePlayFolder();
    EXPECT_EQ(foldersLeft(), 2u);
    ::kill(live, SIGKILL);
    ::waitpid(live, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // This time makePlayFolder ran in the test process itself, so the default signal actions are
    // restored for whatever runs next.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
}

} // namespace
} // namespace sonavik
