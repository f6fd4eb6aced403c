// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/SlowReadFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/voiceset/ScanFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <unistd.h>

namespace sonavik {
namespace {

using namespace test;

// Ends at 99 because a percentage tells where a window starts, and a window starts before the end
// of the file.
std::vector<int> zeroTo99()
{
    std::vector<int> all(100);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

TEST(ScanProgressTest, PassesEveryPercentageOnceAndNever100)
{
    // 300 windows: each percentage falls on at least one window start.
    EXPECT_EQ(percentsOf(junk(300 * 8192)), zeroTo99());
    // The 54 bytes of the voice open a 301st window at 2457600 of 2457654 bytes; 99.998% is cut to
    // 99, not rounded up to 100.
    EXPECT_EQ(percentsOf(junk(300 * 8192) + wave(10)), zeroTo99());
}

TEST(ScanProgressTest, ASmallFileShowsOnlyZero)
{
    EXPECT_EQ(percentsOf(wave(10)), std::vector<int>{0});
    // A second window starts at 8192 of 8206 bytes, which is 99.8%. The values jumped over are not
    // filled in.
    EXPECT_EQ(percentsOf(junk(8206)), (std::vector<int>{0, 99}));
    EXPECT_EQ(percentsOf(junk(3)), std::vector<int>{0});
}

TEST(ScanProgressTest, AnEmptyFileShowsNoPercentage)
{
    EXPECT_TRUE(percentsOf("").empty());
}

TEST(ScanProgressTest, TheBytesOfASkippedVoiceShowNoPercentage)
{
    // The voice covers 64% to 96% of the file: the window after it starts at 96%.
    const double total = 100 * 8192;
    // The header takes 44 bytes of the voice, so the voice ends exactly where window 96 starts.
    const std::string file = junk(64 * 8192) + wave(32 * 8192 - 44) + junk(4 * 8192);
    ASSERT_EQ(file.size(), total);
    std::vector<int> expected;
    for (int window = 0; window < 100; window = window == 64 ? 96 : window + 1) {
        // The truncation has to match the scan's exactly: in double arithmetic 29 / 100 * 100
        // comes out just under 29 and gives 28 again, so a repeated value is dropped and 29 is
        // missing from the list.
        const int percent = static_cast<int>(window * 8192 / total * 100);
        if (expected.empty() || expected.back() != percent)
            expected.push_back(percent);
    }
    EXPECT_EQ(percentsOf(file), expected);
}

TEST(ScanProgressTest, CancelEndsTheScanAtOnceAndDropsTheHits)
{
    // The first voice is found long before the later cancels, so empty hits show that voices
    // already found are dropped.
    const std::string file = wave(10) + junk(200 * 8192) + wave(10);
    for (int cancelAt : {0, 1, 50, 99}) {
        SCOPED_TRACE(cancelAt);
        std::vector<int> seen;
        const ScanResult result = scanBytes(file, {}, [&](int percent) {
            seen.push_back(percent);
            return percent < cancelAt;
        });
        EXPECT_TRUE(result.cancelled);
        EXPECT_TRUE(result.hits.empty());
        EXPECT_EQ(seen.back(), cancelAt) << "no percentage after the cancel";
    }
}

// A scan of 1000 windows of junk, read a window's step at a time, whose every
// read takes 30 ms: one percentage lasts about 300 ms. Each call of onPercent
// is recorded with its time.
class SlowDiskScan : public ::testing::Test {
protected:
    static constexpr auto kReadTime = std::chrono::milliseconds(30);

    struct Call {
        std::chrono::steady_clock::time_point time;
        int percent;
    };

    ScanResult scan(const std::function<bool(const Call&)>& onCall)
    {
        auto slow =
            std::make_unique<SlowReadFile>(std::make_unique<SplitTransferFile>(junk(1000 * 8192)), m_clock, kReadTime);
        // Taken before the move, which leaves slow null. m_handle owns the file from then on, so
        // m_file is valid as long as the handle keeps it.
        m_file = slow.get();
        m_handle = FileHandle(std::move(slow));
        ScanOptions options;
        // One read then brings one window's step, so 10 reads of 30 ms make up one percent of the
        // 1000 windows.
        options.blockSize = kScanWindow - kScanOverlap;
        return scanVoices(
            m_handle,
            [&](int percent) {
                // Recorded before onCall runs, so a callback that looks at calls.size() counts the
                // current call too.
                calls.push_back({m_clock.now, percent});
                return onCall(calls.back());
            },
            options, m_clock.clock());
    }

    int reads() const { return m_file->reads(); }

    std::vector<Call> calls;

private:
    FakeClock m_clock;
    FileHandle m_handle;
    SlowReadFile* m_file = nullptr;
};

TEST_F(SlowDiskScan, ReportsAtLeastEvery100MsWhileThePercentageStays)
{
    scan([](const Call&) { return true; });
    std::vector<int> percents;
    for (std::size_t i = 1; i < calls.size(); ++i) {
        // The interval can run out in the middle of a read, so a report may come up to one read
        // late.
        EXPECT_LT(calls[i].time - calls[i - 1].time, kScanIdleInterval + kReadTime) << "call " << i;
        if (calls[i].percent != calls[i - 1].percent)
            percents.push_back(calls[i].percent);
    }
    // Reads end at multiples of 30 ms, so the first chance after 100 ms is at 120 ms: 0% is told
    // at about 0, 120 and 240 ms, before 1% comes at about 300 ms.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const Call& c) { return c.percent == 0; }), 3);
    percents.insert(percents.begin(), calls.front().percent);
    EXPECT_EQ(percents, zeroTo99()) << "each percentage still comes once, in order";
}

TEST_F(SlowDiskScan, ACancelAtARepeatedPercentageEndsTheScan)
{
    int readsAtCancel = 0;
    const ScanResult result = scan([&](const Call& call) {
        readsAtCancel = reads();
        // Goes on at the first 0% and cancels at the second, which comes from the idle interval
        // alone, as the percentage has not changed.
        return call.percent != 0 || calls.size() < 2;
    });
    EXPECT_TRUE(result.cancelled);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].percent, 0);
    EXPECT_EQ(reads(), readsAtCancel) << "no read after the cancel";
}

TEST(ScanProgressTest, ACancelWhileTheThreadsReadAheadReturnsAtOnce)
{
    const TempDir dir;
    const std::string path = dir.write("sparse.arc", wave(10));
    // Growing the file leaves a hole that reads as zeros, so 8 GiB take little disk space yet
    // leave plenty to read after 1%. The ll suffix is needed, as 8 << 30 overflows an int.
    ASSERT_EQ(::truncate(path.c_str(), 8ll << 30), 0);
    FileResult<FileHandle> file = FileHandle::openExistingForReading(path);
    ASSERT_TRUE(file);
    std::chrono::steady_clock::time_point cancelledAt;
    const ScanResult result = scanVoices(*file, [&](int percent) {
        if (percent < 1)
            return true;
        cancelledAt = std::chrono::steady_clock::now();
        return false;
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, kScanIdleInterval);
}

// The file is as slow as in SlowDiskScan, but scanVoices is not given the fake clock, so a report
// from the idle interval would show as a repeated entry.
TEST(ScanProgressTest, WithoutAClockOnlyPercentageChangesReport)
{
    FakeClock clock;
    FileHandle file(std::make_unique<SlowReadFile>(std::make_unique<SplitTransferFile>(junk(1000 * 8192)), clock,
                                                   std::chrono::milliseconds(30)));
    std::vector<int> percents;
    scanVoices(file, [&](int percent) {
        percents.push_back(percent);
        return true;
    });
    EXPECT_EQ(percents, zeroTo99());
}

} // namespace
} // namespace sonavik
