// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/PendingFile.h"
#include "platform/file/RemovedOnSignal.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriterLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <vector>

namespace sonavik {
namespace {

using test::readWholeFile;
using test::TempDir;

// Hands out the given suffixes in turn, counting the names asked for.
struct ScriptedNames {
    std::vector<std::string> suffixes;
    int asked = 0;

    NameSource source()
    {
        // The count wraps round the list, so a single suffix comes again at every call. The
        // returned function points at this object, which must outlive it.
        return [this] { return suffixes[static_cast<std::size_t>(asked++) % suffixes.size()]; };
    }
};

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

const std::byte kRiff[] = {std::byte{'R'}, std::byte{'I'}, std::byte{'F'}, std::byte{'F'}};

class PendingStoreTest : public testing::TestWithParam<PendingStore> {
protected:
    FileResult<PendingFile> create(const std::string& finalPath, const NameSource& names = randomNameSuffix)
    {
        return PendingFile::create(finalPath, names, GetParam());
    }
    // This goes by the parameter alone, so the unnamed runs need a temporary folder on a file
    // system that has files without a name.
    bool unnamed() const { return GetParam() == PendingStore::UnnamedWherePossible; }

    TempDir dir;
};

// A file with no name takes a hidden name only at the commit, so it retries there.
TEST_P(PendingStoreTest, TriesAnotherNameWhileTheOneTriedIsTaken)
{
    dir.write(".00001.wav.aaaaaa", "another save's file");
    dir.write(".00001.wav.bbbbbb", "and another");
    const std::set<std::string> taken = {".00001.wav.aaaaaa", ".00001.wav.bbbbbb"};
    // Two names are taken and the third is free, so both stores ask three times in all: the hidden
    // one within create, the unnamed one within commit. That is why the count is looked at after
    // the commit.
    ScriptedNames names{{"aaaaaa", "bbbbbb", "cccccc"}};
    FileResult<PendingFile> file = create(dir.path("00001.wav"), names.source());
    ASSERT_TRUE(file) << file.error().describe();
    ASSERT_TRUE(file->write(kRiff, sizeof kRiff));
    if (unnamed()) {
        EXPECT_EQ(file->path(), "");
        EXPECT_EQ(namesIn(dir.path("")), taken) << "no name while it is written";
    } else {
        EXPECT_EQ(file->path(), dir.path(".00001.wav.cccccc"));
    }
    ASSERT_TRUE(file->commit());
    EXPECT_EQ(names.asked, 3);
    EXPECT_EQ(readWholeFile(dir.path("00001.wav")), "RIFF");
    EXPECT_EQ(readWholeFile(dir.path(".00001.wav.aaaaaa")), "another save's file") << "a taken name is not touched";
    EXPECT_EQ(namesIn(dir.path("")), (std::set<std::string>{".00001.wav.aaaaaa", ".00001.wav.bbbbbb", "00001.wav"}));
}

TEST_P(PendingStoreTest, GivesUpAfterAHundredTakenNamesOrAtAnyOtherFailure)
{
    dir.write(".00001.wav.aaaaaa", "");
    // With one suffix every try meets the same taken name, so the limit on tries alone ends the
    // loop.
    ScriptedNames taken{{"aaaaaa"}};
    FileResult<PendingFile> crowded = create(dir.path("00001.wav"), taken.source());
    // The hidden store fails in create and the unnamed one not before commit, so the error is
    // taken from whichever step failed.
    const FileError error = crowded ? crowded->commit().error() : crowded.error();
    EXPECT_EQ(taken.asked, 100);
    EXPECT_EQ(error.systemCode(), EEXIST);
    EXPECT_EQ(error.path(), dir.path("00001.wav"));

    ScriptedNames fresh{{"aaaaaa"}};
    const FileResult<PendingFile> missing = create(dir.path("missing/00001.wav"), fresh.source());
    ASSERT_FALSE(missing);
    EXPECT_LE(fresh.asked, 1) << "a missing folder is not tried again";
    EXPECT_EQ(missing.error().kind(), FileErrorKind::FolderMissing);
    EXPECT_EQ(missing.error().path(), dir.path("missing/00001.wav"));
}

TEST_P(PendingStoreTest, DroppedUncommittedItLeavesNothing)
{
    dir.write("00001.wav", "older");
    {
        FileResult<PendingFile> file = create(dir.path("00001.wav"));
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(kRiff, sizeof kRiff));
        // Both objects end with the block, the moved-to one first, so this also covers the drop of
        // a moved-from file. Until then the folder holds the older file, plus the hidden one where
        // the store uses a name.
        FileResult<PendingFile> moved = std::move(*file);
        EXPECT_EQ(namesIn(dir.path("")).size(), unnamed() ? 1u : 2u);
    }
    EXPECT_EQ(namesIn(dir.path("")), std::set<std::string>{"00001.wav"});
    EXPECT_EQ(readWholeFile(dir.path("00001.wav")), "older");
}

INSTANTIATE_TEST_SUITE_P(Stores, PendingStoreTest,
                         testing::Values(PendingStore::UnnamedWherePossible, PendingStore::Hidden),
                         [](const auto& info) { return info.param == PendingStore::Hidden ? "Hidden" : "Unnamed"; });

// Where a file system has no files without a name, a signal that ends the
// process takes the hidden file along; the older file stays.
TEST(PendingFileSignalTest, AnEndingSignalRemovesTheHiddenFile)
{
    TempDir dir;
    dir.write("00001.wav", "older");
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2}) {
        SCOPED_TRACE(signal);
        // The block runs in a child process. Exit code 1 tells that the file could not be set up
        // and 2 that the process outlived the signal; both fail the match, which wants death by
        // the signal itself. Neither _Exit nor the signal runs destructors, so the child does not
        // remove the hidden file that way, nor the folder the parent goes on using.
        EXPECT_EXIT(
            {
                struct sigaction action {};
                action.sa_handler = removeHeldFilesAndEnd;
                ::sigaction(signal, &action, nullptr);
                FileResult<PendingFile> file =
                    PendingFile::create(dir.path("00001.wav"), randomNameSuffix, PendingStore::Hidden);
                if (!file || !file->write(kRiff, sizeof kRiff) || namesIn(dir.path("")).size() != 2)
                    std::_Exit(1);
                ::raise(signal);
                std::_Exit(2);
            },
            testing::KilledBySignal(signal), "");
        EXPECT_EQ(namesIn(dir.path("")), std::set<std::string>{"00001.wav"});
        EXPECT_EQ(readWholeFile(dir.path("00001.wav")), "older");
    }
}

TEST(PendingFileSweepTest, RemovesOnlyTheHiddenFilesNoLiveProcessHolds)
{
    TempDir dir;
    // The first name alone has to go. The second is held, the third has a final name the filter
    // refuses, the fourth has a suffix of seven letters instead of six, and the last two lack the
    // leading dot or the suffix.
    for (const char* name : {".00001.wav.Ab3dE9", ".00002.wav.xxxxxx", ".notes.txt.abcdef", ".00003.wav.toolong",
                             "00001.wav", ".00001.wav"})
        dir.write(name, "bytes");
    const std::unique_ptr<PosixFile> live = test::holdAsWriter(dir.path(".00002.wav.xxxxxx"));
    ASSERT_TRUE(live);
    // The filter is asked about the final name: .00001.wav.Ab3dE9 itself does not end in .wav, yet
    // it has to be removed.
    sweepStalePendingFiles(dir.path(""), [](const std::string& name) { return name.ends_with(".wav"); });
    EXPECT_EQ(namesIn(dir.path("")),
              (std::set<std::string>{".00002.wav.xxxxxx", ".notes.txt.abcdef", ".00003.wav.toolong", "00001.wav",
                                     ".00001.wav"}));
}

} // namespace
} // namespace sonavik
