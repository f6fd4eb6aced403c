// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/BackgroundReader.h"
#include "tests/support/ThreadSignals.h"
#include "voicelist/DetailsQueue.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using sonavik::BackgroundReader;
using sonavik::DetailsQueue;

// Checks the order in which voice numbers are handed out for reading, and the thread that reads
// them in batches. The queue is driven directly with take and prefer; the reader is driven through
// its batch callback, which runs on a thread of its own. Results pass from that callback to the
// test under one mutex, with a condition variable to wait on. Where a test must catch a batch
// half-way, the callback waits on mayGoOn until the test has acted.
TEST(DetailsQueueTest, HandsOutPreferredVoicesFirstThenTheRestInOrderEachOnce)
{
    DetailsQueue queue(10);
    EXPECT_EQ(queue.take(3), (std::vector<std::uint32_t>{0, 1, 2}));
    // 1 was handed out before and 42 is past the last voice, 9, so neither comes out; 3 fills up
    // the three.
    queue.prefer({7, 1, 8, 42});
    EXPECT_EQ(queue.take(3), (std::vector<std::uint32_t>{7, 8, 3}));
    queue.prefer({9});
    // A later wish replaces the earlier one: 9 falls back to its place in the order, after 4.
    queue.prefer({5, 6});
    EXPECT_EQ(queue.take(4), (std::vector<std::uint32_t>{5, 6, 4, 9}));
    EXPECT_EQ(queue.remaining(), 0u);
    EXPECT_TRUE(queue.take(4).empty());
}

TEST(BackgroundReaderTest, ReadsEveryVoiceOnceInBatches)
{
    std::mutex mutex;
    std::condition_variable doneSignal;
    std::vector<std::uint32_t> read;
    std::size_t largest = 0;
    {
        BackgroundReader reader(1000, 32, [&](const std::vector<std::uint32_t>& voices) {
            const std::scoped_lock lock(mutex);
            read.insert(read.end(), voices.begin(), voices.end());
            largest = std::max(largest, voices.size());
            doneSignal.notify_one();
        });
        // Declared after the reader, so the mutex is free again before the reader is destroyed.
        std::unique_lock lock(mutex);
        doneSignal.wait(lock, [&] { return read.size() == 1000; });
    }
    std::sort(read.begin(), read.end());
    EXPECT_EQ(std::unique(read.begin(), read.end()), read.end());
    EXPECT_EQ(read.size(), 1000u);
    // 1000 voices make 31 batches of 32 and a last one of 8.
    EXPECT_EQ(largest, 32u);
}

TEST(BackgroundReaderTest, VoicesWishedForWhileABatchRunsComeInTheNextBatch)
{
    std::mutex mutex;
    std::condition_variable signal;
    bool mayGoOn = false;
    std::vector<std::vector<std::uint32_t>> batches;
    BackgroundReader reader(100000, 4, [&](const std::vector<std::uint32_t>& voices) {
        std::unique_lock lock(mutex);
        batches.push_back(voices);
        signal.notify_all();
        // Waiting gives the mutex back, so the test can act while this batch is still running.
        signal.wait(lock, [&] { return mayGoOn; });
    });
    std::unique_lock lock(mutex);
    signal.wait(lock, [&] { return batches.size() == 1; });
    // The first batch, 0 to 3, is still held here, so the wish can show in the second at the
    // earliest.
    reader.prefer({90000, 90001});
    mayGoOn = true;
    signal.notify_all();
    signal.wait(lock, [&] { return batches.size() >= 2; });
    EXPECT_EQ(batches[1], (std::vector<std::uint32_t>{90000, 90001, 4, 5}));
}

// A signal meant for the interface thread, as the one that removes a save's
// hidden file, must not land on the reader's thread.
TEST(BackgroundReaderTest, TheReadersThreadBlocksEverySignalAndTheCallersMaskStays)
{
    std::mutex mutex;
    std::condition_variable signal;
    pid_t readerThread = 0;
    bool mayGoOn = false;
    BackgroundReader reader(10, 10, [&](const std::vector<std::uint32_t>&) {
        std::unique_lock lock(mutex);
        readerThread = ::gettid();
        signal.notify_all();
        signal.wait(lock, [&] { return mayGoOn; });
    });
    std::unique_lock lock(mutex);
    signal.wait(lock, [&] { return readerThread != 0; });
    const std::vector<sonavik::test::ThreadSignalMask> masks = sonavik::test::blockedSignalsOfOtherThreads();
    const auto mask = std::find_if(masks.begin(), masks.end(),
                                   [&](const sonavik::test::ThreadSignalMask& m) { return m.thread == readerThread; });
    // Let go before the ASSERT below: a failed one leaves the test at once, with the callback
    // still waiting.
    mayGoOn = true;
    signal.notify_all();
    lock.unlock();
    ASSERT_NE(mask, masks.end());
    for (int blocked = 1; blocked <= SIGRTMAX; ++blocked) {
        // The C library keeps 32 and 33 for itself.
        if (blocked != SIGKILL && blocked != SIGSTOP && (blocked < 32 || blocked >= SIGRTMIN)) {
            EXPECT_TRUE(mask->blocks(blocked)) << "signal " << blocked;
        }
    }
    sigset_t own;
    // With no new set given, this call only reports the mask.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &own), 0);
    for (const int kept : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_FALSE(sigismember(&own, kept)) << "signal " << kept;
}

} // namespace
