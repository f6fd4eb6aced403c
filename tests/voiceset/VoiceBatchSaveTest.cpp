// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/VoiceBatchSave.h"
#include "tests/support/FailingFlushFile.h"
#include "tests/support/ScannedSet.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "voiceset/VoiceSaver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

namespace sonavik {
namespace {

using namespace test;

// Saves a set of seven voices in batches of three into a folder that already holds some older
// files, then checks what each voice's file holds. The fixture builds the set and the folder,
// saveAll() runs a whole save with a test's hooks in BatchOptions, and held() and hiddenNames()
// read the folder back. The tests let the save run through, kill it at each step, fail a flush, or
// change the set midway. The hooks count on voices being added in order, 0 to 6.
constexpr std::uint32_t kVoices = 7;
constexpr std::size_t kBatch = 3;
// Each voice is written, each batch made durable, each voice named.
constexpr int kSteps = 2 * kVoices + (kVoices + kBatch - 1) / kBatch;

// Seven voices, the odd ones with older files to replace, saved three at a time.
class VoiceBatchSaveTest : public testing::TestWithParam<PendingStore> {
protected:
    VoiceBatchSaveTest()
    {
        std::string set = junk(5);
        for (std::uint32_t i = 0; i < kVoices; ++i) {
            voices.push_back(wave(300 + 4000 * i));
            // Taken before the voice is appended, so set.size() is its offset: voice 0 starts at 5
            // with 344 bytes, and after 7 bytes of junk voice 1 starts at 356 with 4344. The
            // differing sizes keep one voice from passing for another.
            ranges.push_back({set.size(), static_cast<std::uint32_t>(voices.back().size())});
            set += voices.back() + junk(7);
        }
        setPath = sets.write("set.arc", set);
        resetOut();
    }

    // Writes older files for voices 1, 3 and 5 alone, so that each save meets both replacements
    // and first-time files.
    void resetOut() const
    {
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        for (std::uint32_t i = 1; i < kVoices; i += 2)
            std::ofstream(voiceFilePath(out, i)) << olderText(i);
    }

    static std::string olderText(std::uint32_t voice) { return "older file " + std::to_string(voice); }

    // Saves every voice in order; the first failure, if any.
    Result<void, SaveFailure> saveAll(BatchOptions options = {})
    {
        // A caller's values for these two are overwritten. The batches are 0-2, 3-5 and voice 6
        // alone, which is left to finish().
        options.voices = kBatch;
        options.store = GetParam();
        FileResult<FileHandle> set = FileHandle::openExistingForReading(setPath);
        if (!set)
            return SaveFailure{0, set.error(), {}};
        VoiceBatchSave save(*set, scannedSet(setPath), std::move(options));
        for (std::uint32_t i = 0; i < kVoices; ++i)
            if (Result<void, SaveFailure> added = save.add(i, ranges[i], voiceFilePath(out, i)); !added)
                return added;
        return save.finish();
    }

    // What voice i's file holds now: its new bytes, its older text, or nothing.
    enum class Held { New, Older, Missing };
    Held held(std::uint32_t voice) const
    {
        const std::string path = voiceFilePath(out, voice);
        if (!std::filesystem::exists(path))
            return Held::Missing;
        const std::string bytes = readWholeFile(path);
        if (bytes == voices[voice])
            return Held::New;
        // Not a fatal check: a partial file fails the test but still returns Older, so the
        // caller's loop goes on.
        EXPECT_EQ(bytes, olderText(voice)) << "voice " << voice << " holds a partial file";
        return Held::Older;
    }

    std::set<std::string> hiddenNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            if (entry.path().filename().string().starts_with("."))
                names.insert(entry.path().filename().string());
        return names;
    }

    TempDir sets, outDir;
    const std::string out = outDir.path("voices");
    std::string setPath;
    std::vector<std::string> voices;
    std::vector<VoiceRange> ranges;
};

TEST_P(VoiceBatchSaveTest, SavesEveryVoiceWholeInItsNumberedFile)
{
    ASSERT_TRUE(saveAll());
    for (std::uint32_t i = 0; i < kVoices; ++i)
        EXPECT_EQ(held(i), Held::New) << i;
    EXPECT_TRUE(hiddenNames().empty());
}

// Killed after any step, each file is its older self (or absent) or the new
// voice whole; the files took their names in order; the next save sweeps what
// the killed one left and saves everything.
TEST_P(VoiceBatchSaveTest, KilledAtAnyStepEachFileIsOlderOrNewWholeAndTheNextSaveSweeps)
{
    // Seven writes, three batches made durable ((7 + 3 - 1) / 3) and seven namings give 17 steps.
    // Were kSteps too high, the child would reach _Exit(0) unkilled and fail the test.
    for (int kill = 1; kill <= kSteps; ++kill) {
        SCOPED_TRACE(kill);
        // The save runs in a child process, whose files stay on disk after it dies, so each round
        // needs a fresh folder.
        resetOut();
        EXPECT_EXIT(
            {
                BatchOptions options;
                int steps = 0;
                options.onStep = [&](BatchStep, std::uint32_t) {
                    if (++steps == kill)
                        ::raise(SIGKILL);
                };
                (void)saveAll(std::move(options));
                std::_Exit(0);
            },
            testing::KilledBySignal(SIGKILL), "");
        // New files must form an unbroken run from voice 0: New, Older, Missing passes, while New,
        // Older, New fails at voice 2.
        bool newSoFar = true;
        for (std::uint32_t i = 0; i < kVoices; ++i) {
            const Held now = held(i);
            if (now == Held::New) {
                EXPECT_TRUE(newSoFar) << "voice " << i << " named before an earlier one";
                continue;
            }
            EXPECT_EQ(now, i % 2 ? Held::Older : Held::Missing) << "voice " << i << " lost its older file";
            newSoFar = false;
        }
        sweepStaleVoiceFiles(out);
        EXPECT_TRUE(hiddenNames().empty());
    }
    // The folder is not reset first, so this save works over what the last killed round left.
    ASSERT_TRUE(saveAll());
    for (std::uint32_t i = 0; i < kVoices; ++i)
        EXPECT_EQ(held(i), Held::New) << i;
}

TEST_P(VoiceBatchSaveTest, AFailedFlushReplacesNoOlderFileOfItsBatchAndSaysWhy)
{
    BatchOptions options;
    // The second batch's flush of voice 3, an older file's replacement, fails.
    int made = 0;
    options.layer = [&made](std::unique_ptr<RawFile> file) -> std::unique_ptr<RawFile> {
        // Counts from 0, so the fourth file wrapped is the one that fails, which is voice 3 as
        // long as each voice makes one file.
        if (made++ == 3)
            return std::make_unique<FailingFlushFile>(std::move(file), EIO);
        return file;
    };
    const Result<void, SaveFailure> saved = saveAll(std::move(options));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().voice, 3u);
    EXPECT_EQ(saved.error().error.systemCode(), EIO);
    EXPECT_EQ(saved.error().error.path(), voiceFilePath(out, 3));
    EXPECT_EQ(saved.error().dropped, (std::vector<std::uint32_t>{4, 5}));
    // Batch 0-2 was finished before the failure and stays new. In the failed batch 3 and 5 keep
    // their older files and 4 has none; saveAll() stops before voice 6 is saved.
    const Held expected[kVoices] = {Held::New,     Held::New,   Held::New,    Held::Older,
                                    Held::Missing, Held::Older, Held::Missing};
    for (std::uint32_t i = 0; i < kVoices; ++i)
        EXPECT_EQ(held(i), expected[i]) << i;
    EXPECT_TRUE(hiddenNames().empty());
}

TEST_P(VoiceBatchSaveTest, ASetChangedDuringABatchSavesNothingOfIt)
{
    BatchOptions options;
    options.onStep = [this](BatchStep step, std::uint32_t voice) {
        // Appending changes no voice's own bytes, yet the whole batch has to be refused. The
        // temporary stream closes at the end of the statement, so the change is in the file before
        // the save goes on.
        if (step == BatchStep::Written && voice == 4)
            std::ofstream(setPath, std::ios::app) << "more";
    };
    const Result<void, SaveFailure> saved = saveAll(std::move(options));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().voice, 3u);
    EXPECT_EQ(saved.error().error.kind(), FileErrorKind::Changed);
    const Held expected[kVoices] = {Held::New,     Held::New,   Held::New,    Held::Older,
                                    Held::Missing, Held::Older, Held::Missing};
    for (std::uint32_t i = 0; i < kVoices; ++i)
        EXPECT_EQ(held(i), expected[i]) << i;
    EXPECT_TRUE(hiddenNames().empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, VoiceBatchSaveTest,
                         testing::Values(PendingStore::UnnamedWherePossible, PendingStore::Hidden),
                         [](const testing::TestParamInfo<PendingStore>& info) {
                             return info.param == PendingStore::Hidden ? "Hidden" : "Unnamed";
                         });

} // namespace
} // namespace sonavik
