// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ThreadSignals.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <future>
#include <thread>

namespace sonavik::test {
namespace {

// Parks a thread that blocks two signals, reads the other threads' masks meanwhile, then checks
// its entry; the thread sends its id only once its mask is set.
TEST(ThreadSignalsTest, TellsWhatEachOtherThreadBlocksAndLeavesTheCallerOut)
{
    std::promise<pid_t> started;
    std::promise<void> release;
    std::thread blocking([&] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGUSR2);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        started.set_value(::gettid());
        release.get_future().wait();
    });
    const pid_t blockingThread = started.get_future().get();

    const std::vector<ThreadSignalMask> masks = blockedSignalsOfOtherThreads();
    // Joined before the checks, since a failed ASSERT_NE returns early and destroying a joinable
    // std::thread calls std::terminate.
    release.set_value();
    blocking.join();

    const auto of = [&](pid_t thread) {
        // Searches by thread id, as the process may run further threads.
        return std::find_if(masks.begin(), masks.end(), [&](const ThreadSignalMask& m) { return m.thread == thread; });
    };
    EXPECT_EQ(of(::gettid()), masks.end()) << "the caller is left out";
    const auto found = of(blockingThread);
    ASSERT_NE(found, masks.end());
    EXPECT_TRUE(found->blocks(SIGTERM));
    EXPECT_TRUE(found->blocks(SIGUSR2));
    // SIG_BLOCK adds to the mask inherited from the creating thread, so these hold only if that
    // thread blocks neither signal.
    EXPECT_FALSE(found->blocks(SIGINT));
    EXPECT_FALSE(found->blocks(SIGUSR1));
}

} // namespace
} // namespace sonavik::test
