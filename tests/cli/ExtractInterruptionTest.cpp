// SPDX-License-Identifier: GPL-3.0-or-later
// sonavik-cli extract while its set changes, and while a signal ends it.
#include "tests/cli/CliRun.h"
#include "tests/cli/ProcessEnd.h"
#include "tests/support/SetChanges.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace sonavik {
namespace {

using namespace test;

// A set of a 256 MiB voice, sparse, so that its save takes long enough to be
// interrupted, and a small voice after it.
constexpr std::uint32_t kLargeVoice = 1u << 28;

// Each test starts the program as a process of its own, waits until it writes the large voice,
// then disturbs it and compares the output folder with what was there before. The order matters:
// the set and the older file must exist before startSaving().
class ExtractInterruptionTest : public testing::Test {
protected:
    ExtractInterruptionTest() { std::filesystem::create_directory(out); }

    // With `playable`, the large voice is silence in 16-bit PCM, which a decode takes long to write.
    void writeSet(bool playable = false)
    {
        const int fd = ::open(setPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A RIFF size leaves out the 8 bytes of id and size before it, so the voice is exactly
        // kLargeVoice bytes long and the small one starts right behind it.
        std::string header = riffHeader(kLargeVoice - 8);
        // Bytes 4 and 40 hold the RIFF and data sizes of the 44-byte header. Both are raised to
        // cover the sparse zeros, which read as silent samples.
        if (playable)
            header = monoPcmWave({}, 8000, 16)
                         .replace(4, 4, littleEndian32(kLargeVoice - 8))
                         .replace(40, 4, littleEndian32(kLargeVoice - 44));
        const std::string small = wave(100);
        // ftruncate() gives the file its length without writing the zeros, and the second pwrite()
        // extends it by the small voice. A short write counts as a failure too.
        const bool written = fd >= 0 && ::ftruncate(fd, kLargeVoice) == 0 &&
            ::pwrite(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size()) &&
            ::pwrite(fd, small.data(), small.size(), kLargeVoice) == static_cast<ssize_t>(small.size());
        ASSERT_TRUE(written && ::close(fd) == 0);
    }

    // Starts the extract and returns once it writes the first voice's file.
    pid_t startSaving(const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args = {"extract"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {setPath, out});
        const pid_t pid = startCli(args, dir.path("stdout"), errPath);
        // The fatal ASSERT macros need a function that returns void, so this one, which returns
        // the pid, uses EXPECT.
        EXPECT_GT(pid, 0);
        // Without this wait the signal or the change could arrive before the save has begun, and
        // the test would pass without testing it.
        EXPECT_TRUE(waitUntilWritingIn(pid, out, std::chrono::seconds(20)));
        return pid;
    }

    // The files in the output folder, with the content of the small ones.
    std::map<std::string, std::string> outFiles() const
    {
        std::map<std::string, std::string> files;
        // A large file is given by its size, so a leftover of up to 256 MiB is reported without
        // being read into memory.
        for (const auto& entry : std::filesystem::directory_iterator(out))
            files[entry.path().filename().string()] = entry.file_size() < 4096
                ? readWholeFile(entry.path().string())
                : std::to_string(entry.file_size()) + " bytes";
        return files;
    }

    TempDir dir;
    const std::string setPath = dir.path("set.arc");
    const std::string out = dir.path("voices");
    const std::string errPath = dir.path("stderr");
    const std::map<std::string, std::string> older = {{"00001.wav", "an older file"}};
};

TEST_F(ExtractInterruptionTest, ASetChangedOrReplacedDuringTheSaveEndsItWithNoFileWritten)
{
    for (const SetChange& change : kSetChanges) {
        SCOPED_TRACE(change.name);
        // The set is written anew for each change, because the one before has altered or replaced
        // it.
        writeSet();
        std::ofstream(out + "/00001.wav") << older.at("00001.wav");
        const pid_t pid = startSaving();
        change.apply(setPath);
        EXPECT_EQ(waitForEnd(pid, std::chrono::seconds(60)), 1);
        const std::string err = readWholeFile(errPath);
        EXPECT_TRUE(err.starts_with("sonavik-cli: cannot save voice 1 as " + out + "/00001.wav: " + setPath + ": "))
            << err;
        // A change can show in two ways: the file is no longer the one that was opened, or it ends
        // before the voice does.
        EXPECT_TRUE(err.ends_with(": the file was changed or replaced while it was read\n") ||
                    err.ends_with(": the file ends too early\n"))
            << err;
        // Voice 2 must be absent too, so the failure ended the run.
        EXPECT_EQ(outFiles(), older);
    }
}

TEST_F(ExtractInterruptionTest, ASignalDuringTheSaveLeavesNothingAndKeepsTheOlderFile)
{
    // One set serves all rounds, since a signal does not alter it. The older file is also written
    // once and has to survive them all.
    writeSet();
    std::ofstream(out + "/00001.wav") << older.at("00001.wav");
    // SIGKILL cannot be caught, so for that round the folder has to be clean without any help from
    // the dying program.
    for (const int signal : {SIGKILL, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2}) {
        SCOPED_TRACE(signal);
        const pid_t pid = startSaving();
        ::kill(pid, signal);
        // An end by a signal is expected as 128 plus its number: SIGTERM, 15, gives 143.
        EXPECT_EQ(waitForEnd(pid, std::chrono::seconds(60)), 128 + signal);
        EXPECT_EQ(outFiles(), older);
    }
}

TEST_F(ExtractInterruptionTest, ASignalDuringADecodeLeavesNothingAndKeepsTheOlderFile)
{
    // The set must be playable here, or the decode would fail before the signal arrives.
    writeSet(true);
    for (const std::string option : {"--decode", "--decode=flac"}) {
        const std::string name = option == "--decode" ? "00001.wav" : "00001.flac";
        std::ofstream(out + "/" + name) << "an older file";
        for (const int signal : {SIGKILL, SIGINT, SIGTERM}) {
            SCOPED_TRACE(option + " " + std::to_string(signal));
            const pid_t pid = startSaving({option});
            ::kill(pid, signal);
            EXPECT_EQ(waitForEnd(pid, std::chrono::seconds(60)), 128 + signal);
            EXPECT_EQ(outFiles(), (std::map<std::string, std::string>{{name, "an older file"}}));
        }
        // The next format uses another name, and the older file of this one would break the
        // comparison of the folder.
        std::filesystem::remove(out + "/" + name);
    }
}

} // namespace
} // namespace sonavik
