// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/RangeCopy.h"
#include "platform/file/FileHandle.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace sonavik {
namespace {

using namespace test;

// The bytes a copy of the range hands on, or nothing when the range cannot be opened or copied.
std::optional<std::string> copyOf(const std::string& setPath, std::uint64_t start, std::uint32_t length)
{
    FileHandle file = openVoiceRange(setPath, start, length);
    if (!file.isOpen())
        return std::nullopt;
    std::string copied;
    const bool whole = copyBytes(file, length, [&copied](const std::byte* bytes, std::size_t count) {
        copied.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    });
    return whole ? std::optional(copied) : std::nullopt;
}

class VoiceRangeTest : public testing::Test {
protected:
    TempDir m_dir;
    const std::string m_voice = wave(100);
    const std::string m_path = m_dir.write("set.arc", junk(10) + m_voice);

    void expectFileReleased() { EXPECT_TRUE(FileHandle::openExistingForReading(m_path).isOpen()); }
};

TEST_F(VoiceRangeTest, CopiesTheLastVoiceEndingAtTheEndOfTheFile)
{
    EXPECT_EQ(copyOf(m_path, 10, 144), m_voice);
    EXPECT_EQ(copyOf(m_path, 0, 14), junk(10) + "RIFF");
    expectFileReleased();
}

TEST_F(VoiceRangeTest, DoesNotOpenARangeReachingPastTheEnd)
{
    EXPECT_FALSE(openVoiceRange(m_path, 10, 145).isOpen()) << "one byte short";
    EXPECT_FALSE(openVoiceRange(m_path, 154, 1).isOpen()) << "starting at the end";
    EXPECT_FALSE(openVoiceRange(m_path, 1ull << 40, 16).isOpen()) << "starting far beyond the end";
    EXPECT_FALSE(openVoiceRange(m_path, ~0ull, 16).isOpen()) << "a start no seek can reach";
    expectFileReleased();
}

TEST_F(VoiceRangeTest, DoesNotOpenWhileTheFileIsGone)
{
    const std::string moved = m_dir.path("moved.arc");
    ASSERT_EQ(std::rename(m_path.c_str(), moved.c_str()), 0);
    EXPECT_FALSE(openVoiceRange(m_path, 10, 144).isOpen());
    ASSERT_EQ(std::rename(moved.c_str(), m_path.c_str()), 0);
    EXPECT_EQ(copyOf(m_path, 10, 144), m_voice);
    ASSERT_TRUE(deleteFile(m_path));
    EXPECT_FALSE(openVoiceRange(m_path, 10, 144).isOpen());
}

TEST_F(VoiceRangeTest, DoesNotOpenWhileAnotherOpenerHoldsTheFile)
{
    {
        const FileHandle holder = FileHandle::openExistingForReading(m_path);
        ASSERT_TRUE(holder.isOpen());
        EXPECT_FALSE(openVoiceRange(m_path, 10, 144).isOpen());
    }
    EXPECT_EQ(copyOf(m_path, 10, 144), m_voice);
}

// Bytes that tell their place: a copy that drops, repeats or swaps a chunk shows.
std::string countingBytes(std::size_t count)
{
    std::string bytes(count, '\0');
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
        ASSERT_EQ(source.seek(5, SeekFrom::Begin), 5);
        std::string copied;
        std::size_t largest = 0;
        EXPECT_TRUE(copyBytes(source, content.size() - 5, [&](const std::byte* bytes, std::size_t count) {
            copied.append(reinterpret_cast<const char*>(bytes), count);
            largest = std::max(largest, count);
            return true;
        }));
        EXPECT_TRUE(copied == content.substr(5));
        EXPECT_EQ(largest, kCopyChunk);
    }
}

TEST(CopyBytesTest, FailsWhenTheSourceEndsOrBreaksOrTheSinkRefuses)
{
    const std::string content = countingBytes(3 * kCopyChunk);
    const auto acceptAll = [](const std::byte*, std::size_t) { return true; };
    int chunksTaken = 0;
    const auto refuseSecond = [&chunksTaken](const std::byte*, std::size_t) { return ++chunksTaken < 2; };
    const struct {
        const char* name;
        std::int64_t failAt;
        std::uint64_t length;
        ChunkSink sink;
    } cases[] = {
        {"ReadErrorInTheSecondChunk", static_cast<std::int64_t>(kCopyChunk + 100), content.size(), acceptAll},
        {"FileShorterThanTheRange", SplitTransferFile::kNoFailure, content.size() + 1, acceptAll},
        {"SinkRefusesTheSecondChunk", SplitTransferFile::kNoFailure, content.size(), refuseSecond},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileHandle source(std::make_unique<SplitTransferFile>(content, std::vector<std::size_t>{}, c.failAt));
        EXPECT_FALSE(copyBytes(source, c.length, c.sink));
    }
    EXPECT_EQ(chunksTaken, 2) << "nothing is handed on after a refusal";
}

TEST(CopyBytesTest, WriterPutsTheBytesIntoTheTarget)
{
    const std::string content = countingBytes(kCopyChunk + 1);
    FileHandle source(std::make_unique<SplitTransferFile>(content));
    auto* target = new SplitTransferFile("", {1000, 0});
    FileHandle targetHandle{std::unique_ptr<RawFile>(target)};
    EXPECT_TRUE(copyBytes(source, content.size(), writerTo(targetHandle)));
    EXPECT_TRUE(target->content() == content);
}

} // namespace
} // namespace sonavik
