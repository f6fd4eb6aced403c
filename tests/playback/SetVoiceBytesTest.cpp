// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/SetVoiceBytes.h"

#include "audio/VoiceDetails.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using sonavik::FileHandle;
using sonavik::SetVoiceBytes;
using sonavik::test::SplitTransferFile;

// Twelve bytes, so the voice starts at offset 12 and a read that forgot to add the offset would
// return these.
const std::string kHead = "ARC\x1a header ";
const std::string kVoice = sonavik::test::pcmWave(4000, 11025);
// The bytes after the voice are there to show up if a read passes its end.
const std::string kSet = kHead + kVoice + sonavik::test::junk(50);

// failAt is an offset in the whole set, not in the voice. The list below splits the reads into
// pieces, so one call to the file may bring less than was asked for.
FileHandle setOf(std::string content, std::int64_t failAt = SplitTransferFile::kNoFailure)
{
    return FileHandle(
        std::make_unique<SplitTransferFile>(std::move(content), std::vector<std::size_t>{7, 0, 300}, failAt),
        "set.arc");
}

TEST(SetVoiceBytesTest, ReadsTheVoicesRangeThroughShortAndInterruptedReads)
{
    FileHandle set = setOf(kSet);
    SetVoiceBytes bytes(set, kHead.size(), kVoice.size());
    ASSERT_EQ(bytes.size(), kVoice.size());
    // Ten bytes more than the voice. The set has 50 more to give, so the read must stop at the
    // range's end by itself.
    std::string read(kVoice.size() + 10, '\0');
    EXPECT_EQ(bytes.readAt(0, read.data(), read.size()), kVoice.size());
    EXPECT_EQ(read.substr(0, kVoice.size()), kVoice);
    EXPECT_FALSE(bytes.failure());
    EXPECT_EQ(bytes.readAt(5000, read.data(), 10), 10U) << "past the head kept";
    EXPECT_EQ(read.substr(0, 10), kVoice.substr(5000, 10));
    // Starts again at the voice's header after the read at 5000, so reads need not go forward.
    const sonavik::VoiceDetails details = sonavik::readVoiceDetails(bytes);
    EXPECT_TRUE(details.playable) << details.error;
    EXPECT_EQ(details.sampleRate, 11025U);
    EXPECT_EQ(details.frames, 4000U);
}

TEST(SetVoiceBytesTest, LeavesTheSetsPositionWhereItWas)
{
    FileHandle set = setOf(kSet);
    // 123 is neither the set's start nor the voice's, so a seek that was not undone would show.
    ASSERT_TRUE(set.seek(123, sonavik::SeekFrom::Begin));
    SetVoiceBytes bytes(set, kHead.size(), kVoice.size());
    EXPECT_TRUE(sonavik::readVoiceDetails(bytes).playable);
    const sonavik::FileResult<std::int64_t> position = set.position();
    ASSERT_TRUE(position);
    EXPECT_EQ(*position, 123);
}

TEST(SetVoiceBytesTest, AVoiceCutByTheSetsEndEndsThere)
{
    // The set holds 12 + 1000 bytes while the range asks for 8044, so the size is cut to 1000.
    FileHandle set = setOf(kHead + kVoice.substr(0, 1000));
    SetVoiceBytes bytes(set, kHead.size(), kVoice.size());
    EXPECT_EQ(bytes.size(), 1000U);
    const sonavik::VoiceDetails details = sonavik::readVoiceDetails(bytes);
    EXPECT_TRUE(details.playable) << details.error;
    // Counted from the bytes present, (1000 - 44) / 2 = 478 frames, and not from the 4000 the
    // voice was made with.
    EXPECT_EQ(details.frames, (1000U - 44U) / 2U);
}

TEST(SetVoiceBytesTest, AFailedReadSaysWhy)
{
    // The failure is at offset 42 of the set, byte 30 of the voice, which is inside its 44-byte
    // header.
    FileHandle set = setOf(kSet, static_cast<std::int64_t>(kHead.size() + 30));
    SetVoiceBytes bytes(set, kHead.size(), kVoice.size());
    std::string read(100, '\0');
    // The bytes before the failure are still delivered; failure() is what tells this short count
    // from the end of the voice.
    EXPECT_EQ(bytes.readAt(0, read.data(), read.size()), 30U);
    ASSERT_TRUE(bytes.failure());
    const sonavik::VoiceDetails details = sonavik::readVoiceDetails(bytes);
    EXPECT_FALSE(details.playable);
    EXPECT_EQ(details.error, "The voice cannot be read: " + bytes.failure()->reason());
    // The refusal carries the file error itself, so a caller can act on its kind without reading
    // the text.
    ASSERT_TRUE(details.refusal && details.refusal->fileError);
    EXPECT_EQ(details.refusal->fileError->kind(), bytes.failure()->kind());
}

} // namespace
