// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/VoiceSaver.h"
#include "platform/file/FileHandle.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/ScannedSet.h"
#include "tests/support/SetChanges.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/WriterLock.h"
#include "voiceset/RangeCopy.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

namespace sonavik {
namespace {

using namespace test;

TEST(VoiceFileNameTest, FiveDigitsOfTheOneBasedNumberThenAsManyAsItHas)
{
    // The name carries index + 1, padded with zeros to five digits. 4294967294 is the highest
    // index whose number still fits 32 bits.
    const struct {
        std::uint32_t index;
        const char* name;
    } cases[] = {{0, "00001.wav"},     {11, "00012.wav"},     {65535, "65536.wav"},
                 {99998, "99999.wav"}, {99999, "100000.wav"}, {4294967294, "4294967295.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(voiceFileName(c.index), c.name);
    }
}

TEST(VoiceFileNameTest, PathJoinsTheFolderWithOneSeparator)
{
    // The root already ends in a separator, so none is added.
    EXPECT_EQ(voiceFilePath("/", 0), "/00001.wav");
    EXPECT_EQ(voiceFilePath("/home/user/voices", 11), "/home/user/voices/00012.wav");
}

class VoiceSaverTest : public testing::Test {
protected:
    struct Voice {
        std::uint64_t start;
        std::string bytes;
    };

    VoiceSaverTest()
    {
        // Junk stands before, between and after the voices, so a copied range that starts early or
        // runs on picks up foreign bytes. The first voice starts at 3 and takes 144 bytes, so the
        // second starts at 3 + 144 + 9 = 156.
        std::string set = junk(3);
        for (const std::string& bytes : {wave(100), pcmWave(700'000), wave(5)}) {
            // The start is the set's size before the voice is appended, so this must come first.
            voices.push_back({set.size(), bytes});
            set += bytes + junk(9);
        }
        setBytes = set;
        setPath = sets.write("set.arc", set);
        // Takes the identity against which a save detects a changed set, so the file must be
        // written by now.
        scanned = scannedSet(setPath);
        std::filesystem::create_directory(out);
    }

    // Tells just success or failure; tests that check the reason call saveVoice themselves.
    bool save(std::size_t voice, const std::string& path) const
    {
        return saveVoice(scanned, voices[voice].start, static_cast<std::uint32_t>(voices[voice].bytes.size()), path)
            .ok();
    }

    // The names in the output folder, hidden ones included.
    std::set<std::string> outNames() const
    {
        std::set<std::string> names;
        // A temporary file left behind by a save would show up here under its own name.
        for (const auto& entry : std::filesystem::directory_iterator(out))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Two folders, so that the set is not among outNames(). outDir has to be declared before out,
    // whose initialiser uses it.
    TempDir sets, outDir;
    const std::string out = outDir.path("voices");
    std::string setBytes;
    std::string setPath;
    VoiceSetFile scanned;
    std::vector<Voice> voices;
};

TEST_F(VoiceSaverTest, EachFileIsItsRangeOfTheSetByteForByte)
{
    for (std::uint32_t i = 0; i < voices.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(save(i, voiceFilePath(out, i)));
        // Compared inside EXPECT_TRUE, so a mismatch does not print the whole voice.
        EXPECT_TRUE(readWholeFile(voiceFilePath(out, i)) == voices[i].bytes);
    }
    EXPECT_EQ(outNames(), (std::set<std::string>{"00001.wav", "00002.wav", "00003.wav"}));
    EXPECT_TRUE(holdAsWriter(setPath)) << "the set is released";
}

TEST_F(VoiceSaverTest, SavingAgainReplacesTheFile)
{
    const std::string path = voiceFilePath(out, 0);
    // The longer voice goes first: were the file overwritten in place without being cut, its tail
    // would remain after the shorter one.
    ASSERT_TRUE(save(1, path));
    ASSERT_TRUE(save(0, path));
    EXPECT_EQ(readWholeFile(path), voices[0].bytes);
    EXPECT_EQ(outNames(), std::set<std::string>{"00001.wav"});
}

// A failed save leaves an older file of that name and no other file behind,
// and tells why, naming the file that failed.
TEST_F(VoiceSaverTest, FailureKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    const std::string older = "an older file from another set";
    const std::string path = voiceFilePath(out, 0);
    const std::uint32_t length = static_cast<std::uint32_t>(voices[1].bytes.size());
    const std::string gone = sets.path("gone.arc");
    // Each save runs later, in the loop below, once the older file is in place. The described text
    // is compared with the end of the message, so a path in front of it does not matter.
    const struct {
        const char* name;
        std::function<FileResult<void>()> save;
        std::string described;
    } cases[] = {
        {"SetGone",
         [&] {
             return saveVoice({gone, scanned.identity}, voices[1].start, length, path);
         },
         gone + ": the file or its folder does not exist"},
        {"VoiceReachesPastTheEnd", [&] { return saveVoice(scanned, voices[2].start, length, path); },
         setPath + ": the file ends too early"},
        {"SetHeldByAWriter",
         [&] {
             // Held until the lambda returns, so the set is locked for the whole save.
             const std::unique_ptr<PosixFile> holder = holdAsWriter(setPath);
             return saveVoice(scanned, voices[1].start, length, path);
         },
         setPath + ": in use by another program"},
        {"ReadErrorHalfWay",
         [&] {
             // The failure comes 10 bytes into the second chunk, so one chunk has already been
             // read when the save has to give up.
             FileHandle set(std::make_unique<SplitTransferFile>(voices[1].bytes, std::vector<std::size_t>{},
                                                                static_cast<std::int64_t>(kCopyChunk + 10)),
                            "split.arc");
             return saveVoice(set, {"split.arc", {}}, length, path);
         },
         "split.arc: input/output error"},
        {"DiskFull",
         [&] {
             // Writes past the limit fail with EFBIG, as on a full disk, once SIGXFSZ no longer kills.
             const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
             rlimit previous{};
             getrlimit(RLIMIT_FSIZE, &previous);
             // Just the soft limit is lowered; the hard limit stays, so an ordinary process may
             // raise the soft one again.
             rlimit limited = previous;
             limited.rlim_cur = 64 * 1024;
             setrlimit(RLIMIT_FSIZE, &limited);
             FileResult<void> saved = saveVoice(scanned, voices[1].start, length, path);
             // The limit and the handler apply to the whole process and are put back before
             // returning, or later writes past 64 KiB would fail too.
             setrlimit(RLIMIT_FSIZE, &previous);
             std::signal(SIGXFSZ, previousHandler);
             return saved;
         },
         "the file would pass the size limit"},
        {"Cancelled",
         [&] { return saveVoice(scanned, voices[1].start, length, path, [](std::uint64_t) { return false; }); },
         "cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the older text is in the
        // file before the save starts.
        std::ofstream(path, std::ios::binary) << older;
        const FileResult<void> saved = c.save();
        ASSERT_FALSE(saved);
        EXPECT_TRUE(saved.error().describe().ends_with(c.described)) << saved.error().describe();
        EXPECT_EQ(readWholeFile(path), older);
        EXPECT_EQ(outNames(), std::set<std::string>{"00001.wav"});
    }
}

// Voice 2 spans two chunks, so a change after the first one falls inside its copy.
TEST_F(VoiceSaverTest, ASetChangedOrReplacedSinceTheScanOrDuringTheCopySavesNothing)
{
    const std::string older = "an older file from another set";
    const std::string path = voiceFilePath(out, 1);
    const auto length = static_cast<std::uint32_t>(voices[1].bytes.size());
    for (const bool duringTheCopy : {false, true}) {
        for (const SetChange& change : kSetChanges) {
            SCOPED_TRACE(std::string(change.name) + (duringTheCopy ? " during the copy" : " before the save"));
            // Undoes the change of the previous round. The scan has to follow, or the rewritten
            // file itself could count as changed before this round begins.
            sets.write("set.arc", setBytes);
            scanned = scannedSet(setPath);
            std::ofstream(path, std::ios::binary) << older;
            if (!duringTheCopy)
                change.apply(setPath);
            bool changed = false;
            const FileResult<void> saved = saveVoice(scanned, voices[1].start, length, path, [&](std::uint64_t) {
                // std::exchange returns the old flag, so the change is made once, at the first
                // progress call, when one chunk has been copied. Returning true keeps the save
                // from ending as cancelled.
                if (duringTheCopy && !std::exchange(changed, true))
                    change.apply(setPath);
                return true;
            });
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.error().path(), setPath);
            // A change that shortens the set during the copy may be met as an early end of the
            // file; before the save, Changed is the one accepted answer.
            EXPECT_TRUE(saved.error().kind() == FileErrorKind::Changed ||
                        (duringTheCopy && saved.error().kind() == FileErrorKind::ShortFile))
                << saved.error().describe();
            EXPECT_EQ(readWholeFile(path), older);
            EXPECT_EQ(outNames(), std::set<std::string>{"00002.wav"});
        }
    }
}

TEST_F(VoiceSaverTest, AReplacedFileKeepsItsPermissionsAndAReadOnlyOneStays)
{
    namespace fs = std::filesystem;
    const std::string path = voiceFilePath(out, 0);
    const struct {
        const char* name;
        fs::perms older;
        bool saved;
    } cases[] = {
        {"ReadOnly", fs::perms(0444), false},   {"NoBitsAtAll", fs::perms(0), false},
        {"OwnerOnly", fs::perms(0600), true},   {"GroupMayRead", fs::perms(0640), true},
        {"AllMayWrite", fs::perms(0666), true},
    };
    // The mask holds for the whole process. With 022 a newly made file gets 0644, so AllMayWrite
    // keeps its 0666 only if the older file's bits are carried over.
    const mode_t previousMask = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An ordinary user could not open a read-only file from the previous case for writing, so
        // it is removed first.
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << "older";
        fs::permissions(path, c.older);
        const FileResult<void> saved = saveVoice(scanned, voices[0].start, 144, path);
        EXPECT_EQ(saved.ok(), c.saved);
        if (!c.saved) {
            EXPECT_EQ(saved.error().describe(), path + ": the file is read-only");
        }
        EXPECT_EQ(readWholeFile(path), c.saved ? voices[0].bytes : "older");
        EXPECT_EQ(fs::status(path).permissions(), c.older);
        EXPECT_EQ(outNames(), std::set<std::string>{"00001.wav"});
    }
    fs::remove(path);
    ASSERT_TRUE(saveVoice(scanned, voices[0].start, 144, path));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644)) << "a new file: 0666 less the umask";
    ::umask(previousMask);
}

TEST_F(VoiceSaverTest, UnwritablePlaceFailsWithTheReasonAndLeavesNoTemporaryFile)
{
    const std::string folderInTheWay = voiceFilePath(out, 0);
    std::filesystem::create_directory(folderInTheWay);
    // The folder is empty, yet it must be neither removed nor replaced.
    const FileResult<void> ontoFolder = saveVoice(scanned, voices[0].start, 144, folderInTheWay);
    ASSERT_FALSE(ontoFolder) << "a folder where the file should go";
    EXPECT_EQ(ontoFolder.error().describe(), folderInTheWay + ": it is a folder");
    EXPECT_TRUE(std::filesystem::is_directory(folderInTheWay));
    EXPECT_EQ(outNames(), std::set<std::string>{"00001.wav"});

    // A missing parent folder is an error and is not created on the way.
    const std::string inMissing = voiceFilePath(out + "/missing", 0);
    const FileResult<void> intoMissing = saveVoice(scanned, voices[0].start, 144, inMissing);
    ASSERT_FALSE(intoMissing);
    EXPECT_EQ(intoMissing.error().kind(), FileErrorKind::FolderMissing);
    // This is the text without the path that describe() puts in front.
    EXPECT_EQ(intoMissing.error().reason(), "the folder does not exist");
    EXPECT_FALSE(std::filesystem::exists(out + "/missing"));
}

TEST_F(VoiceSaverTest, ProgressIsToldTheBytesCopied)
{
    std::vector<std::uint64_t> told;
    const auto length = static_cast<std::uint32_t>(voices[1].bytes.size());
    ASSERT_TRUE(saveVoice(scanned, voices[1].start, length, voiceFilePath(out, 1), [&told](std::uint64_t copied) {
        told.push_back(copied);
        return true;
    }));
    // The counts are running totals, not chunk sizes. Two entries mean that the voice is longer
    // than one chunk and no longer than two, and the last equals its full length.
    EXPECT_EQ(told, (std::vector<std::uint64_t>{kCopyChunk, length})) << "once for each chunk";
    EXPECT_TRUE(readWholeFile(voiceFilePath(out, 1)) == voices[1].bytes);
}

} // namespace
} // namespace sonavik
