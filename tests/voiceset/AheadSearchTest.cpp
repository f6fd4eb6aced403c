// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/AheadSearch.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/WaveFixture.h"
#include "voiceset/Scanner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace sonavik {
namespace {

using namespace test;

// Checks how many processors the search may use and that its helper threads block signals. The
// processor count is tested first with made-up affinity masks, built here, and quota texts, then
// on the running process. The signal test runs a scan with two threads ahead and, from inside the
// hit callback, compares the threads listed in /proc with those that were there before. The
// blocked signals of each new one are then read from its status file.
cpu_set_t cpus(std::initializer_list<int> numbers)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int cpu : numbers)
        CPU_SET(cpu, &set);
    return set;
}

TEST(UsableProcessorsTest, TheAffinityMaskCountsNoMoreThanTheQuotaAllows)
{
    struct Case {
        cpu_set_t affinity;
        const char* quota;
        std::size_t processors;
    };
    // A quota text is the time allowed and the period it is allowed in. 150000 of 100000 is 1.5
    // processors and counts as 2; 50000 is half a processor and counts as 1; 800000 would be 8,
    // but a mask of two holds it to 2. With "max", an empty text or one that is no quota, the mask
    // alone decides.
    const Case cases[] = {
        {cpus({0}), "", 1},
        {cpus({3, 9}), "", 2},
        {cpus({0, 1, 2, 3, 4, 5, 6, 7}), "max 100000", 8},
        {cpus({0, 1, 2, 3, 4, 5, 6, 7}), "150000 100000", 2},
        {cpus({0, 1, 2, 3, 4, 5, 6, 7}), "50000 100000", 1},
        {cpus({0, 1, 2, 3, 4, 5, 6, 7}), "400000 100000", 4},
        {cpus({0, 1}), "800000 100000", 2},
        {cpus({0}), "150000 100000", 1},
        {cpus({0, 1}), "nonsense", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(CPU_COUNT(&c.affinity)) + " CPUs, quota \"" + c.quota + "\"");
        EXPECT_EQ(usableProcessors(c.affinity, c.quota), c.processors);
    }
}

TEST(UsableProcessorsTest, ThisProcessMayUseAtLeastOneAndNoMoreThanItsMask)
{
    cpu_set_t affinity;
    ASSERT_EQ(::sched_getaffinity(0, sizeof affinity, &affinity), 0);
    EXPECT_GE(usableProcessors(), 1u);
    EXPECT_LE(usableProcessors(), static_cast<std::size_t>(CPU_COUNT(&affinity)));
    // Threads ahead are used only where a second processor can run them.
    EXPECT_EQ(defaultSearchThreads() == 0, usableProcessors() < 2);
}

std::set<std::string> threadsOfThisProcess()
{
    std::set<std::string> tasks;
    // The directory has one entry per thread, named by its id.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        tasks.insert(entry.path().filename().string());
    return tasks;
}

// The signals a thread blocks, from its SigBlk line.
std::uint64_t blockedSignalsOf(const std::string& task)
{
    std::ifstream status("/proc/self/task/" + task + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigBlk:", 0) == 0)
            return std::stoull(line.substr(7), nullptr, 16);
    }
    // No line found counts as nothing blocked, so the checks fail rather than pass unseen.
    return 0;
}

TEST(AheadSearchTest, TheThreadsAheadBlockEverySignal)
{
    // Taken before the scan, so that threads already running are left out.
    const std::set<std::string> before = threadsOfThisProcess();
    FileHandle file(std::make_unique<SplitTransferFile>(junk(100000) + wave(10) + junk(100000)));
    ScanOptions options;
    options.blockSize = 4096;
    options.searchThreads = 2;
    std::vector<std::string> ahead;
    // Looks at the threads from within the scan, while it is still under way.
    options.onHit = [&](const VoiceRange&, std::span<const std::byte>) {
        for (const std::string& task : threadsOfThisProcess()) {
            if (!before.count(task))
                ahead.push_back(task);
        }
        for (const std::string& task : ahead) {
            const std::uint64_t blocked = blockedSignalsOf(task);
            SCOPED_TRACE("thread " + task);
            // Signals 32 and 33, which the C library keeps for itself, fall between the two loops.
            for (int signal = 1; signal < 32; ++signal)
                EXPECT_TRUE(signal == SIGKILL || signal == SIGSTOP || (blocked >> (signal - 1) & 1))
                    << "signal " << signal;
            for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
                EXPECT_TRUE(blocked >> (signal - 1) & 1) << "signal " << signal;
        }
    };
    EXPECT_EQ(scanVoices(
                  file, [](int) { return true; }, options)
                  .found,
              1u);
    // Also proves that the callback ran and had threads to check.
    EXPECT_GE(ahead.size(), 2u) << "the two threads ahead, and a sanitizer may start one of its own";
}

} // namespace
} // namespace sonavik
