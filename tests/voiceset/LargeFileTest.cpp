// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/FileHandle.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "voiceset/RangeCopy.h"
#include "voiceset/Scanner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace sonavik {
namespace {

using namespace test;

constexpr std::uint64_t kGiB = 1ull << 30;

struct Placed {
    std::uint64_t start;
    std::string voice;
};

// A sparse file of more than 4 GiB: it costs no disk space, but a scan still
// reads every one of its bytes.
TEST(LargeFileTest, FindsVoicesBeyondTheTwoAndFourGiBMarks)
{
    const std::vector<Placed> placed = {
        {1000, wave(100)},
        {2 * kGiB - 7, wave(20)}, // across the 2 GiB mark
        {2 * kGiB + 8193, wave(300)},
        {4 * kGiB - 30, wave(50)}, // across the 4 GiB mark
        {4 * kGiB + 12345, wave(77)},
    };
    const std::uint64_t size = 4 * kGiB + 65536;
    TempDir dir;
    const std::string path = dir.path("huge.arc");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    for (const Placed& p : placed)
        ASSERT_EQ(::pwrite(fd, p.voice.data(), p.voice.size(), static_cast<off_t>(p.start)),
                  static_cast<ssize_t>(p.voice.size()));
    ASSERT_EQ(::close(fd), 0);

    FileHandle file = std::move(*FileHandle::openExistingForReading(path));
    ASSERT_TRUE(file.isOpen());
    int lastPercent = -1;
    const ScanResult result = scanVoices(file, [&lastPercent](int percent) {
        lastPercent = percent;
        return true;
    });
    EXPECT_TRUE(file.close());
    EXPECT_EQ(lastPercent, 99);
    ASSERT_EQ(result.hits.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(placed[i].start);
        EXPECT_EQ(result.hits[i], (VoiceHit{placed[i].start, static_cast<std::uint32_t>(placed[i].voice.size())}));
        FileResult<FileHandle> range = openVoiceRange(path, result.hits[i].start, result.hits[i].length);
        ASSERT_TRUE(range);
        std::string voice;
        EXPECT_TRUE(copyBytes(*range, result.hits[i].length, [&voice](const std::byte* bytes, std::size_t count) {
            voice.append(reinterpret_cast<const char*>(bytes), count);
            return FileResult<void>();
        }));
        EXPECT_EQ(voice, placed[i].voice);
    }
}

} // namespace
} // namespace sonavik
