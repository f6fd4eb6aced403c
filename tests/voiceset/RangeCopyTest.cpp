// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/RangeCopy.h"
#include "platform/file/FileHandle.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/ScannedSet.h"
#include "tests/support/SetChanges.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/WriterLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace sonavik {
namespace {

using namespace test;

// The bytes a copy of the range hands on, or nothing when the range cannot be opened or copied.
std::optional<std::string> copyOf(const VoiceSetFile& set, std::uint64_t start, std::uint32_t length)
{
    // Opening leaves the file at the start of the range, and the copy goes on from there, so the
    // start is not passed again.
    FileResult<FileHandle> file = openVoiceRange(set, start, length);
    if (!file)
        return std::nullopt;
    std::string copied;
    const FileResult<void> whole = copyBytes(*file, length, [&copied](const std::byte* bytes, std::size_t count) {
        copied.append(reinterpret_cast<const char*>(bytes), count);
        return FileResult<void>();
    });
    // Bytes taken before a failure are thrown away, so a partial copy cannot pass for a short one.
    return whole ? std::optional(copied) : std::nullopt;
}

// The file has 154 bytes: 10 of junk, then a voice of 144, which is a 44-byte header and 100 of
// sound. The fields are set up in the order they are declared: m_path needs the folder and the
// voice, and m_set scans the file at m_path, so the order must stay.
class VoiceRangeTest : public testing::Test {
protected:
    TempDir m_dir;
    const std::string m_voice = wave(100);
    const std::string m_path = m_dir.write("set.arc", junk(10) + m_voice);
    const VoiceSetFile m_set = scannedSet(m_path);

    // The writer's lock is refused while a reader holds the file, so getting it proves that the
    // handle was closed, after a failed open too.
    void expectFileReleased() { EXPECT_TRUE(holdAsWriter(m_path)); }

    // The kind of failure of opening the range, or nothing when it opens.
    std::optional<FileErrorKind> openFailure(std::uint64_t start, std::uint32_t length) const
    {
        const FileResult<FileHandle> file = openVoiceRange(m_set, start, length);
        if (file)
            return std::nullopt;
        EXPECT_EQ(file.error().path(), m_path);
        return file.error().kind();
    }
};

TEST_F(VoiceRangeTest, CopiesTheLastVoiceEndingAtTheEndOfTheFile)
{
    EXPECT_EQ(copyOf(m_set, 10, 144), m_voice);
    expectFileReleased();
}

TEST_F(VoiceRangeTest, DoesNotOpenWhereTheScanFoundNoSuchVoice)
{
    // Both ranges lie within the file, so it is the signature that turns them down: offset 0 has
    // junk, and the signature at 10 tells 144 bytes, not 143.
    EXPECT_EQ(openFailure(0, 14), FileErrorKind::Changed) << "no signature there";
    EXPECT_EQ(openFailure(10, 143), FileErrorKind::Changed) << "the signature tells another length";
    expectFileReleased();
}

TEST_F(VoiceRangeTest, DoesNotOpenASetChangedOrReplacedSinceTheScan)
{
    for (const SetChange& change : kSetChanges) {
        SCOPED_TRACE(change.name);
        // Each change starts from a fresh file with a scan of its own, so what the change before
        // it left behind plays no part.
        m_dir.write("set.arc", junk(10) + m_voice);
        const VoiceSetFile scanned = scannedSet(m_path);
        change.apply(m_path);
        const FileResult<FileHandle> file = openVoiceRange(scanned, 10, 144);
        ASSERT_FALSE(file);
        EXPECT_EQ(file.error().describe(), m_path + ": the file was changed or replaced while it was read");
    }
}

TEST_F(VoiceRangeTest, ReadsTheSignatureAgainSinceAWriteMayKeepTheFilesTime)
{
    const std::filesystem::file_time_type scanTime = std::filesystem::last_write_time(m_path);
    // Offset 13 is 10 + 3, the last letter of RIFF. The stream is a temporary that closes at the
    // end of this statement, so the write is done before the old time is put back.
    std::fstream(m_path, std::ios::binary | std::ios::in | std::ios::out).seekp(13) << 'X';
    std::filesystem::last_write_time(m_path, scanTime);
    ASSERT_EQ(scannedSet(m_path).identity, m_set.identity) << "the set looks as at the scan";
    EXPECT_EQ(openFailure(10, 144), FileErrorKind::Changed);
}

TEST_F(VoiceRangeTest, CheckAfterACopyFailsOnceTheSetChangedOrWasReplaced)
{
    for (const SetChange& change : kSetChanges) {
        SCOPED_TRACE(change.name);
        m_dir.write("set.arc", junk(10) + m_voice);
        const VoiceSetFile scanned = scannedSet(m_path);
        FileResult<FileHandle> file = openVoiceRange(scanned, 10, 144);
        ASSERT_TRUE(file);
        EXPECT_TRUE(checkUnchanged(*file, scanned));
        change.apply(m_path);
        const FileResult<void> same = checkUnchanged(*file, scanned);
        ASSERT_FALSE(same);
        EXPECT_EQ(same.error().kind(), FileErrorKind::Changed);
    }
}

TEST_F(VoiceRangeTest, DoesNotOpenARangeReachingPastTheEnd)
{
    // 10 + 145 is 155, one more than the 154 bytes there are. The signature at 10 tells 144 and
    // would give Changed, so ShortFile shows that the end of the file is looked at first.
    EXPECT_EQ(openFailure(10, 145), FileErrorKind::ShortFile) << "one byte short";
    EXPECT_EQ(openFailure(154, 1), FileErrorKind::ShortFile) << "starting at the end";
    EXPECT_EQ(openFailure(1ull << 40, 16), FileErrorKind::ShortFile) << "starting far beyond the end";
    // The largest 64-bit value does not fit the signed offset a seek takes, and adding the length
    // of 16 to it would wrap round to 15.
    EXPECT_EQ(openFailure(~0ull, 16), FileErrorKind::ShortFile) << "a start no seek can reach";
    expectFileReleased();
}

TEST_F(VoiceRangeTest, DoesNotOpenWhileTheFileIsGone)
{
    const std::string moved = m_dir.path("moved.arc");
    ASSERT_EQ(std::rename(m_path.c_str(), moved.c_str()), 0);
    EXPECT_EQ(openFailure(10, 144), FileErrorKind::System);
    // Renaming keeps the file itself, so its identity still matches the scan once it is back.
    ASSERT_EQ(std::rename(moved.c_str(), m_path.c_str()), 0);
    EXPECT_EQ(copyOf(m_set, 10, 144), m_voice) << "the same file is back";
    ASSERT_TRUE(deleteFile(m_path));
    EXPECT_EQ(openFailure(10, 144), FileErrorKind::System);
}

TEST_F(VoiceRangeTest, OpensBesideOtherReadersButNotWhileAWriterHoldsTheFile)
{
    {
        const FileResult<FileHandle> reader = FileHandle::openExistingForReading(m_path);
        ASSERT_TRUE(reader);
        EXPECT_EQ(copyOf(m_set, 10, 144), m_voice);
        const std::unique_ptr<PosixFile> writer = holdAsWriter(m_path);
        EXPECT_FALSE(writer) << "a writer is refused while a reader holds the file";
    }
    {
        const std::unique_ptr<PosixFile> writer = holdAsWriter(m_path);
        ASSERT_TRUE(writer);
        EXPECT_EQ(openFailure(10, 144), FileErrorKind::InUse);
    }
    EXPECT_EQ(copyOf(m_set, 10, 144), m_voice);
}

// Bytes that tell their place: a copy that drops, repeats or swaps a chunk shows.
std::string countingBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    // i * 7 alone repeats every 256 bytes; i / 251 shifts it, so byte 0 is 0 while byte 256 is 1
    // (1792 + 1, cut to 8 bits).
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

TEST(CopyBytesTest, CopiesMoreThanOneChunkInBoundedPiecesWhateverTheReadsBring)
{
    const std::string content = countingBytes(2 * kCopyChunk + 12345);
    const std::vector<std::size_t> patterns[] = {{}, {7, 0, kCopyChunk - 1, 3}, {kCopyChunk + 5}};
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.size());
        FileHandle source(std::make_unique<SplitTransferFile>(content, pattern));
        // Starting at 5 shows that the copy begins at the current position and not at the start of
        // the file.
        ASSERT_EQ(*source.seek(5, SeekFrom::Begin), 5);
        std::string copied;
        std::size_t largest = 0;
        EXPECT_TRUE(copyBytes(source, content.size() - 5, [&](const std::byte* bytes, std::size_t count) {
            copied.append(reinterpret_cast<const char*>(bytes), count);
            largest = std::max(largest, count);
            return FileResult<void>();
        }));
        EXPECT_TRUE(copied == content.substr(5));
        // Equality asks for two things: no piece larger than a chunk, and at least one full chunk
        // even when the reads come in shorter parts.
        EXPECT_EQ(largest, kCopyChunk);
    }
}

TEST(CopyBytesTest, FailsWithTheReasonWhenTheSourceEndsOrBreaksOrTheSinkRefuses)
{
    const std::string content = countingBytes(3 * kCopyChunk);
    const auto acceptAll = [](const std::byte*, std::size_t) { return FileResult<void>(); };
    int chunksTaken = 0;
    const auto refuseSecond = [&chunksTaken](const std::byte*, std::size_t) {
        return ++chunksTaken < 2 ? FileResult<void>() : FileError::fromSystem(ENOSPC, "out.wav");
    };
    // The content is three chunks long. The read error falls 100 bytes into the second, and the
    // second case asks for one byte more than there is. Errors of the source name set.arc, the
    // name given to the handle below, while the sink's error comes through with its own path,
    // out.wav.
    const struct {
        const char* name;
        std::int64_t failAt;
        std::uint64_t length;
        ChunkSink sink;
        std::string described;
    } cases[] = {
        {"ReadErrorInTheSecondChunk", static_cast<std::int64_t>(kCopyChunk + 100), content.size(), acceptAll,
         "set.arc: input/output error"},
        {"FileShorterThanTheRange", SplitTransferFile::kNoFailure, content.size() + 1, acceptAll,
         "set.arc: the file ends too early"},
        {"SinkRefusesTheSecondChunk", SplitTransferFile::kNoFailure, content.size(), refuseSecond,
         "out.wav: the disk is full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileHandle source(std::make_unique<SplitTransferFile>(content, std::vector<std::size_t>{}, c.failAt),
                          "set.arc");
        const FileResult<void> copied = copyBytes(source, c.length, c.sink);
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.error().describe(), c.described);
    }
    // One case alone uses this counter, so 2 of the 3 chunks reached the sink.
    EXPECT_EQ(chunksTaken, 2) << "nothing is handed on after a refusal";
}

TEST(CopyBytesTest, ProgressCountsTheBytesAndCancels)
{
    const std::string content = countingBytes(2 * kCopyChunk + 7);
    std::vector<std::uint64_t> told;
    const auto cancelAfterSecond = [&told](std::uint64_t copied) {
        told.push_back(copied);
        return told.size() < 2;
    };
    FileHandle source(std::make_unique<SplitTransferFile>(content));
    std::uint64_t taken = 0;
    const ChunkSink counter = [&taken](const std::byte*, std::size_t count) {
        taken += count;
        return FileResult<void>();
    };
    const FileResult<void> copied = copyBytes(source, content.size(), withProgress(counter, cancelAfterSecond));
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error().kind(), FileErrorKind::Cancelled);
    // Progress is told as a running total. The chunk at which the copy is cancelled has already
    // gone to the sink, so both counts end at two chunks and the last 7 bytes are not handed on.
    EXPECT_EQ(told, (std::vector<std::uint64_t>{kCopyChunk, 2 * kCopyChunk}));
    EXPECT_EQ(taken, 2 * kCopyChunk) << "the copy stops at the cancel";
}

TEST(CopyBytesTest, WriterPutsTheBytesIntoTheTarget)
{
    const std::string content = countingBytes(kCopyChunk + 1);
    FileHandle source(std::make_unique<SplitTransferFile>(content));
    // The handle owns the target; the plain pointer stays usable while targetHandle lives and lets
    // the content be read at the end. The pattern splits the writes, so the writer has to go on
    // after a short one.
    auto* target = new SplitTransferFile("", {1000, 0});
    FileHandle targetHandle{std::unique_ptr<RawFile>(target)};
    EXPECT_TRUE(copyBytes(source, content.size(), writerTo(targetHandle)));
    EXPECT_TRUE(target->content() == content);
}

} // namespace
} // namespace sonavik
