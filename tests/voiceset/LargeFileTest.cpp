// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/FileHandle.h"
#include "platform/file/RawFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "voiceset/RangeCopy.h"
#include "voiceset/Scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace sonavik {
namespace {

using namespace test;

constexpr std::uint64_t kGiB = 1ull << 30;
constexpr std::uint64_t kSetSize = 4 * kGiB + 65536;

struct Placed {
    std::uint64_t start;
    std::string voice;
    // The length the scan finds: the voice's size, or the gap a spanning signature covers.
    std::uint64_t length = voice.size();
};

// Voices beside the 2 and 4 GiB marks, each of the first two followed by a
// signature whose RIFF size spans the gap to the next voice: the scan seeks
// over it instead of reading it, so it reads only around the voices.
std::vector<Placed> voicesAtTheMarks()
{
    const std::vector<Placed> voices = {
        {1000, wave(100)},
        {2 * kGiB - 7, wave(20)}, // across the 2 GiB mark
        {2 * kGiB + 8193, wave(300)},
        {4 * kGiB - 30, wave(50)}, // across the 4 GiB mark
        {4 * kGiB + 12345, wave(77)},
    };
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        placed.push_back(voices[i]);
        const std::uint64_t end = voices[i].start + voices[i].voice.size();
        if (i == 0 || i == 2)
            placed.push_back({end, riffHeader(static_cast<std::uint32_t>(voices[i + 1].start - end - 8)),
                              voices[i + 1].start - end});
    }
    return placed;
}

// A read-only file of `size` bytes, zero but for the placed bytes, held in
// memory at the size of what is placed.
class SparseFile final : public RawFile {
public:
    SparseFile(std::uint64_t size, const std::vector<Placed>& placed) : m_size(static_cast<std::int64_t>(size))
    {
        for (const Placed& p : placed)
            m_pieces[static_cast<std::int64_t>(p.start)] = p.voice;
    }

    RawResult readSome(void* buffer, std::size_t count) override
    {
        const std::int64_t end = std::min(m_size, m_position + static_cast<std::int64_t>(count));
        if (end <= m_position)
            return {};
        auto* bytes = static_cast<char*>(buffer);
        std::memset(bytes, 0, static_cast<std::size_t>(end - m_position));
        for (const auto& [start, piece] : m_pieces) {
            const std::int64_t from = std::max(start, m_position);
            const std::int64_t to = std::min(start + static_cast<std::int64_t>(piece.size()), end);
            if (from < to)
                std::memcpy(bytes + (from - m_position), piece.data() + (from - start),
                            static_cast<std::size_t>(to - from));
        }
        const std::int64_t n = end - m_position;
        m_position = end;
        return {n};
    }

    RawResult writeSome(const void*, std::size_t) override { return RawResult::failed(EBADF); }

    RawResult seek(std::int64_t offset, SeekFrom from) override
    {
        const std::int64_t base = from == SeekFrom::Begin ? 0 : from == SeekFrom::Current ? m_position : m_size;
        if (offset < -base)
            return RawResult::failed(EINVAL);
        m_position = base + offset;
        return {m_position};
    }

private:
    std::int64_t m_size;
    std::map<std::int64_t, std::string> m_pieces;
    std::int64_t m_position = 0;
};

std::string copyOf(FileHandle& source, std::uint32_t length)
{
    std::string bytes;
    const FileResult<void> copied = copyBytes(source, length, [&bytes](const std::byte* chunk, std::size_t count) {
        bytes.append(reinterpret_cast<const char*>(chunk), count);
        return FileResult<void>();
    });
    return copied ? bytes : "(copy failed)";
}

TEST(LargeFileTest, FindsAndCopiesVoicesBeyondTheTwoAndFourGiBMarks)
{
    const std::vector<Placed> placed = voicesAtTheMarks();
    FileHandle file(std::make_unique<SparseFile>(kSetSize, placed));
    std::vector<int> percents;
    const ScanResult result = scanVoices(file, [&percents](int percent) {
        percents.push_back(percent);
        return true;
    });
    EXPECT_EQ(percents, (std::vector<int>{0, 49, 99}));
    ASSERT_EQ(result.hits.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(placed[i].start);
        ASSERT_EQ(result.hits[i], (VoiceRange{placed[i].start, static_cast<std::uint32_t>(placed[i].length)}));
        const FileResult<std::int64_t> at = file.seek(static_cast<std::int64_t>(placed[i].start), SeekFrom::Begin);
        ASSERT_TRUE(at);
        ASSERT_EQ(*at, static_cast<std::int64_t>(placed[i].start));
        const auto size = static_cast<std::uint32_t>(placed[i].voice.size());
        EXPECT_EQ(copyOf(file, size), placed[i].voice);
    }
}

// The system's 64-bit positions: a sparse file of more than 4 GiB costs no disk
// space, and only the bytes around its voices are read.
TEST(LargeFileTest, ReadsVoicesOfARealFileBeyondTheFourGiBMark)
{
    const std::vector<Placed> placed = voicesAtTheMarks();
    TempDir dir;
    const std::string path = dir.path("huge.arc");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kSetSize)), 0);
    for (const Placed& p : placed)
        ASSERT_EQ(::pwrite(fd, p.voice.data(), p.voice.size(), static_cast<off_t>(p.start)),
                  static_cast<ssize_t>(p.voice.size()));
    ASSERT_EQ(::close(fd), 0);

    FileResult<FileHandle> set = FileHandle::openExistingForReading(path);
    ASSERT_TRUE(set);
    const VoiceSetFile scanned{path, *set->identity()};
    const ScanResult result = scanVoices(*set, {});
    EXPECT_TRUE(set->close());
    ASSERT_EQ(result.hits.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(placed[i].start);
        ASSERT_EQ(result.hits[i], (VoiceRange{placed[i].start, static_cast<std::uint32_t>(placed[i].length)}));
        if (placed[i].length != placed[i].voice.size())
            continue; // a signature spanning a gap: copying it would read the gap
        FileResult<FileHandle> range = openVoiceRange(scanned, result.hits[i].start, result.hits[i].length);
        ASSERT_TRUE(range);
        EXPECT_EQ(copyOf(*range, result.hits[i].length), placed[i].voice);
    }
}

} // namespace
} // namespace sonavik
