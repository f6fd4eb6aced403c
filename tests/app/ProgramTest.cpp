// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as a process: its answers without a window, and its end on a signal.
#include "playback/TempVoicePlace.h"
#include "tests/support/TempDir.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough for a slow sanitizer build to start; a hang still ends the test.
constexpr auto kPatience = 30s;

std::string programTempFile()
{
    sonavik::TempVoicePlaces places = sonavik::currentTempVoicePlaces();
    places.programFolder = std::filesystem::path(SONAVIK_PROGRAM).parent_path().string();
    places.installed = false;
    return (std::filesystem::path(sonavik::chooseTempVoicePlace(places).folder) / "svk_tmp.wav").string();
}

bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The program with one argument, headless, its output to `output` when given.
pid_t start(const std::string& argument, int output = -1)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (output >= 0)
            ::dup2(output, STDOUT_FILENO);
        ::execl(SONAVIK_PROGRAM, SONAVIK_PROGRAM, argument.c_str(), nullptr);
        ::_exit(127);
    }
    return pid;
}

// The wait status once the process has ended; a process that does not end is killed.
int waitForEnd(pid_t pid)
{
    int status = 0;
    if (!waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not end";
    }
    return status;
}

TEST(ProgramTest, AnswersVersionAndHelpWithoutAWindow)
{
    const struct {
        const char* argument;
        const char* output;
        int exitStatus;
    } cases[] = {
        {"--version", "sonavik " SONAVIK_VERSION "\n", 0},
        {"--help", "usage: sonavik [FILE]\n       sonavik --version\n", 0},
        {"--bogus", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t pid = start(c.argument, pipe[1]);
        ::close(pipe[1]);
        std::string output;
        char buffer[256];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe[0]);
        const int status = waitForEnd(pid);
        EXPECT_EQ(output, c.output);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitStatus) << status;
    }
}

TEST(ProgramTest, RunsWithItsStandardStreamsClosed)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int fd = 0; fd <= 2; ++fd)
            ::close(fd);
        ::execl(SONAVIK_PROGRAM, SONAVIK_PROGRAM, "--help", nullptr);
        ::_exit(127);
    }
    const int status = waitForEnd(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the help went to /dev/null, not to a closed stream";
}

TEST(ProgramTest, ASignalEndsTheWindowThroughItsCloseHandling)
{
    // So large that its scan runs far longer than the test waits: the close must cancel it.
    sonavik::test::TempDir folder;
    const std::string set = folder.write("huge.arc", "");
    std::filesystem::resize_file(set, 1ull << 40);
    const std::string tempFile = programTempFile();
    ASSERT_FALSE(tempFile.empty());

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        std::ofstream(tempFile) << "left over";
        const pid_t pid = start(set);
        ASSERT_TRUE(waitFor([&] { return !std::filesystem::exists(tempFile); })) << "the window was created";
        std::ofstream(tempFile) << "voice";
        ::kill(pid, signal);
        const int status = waitForEnd(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_FALSE(std::filesystem::exists(tempFile)) << "the close handling removed it";
    }
}

} // namespace
