// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/SetDetails.h"

#include "tests/support/ScannedSet.h"
#include "tests/support/SetChanges.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/WriterLock.h"
#include "voicelist/BackgroundReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using sonavik::BackgroundReader;
using sonavik::FileErrorKind;
using sonavik::readSetDetails;
using sonavik::readSetVoiceDetails;
using sonavik::VoiceDetails;
using sonavik::VoiceRange;
using namespace sonavik::test;

// Voices back to back from byte 4 on, the places a scan would find.
std::vector<VoiceRange> writeSet(const std::string& path, const std::vector<std::string>& voices,
                                 std::size_t cutAtEnd = 0)
{
    std::string set = "ARC0";
    std::vector<VoiceRange> places;
    for (const std::string& voice : voices) {
        // The place is taken before the voice is appended, so a first voice of 50 bytes starts at
        // 4 and the next one at 54.
        places.push_back({set.size(), static_cast<std::uint32_t>(voice.size())});
        set += voice;
    }
    // Only the file is cut, not the places: the last voice then claims bytes past the end of the
    // file. The stream is a temporary, so the file is written and closed before the places are
    // returned.
    std::ofstream(path, std::ios::binary) << set.substr(0, set.size() - cutAtEnd);
    return places;
}

// Applies each kind of change between the first batch and the second, then expects voices 0 and 1
// to keep what was read and the other four to report the change instead of whatever the new bytes
// would say.
TEST(SetDetailsTest, VoicesReadAfterTheSetChangedOrWasReplacedSaySo)
{
    for (const SetChange& change : kSetChanges) {
        SCOPED_TRACE(change.name);
        TempDir dir;
        const std::string path = dir.path("set.arc");
        // Small enough that a rewrite of the first 4096 bytes reaches every voice.
        const std::vector<VoiceRange> places = writeSet(path, std::vector<std::string>(6, wave(100)));
        // Scanned before the change, so this holds the identity of the file as it was.
        const sonavik::VoiceSetFile set = scannedSet(path);
        std::mutex mutex;
        std::condition_variable allRead;
        std::map<std::uint32_t, VoiceDetails> details;
        {
            // Six voices in batches of two: {0, 1}, {2, 3}, {4, 5}.
            BackgroundReader reader(6, 2, [&](const std::vector<std::uint32_t>& voices) {
                auto read = readSetDetails(set, places, voices, readSetVoiceDetails);
                // The change is made on the reader's own thread, after the batch with voice 0 is
                // read and before the next one starts, so the outcome doesn't hang on timing.
                if (voices.front() == 0)
                    change.apply(path);
                const std::scoped_lock lock(mutex);
                details.insert(read.begin(), read.end());
                allRead.notify_one();
            });
            std::unique_lock lock(mutex);
            // A batch that never arrives fails the test after 20 seconds instead of hanging it.
            ASSERT_TRUE(allRead.wait_for(lock, std::chrono::seconds(20), [&] { return details.size() == 6; }));
        }
        for (const auto& [voice, read] : details) {
            SCOPED_TRACE(voice);
            // These two were read before the change, so they stay playable.
            if (voice < 2) {
                EXPECT_TRUE(read.playable) << read.error;
                continue;
            }
            EXPECT_FALSE(read.playable);
            // Nothing read from the changed file is kept, not even the name of its encoding.
            EXPECT_EQ(read.codec, "");
            EXPECT_EQ(read.error, "the file was changed or replaced while it was read");
            ASSERT_TRUE(read.fileError.has_value());
            EXPECT_EQ(read.fileError->kind(), FileErrorKind::Changed);
            EXPECT_EQ(read.fileError->path(), path);
        }
    }
}

// Faults that lie in the voices themselves must not be taken for a change of the file: one voice
// is sound, one has a broken header and one loses its last bytes.
TEST(SetDetailsTest, AnUnchangedSetKeepsEachVoicesOwnReason)
{
    TempDir dir;
    const std::string path = dir.path("set.arc");
    // The 10 bytes cut off belong to the last voice, so its header is whole and only its data ends
    // early.
    const std::vector<VoiceRange> places = writeSet(path, {wave(100), riffHeader(60) + junk(60), wave(100)}, 10);
    const auto details = readSetDetails(scannedSet(path), places, {0, 1, 2}, readSetVoiceDetails);
    ASSERT_EQ(details.size(), 3u);
    EXPECT_TRUE(details[0].second.playable);
    ASSERT_TRUE(details[1].second.refusal.has_value());
    EXPECT_EQ(details[1].second.refusal->reason, sonavik::RefusalReason::FmtCutShort);
    // The encoding is still told, since it comes from the header, which the cut did not reach.
    EXPECT_EQ(details[2].second.codec, "PCM");
    EXPECT_EQ(details[2].second.error, "the file ends too early");
    for (const auto& [voice, read] : details)
        EXPECT_FALSE(read.fileError.has_value()) << voice;
}

// Covers a change that the file's identity cannot show. A refused header alone does not count as a
// change; the signature must also be missing from the bytes at the voice's place.
TEST(SetDetailsTest, AVoiceWhoseSignatureIsGoneCountsAsChangedEvenWithTheSameIdentity)
{
    TempDir dir;
    const std::string path = dir.path("set.arc");
    const std::vector<VoiceRange> places = writeSet(path, {wave(100), wave(100)});
    const sonavik::VoiceSetFile set = scannedSet(path);
    // A header reader that finds no signature, with the set's bytes as scanned: only the bytes tell.
    const auto refuses = [](sonavik::FileHandle&, std::uint64_t, std::uint32_t) {
        VoiceDetails details;
        details.refusal = sonavik::PlayRefusal(sonavik::RefusalReason::NotRiffWave);
        return details;
    };
    // The reader refuses the voice, but its signature still stands in the file, so the refusal is
    // kept as the voice's own and no file error is added.
    EXPECT_FALSE(readSetDetails(set, places, {1}, refuses).front().second.fileError.has_value());
    {
        // Opened for both reading and writing, which keeps the contents; opening for writing alone
        // would empty the file.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(places[1].start));
        file << "XXXX";
    }
    // Taken after the write, as a write within the tick of the scan leaves it.
    const auto details = readSetDetails(scannedSet(path), places, {0, 1}, readSetVoiceDetails);
    // Voice 0 shares the read with the damaged one and is untouched: the change is judged voice by
    // voice here.
    EXPECT_TRUE(details[0].second.playable);
    ASSERT_TRUE(details[1].second.fileError.has_value());
    EXPECT_EQ(details[1].second.fileError->kind(), FileErrorKind::Changed);
}

} // namespace

namespace {

// The batches share one open of the set, which ends with the last voice read:
// only then may a writer that locks have the set again.
TEST(SetDetailsReaderTest, HoldsTheSetOpenFromTheFirstBatchUntilEveryVoiceIsRead)
{
    TempDir dir;
    const std::string path = dir.path("set.arc");
    const std::vector<VoiceRange> places = writeSet(path, {wave(10), wave(20), wave(30)});
    sonavik::SetDetailsReader reader(scannedSet(path), places, readSetVoiceDetails);
    EXPECT_NE(holdAsWriter(path), nullptr) << "nothing is opened before the first batch";
    // The last voice is read first, so the set may not be closed just because the highest number
    // was reached; 0 and 1 are still to come.
    EXPECT_TRUE(reader.read({2}).front().second.playable);
    EXPECT_EQ(holdAsWriter(path), nullptr) << "the set stays open between batches";
    // These two complete the three voices, and with them the set is let go.
    const auto rest = reader.read({0, 1});
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_TRUE(rest[0].second.playable && rest[1].second.playable);
    EXPECT_NE(holdAsWriter(path), nullptr) << "the set is closed once every voice is read";
}

} // namespace
