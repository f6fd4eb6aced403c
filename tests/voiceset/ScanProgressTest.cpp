#include "tests/voiceset/ScanFixture.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace sonavik {
namespace {

using namespace test;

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
    EXPECT_EQ(percentsOf(junk(300 * 8192) + wave(10)), zeroTo99());
}

TEST(ScanProgressTest, ASmallFileShowsOnlyZero)
{
    EXPECT_EQ(percentsOf(wave(10)), std::vector<int>{0});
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
    const std::string file = junk(64 * 8192) + wave(32 * 8192 - 44) + junk(4 * 8192);
    ASSERT_EQ(file.size(), total);
    std::vector<int> expected;
    for (int window = 0; window < 100; window = window == 64 ? 96 : window + 1) {
        const int percent = static_cast<int>(window * 8192 / total * 100);
        if (expected.empty() || expected.back() != percent)
            expected.push_back(percent);
    }
    EXPECT_EQ(percentsOf(file), expected);
}

TEST(ScanProgressTest, CancelEndsTheScanAtOnceAndDropsTheHits)
{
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

} // namespace
} // namespace sonavik
