// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/FileHandle.h"
#include "tests/platform/file/SplitTransferFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace sonavik {
namespace {

using test::SplitTransferFile;

// Puts a FileHandle on top of a SplitTransferFile, whose pattern cuts and interrupts the
// transfers, and checks that one call still moves the whole count, ends early at the end of the
// file and hands over the bytes before a failure. The content counts upwards byte by byte, so a
// piece that is lost, repeated or misplaced shows in the comparison.
std::string countingBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    std::iota(bytes.begin(), bytes.end(), '\0');
    return bytes;
}

struct Split {
    const char* name;
    std::vector<std::size_t> pattern; // 0: interrupted by a signal
};

const Split kSplits[] = {
    {"OneByteAtATime", {1}},
    {"InterruptedBetweenPieces", {3, 0, 7}},
    {"InterruptedFirst", {0, 0, 4096}},
    {"AlmostWhole", {9999, 1}},
};

TEST(ShortTransferTest, ReadAndWriteMoveTheWholeCountInOneRequest)
{
    const std::string content = countingBytes(10000);
    for (const Split& split : kSplits) {
        SCOPED_TRACE(split.name);
        auto raw = std::make_unique<SplitTransferFile>(content, split.pattern);
        // Taken before the move: the handle owns the file from then on, and this reference is
        // valid as long as the handle keeps it.
        const SplitTransferFile& seen = *raw;
        FileHandle file(std::move(raw));
        std::string back(content.size(), '\0');
        EXPECT_EQ(*file.read(back.data(), back.size()), content.size());
        EXPECT_EQ(back, content);
        // Shows that the read really was cut: AlmostWhole, for one, needs a transfer of 9999 bytes
        // and another of 1.
        EXPECT_GT(seen.transfers(), 1);

        EXPECT_EQ(*file.seek(0, SeekFrom::Begin), 0);
        // Dropping 7 bytes makes each byte differ from the old one at its place, and the 11993
        // left run past the old end at 10000, so the write both overwrites and grows.
        const std::string replacement = countingBytes(12000).substr(7);
        EXPECT_TRUE(file.write(replacement.data(), replacement.size()));
        EXPECT_EQ(seen.content(), replacement);
    }
}

TEST(ShortTransferTest, ReadStopsAtTheEndOfTheFile)
{
    FileHandle file(std::make_unique<SplitTransferFile>("0123456789", std::vector<std::size_t>{3, 0}));
    char bytes[32] = {};
    EXPECT_EQ(*file.seek(2, SeekFrom::Begin), 2);
    // Pieces of 3, 3 and 2 bytes with interruptions between them: 10 - 2 = 8.
    EXPECT_EQ(*file.read(bytes, sizeof bytes), 8u);
    EXPECT_STREQ(bytes, "23456789");
    EXPECT_EQ(*file.read(bytes, sizeof bytes), 0u);
}

TEST(ShortTransferTest, ReadStopsAtAFailureWithWhatCameBeforeIt)
{
    FileHandle file(std::make_unique<SplitTransferFile>(countingBytes(100), std::vector<std::size_t>{7}, 50),
                    "bad.arc");
    std::string bytes(100, '\0');
    // Seven pieces of 7 and one of 1 reach the bad byte at 50; the error waits for the next call.
    EXPECT_EQ(*file.read(bytes.data(), bytes.size()), 50u);
    EXPECT_EQ(bytes.substr(0, 50), countingBytes(50));
    const FileResult<std::size_t> again = file.read(bytes.data(), bytes.size());
    ASSERT_FALSE(again) << "the failing read is not retried without end";
    EXPECT_EQ(again.error().describe(), "bad.arc: input/output error");
}

} // namespace
} // namespace sonavik
