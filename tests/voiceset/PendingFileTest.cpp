// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/PendingFile.h"
#include "platform/file/RemovedOnSignal.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sonavik {
namespace {

using test::readWholeFile;
using test::TempDir;

// Hands out the given suffixes in turn, counting the names asked for.
struct ScriptedNames {
    // Needs at least one entry, since source() takes the index modulo the size. A single entry
    // comes back on every call, which is how a test keeps the code running into the same taken
    // name.
    std::vector<std::string> suffixes;
    // Goes on counting past the end of the list, so it gives the number of names tried and not the
    // number of different ones.
    int asked = 0;

    NameSource source()
    {
        // The lambda holds a pointer to this object, so the ScriptedNames has to outlive every use
        // of the source. With three suffixes, calls one to four give the indexes 0, 1, 2 and 0.
        return [this] { return suffixes[static_cast<std::size_t>(asked++) % suffixes.size()]; };
    }
};

// Hidden names are listed too, so a leftover pending file shows up in a comparison. A set makes
// the result independent of the order in which the folder is read.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// An array of four bytes with no terminator, so sizeof kRiff is 4 and a saved file reads back as
// exactly "RIFF".
const std::byte kRiff[] = {std::byte{'R'}, std::byte{'I'}, std::byte{'F'}, std::byte{'F'}};

// Runs each TEST_P once per store. Each run gets a new fixture, and so a folder of its own.
class PendingStoreTest : public testing::TestWithParam<PendingStore> {
protected:
    FileResult<PendingFile> create(const std::string& finalPath, const NameSource& names = randomNameSuffix)
    {
        return PendingFile::create(finalPath, names, GetParam());
    }
    // Tells which store was asked for, not what the file system could give. The expectations that
    // depend on it need a temporary folder that can hold files without a name.
    bool unnamed() const { return GetParam() == PendingStore::UnnamedWherePossible; }

    TempDir dir;
};

// A file with no name takes a hidden name only at the commit, so it retries there.
// An older file to replace makes even a file with no name take a hidden name first.
TEST_P(PendingStoreTest, TriesAnotherNameWhileTheOneTriedIsTaken)
{
    dir.write("00001.wav", "older");
    dir.write(".sonavik-00001.wav.aaaaaa", "another save's file");
    dir.write(".sonavik-00001.wav.bbbbbb", "and another");
    // The first two suffixes are taken above, so only the third attempt can succeed.
    ScriptedNames names{{"aaaaaa", "bbbbbb", "cccccc"}};
    FileResult<PendingFile> file = create(dir.path("00001.wav"), names.source());
    ASSERT_TRUE(file) << file.error().describe();
    ASSERT_TRUE(file->write(kRiff, sizeof kRiff));
    if (unnamed()) {
        EXPECT_EQ(file->path(), "");
        EXPECT_EQ(namesIn(dir.path("")),
                  (std::set<std::string>{".sonavik-00001.wav.aaaaaa", ".sonavik-00001.wav.bbbbbb", "00001.wav"}))
            << "no name while it is written";
    } else {
        // The Hidden store needs its name already at create, so the two collisions are behind it
        // here.
        EXPECT_EQ(file->path(), dir.path(".sonavik-00001.wav.cccccc"));
    }
    ASSERT_TRUE(file->commit());
    // Three for both stores, although Hidden asks for its names in create and the unnamed file in
    // commit.
    EXPECT_EQ(names.asked, 3);
    EXPECT_EQ(readWholeFile(dir.path("00001.wav")), "RIFF");
    EXPECT_EQ(readWholeFile(dir.path(".sonavik-00001.wav.aaaaaa")), "another save's file")
        << "a taken name is not touched";
    EXPECT_EQ(namesIn(dir.path("")),
              (std::set<std::string>{".sonavik-00001.wav.aaaaaa", ".sonavik-00001.wav.bbbbbb", "00001.wav"}));
}

TEST_P(PendingStoreTest, GivesUpAfterAHundredTakenNamesOrAtAnyOtherFailure)
{
    dir.write("00001.wav", "older");
    dir.write(".sonavik-00001.wav.aaaaaa", "");
    ScriptedNames taken{{"aaaaaa"}};
    FileResult<PendingFile> crowded = create(dir.path("00001.wav"), taken.source());
    // The hundred attempts run out in create for the Hidden store but only in commit for an
    // unnamed file, so the error is taken from whichever of the two calls failed.
    const FileError error = crowded ? crowded->commit().error() : crowded.error();
    EXPECT_EQ(taken.asked, 100);
    EXPECT_EQ(error.systemCode(), EEXIST);
    // The error names the file the caller wanted to save, not the hidden name that was taken.
    EXPECT_EQ(error.path(), dir.path("00001.wav"));
    EXPECT_EQ(readWholeFile(dir.path("00001.wav")), "older");

    ScriptedNames fresh{{"aaaaaa"}};
    const FileResult<PendingFile> missing = create(dir.path("missing/00001.wav"), fresh.source());
    ASSERT_FALSE(missing);
    // An upper bound and not an exact count, because a store may fail on the folder before it asks
    // for a name at all.
    EXPECT_LE(fresh.asked, 1) << "a missing folder is not tried again";
    EXPECT_EQ(missing.error().kind(), FileErrorKind::FolderMissing);
    EXPECT_EQ(missing.error().path(), dir.path("missing/00001.wav"));
}

// Where no file had the name, a file with no name takes it at once; one that
// came meanwhile is replaced only as an older file is, its permissions kept.
TEST_P(PendingStoreTest, AFreshNameIsTakenStraightAndAFileThatCameMeanwhileIsRespected)
{
    ScriptedNames names{{"aaaaaa"}};
    FileResult<PendingFile> fresh = create(dir.path("00001.wav"), names.source());
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->write(kRiff, sizeof kRiff));
    ASSERT_TRUE(fresh->commit());
    // With nothing to replace, the unnamed file goes straight to its final name and asks for none.
    // The Hidden store has used one since create.
    EXPECT_EQ(names.asked, unnamed() ? 0 : 1);
    EXPECT_EQ(namesIn(dir.path("")), std::set<std::string>{"00001.wav"});

    // Created while 00002.wav does not exist, so only the commit can notice the file written
    // below.
    FileResult<PendingFile> late = create(dir.path("00002.wav"));
    ASSERT_TRUE(late);
    ASSERT_TRUE(late->write(kRiff, sizeof kRiff));
    ::chmod(dir.write("00002.wav", "came meanwhile").c_str(), 0640);
    ASSERT_TRUE(late->commit());
    EXPECT_EQ(readWholeFile(dir.path("00002.wav")), "RIFF");
    struct stat status {};
    ASSERT_EQ(::stat(dir.path("00002.wav").c_str(), &status), 0);
    // The mask drops the file type bits. The new content has to come with the permissions of the
    // file it replaced.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(namesIn(dir.path("")), (std::set<std::string>{"00001.wav", "00002.wav"}));
}

TEST_P(PendingStoreTest, DroppedUncommittedItLeavesNothing)
{
    dir.write("00001.wav", "older");
    {
        FileResult<PendingFile> file = create(dir.path("00001.wav"));
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(kRiff, sizeof kRiff));
        // The moved-from object still gets destroyed at the end of the block, along with the new
        // owner. Only one of them may be responsible for the hidden file.
        FileResult<PendingFile> moved = std::move(*file);
        // One name is the older file alone, two are the older file and the hidden one. The move
        // itself must not remove the pending file.
        EXPECT_EQ(namesIn(dir.path("")).size(), unnamed() ? 1u : 2u);
    }
    EXPECT_EQ(namesIn(dir.path("")), std::set<std::string>{"00001.wav"});
    EXPECT_EQ(readWholeFile(dir.path("00001.wav")), "older");
}

// Where a file system has no files without a name, a signal that ends the
// process takes the hidden file along; the older file stays.
TEST(PendingFileSignalTest, AnEndingSignalRemovesTheHiddenFile)
{
    TempDir dir;
    dir.write("00001.wav", "older");
    // The default action of each of these signals ends the process. SIGKILL cannot be caught, so
    // no handler could clean up after it; the sweep tests below cover that case.
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2}) {
        SCOPED_TRACE(signal);
        // The block runs in a child process that ends by the signal or by _Exit. Neither runs
        // destructors, so only the signal handler can remove the hidden file. Exit code 1 means
        // the setup failed and 2 that the signal did not end the process; both fail the test, as
        // does a handler that exits normally instead of dying by the same signal.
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

// The mark the sweep looks for; another program never sets it.
constexpr char kMark[] = "user.sonavik.pending";

// A size of 0 asks only for the length of the value, so even an empty value counts as a mark. Any
// error counts as no mark, including a missing file or a file system without extended attributes.
bool hasMark(const std::string& path)
{
    return ::getxattr(path.c_str(), kMark, nullptr, 0) >= 0;
}

// The filter handed to the sweep. The marked .sonavik-notes.txt.abcdef is expected to stay because
// the name it was meant for does not end in .wav.
bool isVoiceName(const std::string& name)
{
    return name.ends_with(".wav");
}

// A save of `finalName` in the Hidden store that a SIGKILL ended half-way.
void leaveKilledSave(const TempDir& dir, const std::string& finalName, const std::string& suffix)
{
    // No handler or destructor can run on SIGKILL, so the child leaves its hidden file behind just
    // as a crashed save would. If create or write fails, the child exits with 1 and the
    // expectation fails here, not later in the sweep.
    EXPECT_EXIT(
        {
            FileResult<PendingFile> file = PendingFile::create(
                dir.path(finalName), [&suffix] { return suffix; }, PendingStore::Hidden);
            if (file && file->write(kRiff, sizeof kRiff))
                ::raise(SIGKILL);
            std::_Exit(1);
        },
        testing::KilledBySignal(SIGKILL), "");
}

// Every name has the shape of a hidden file some save or tool leaves; only
// Sonavik's own stale ones go.
TEST(PendingFileSweepTest, RemovesOnlyTheFilesKilledSavesOfThisUserLeftThatNoProcessHolds)
{
    using test::HeldLock;
    TempDir dir;
    TempDir elsewhere;
    // Tries the mark on a throwaway file first: without extended attributes no file could be
    // recognised as stale, and the cases below would mean nothing.
    if (::setxattr(dir.write("probe", "").c_str(), kMark, "1", 1, 0) != 0)
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    ::unlink(dir.path("probe").c_str());
    leaveKilledSave(dir, "00001.wav", "Killed");
    // Lies outside the swept folder and carries the mark itself, so a sweep that followed the
    // symlink would find a marked file at the other end.
    const std::string target = elsewhere.write("marked.wav", "elsewhere");
    ::setxattr(target.c_str(), kMark, "1", 1, 0);
    // Folder and Fifo are created without the mark, and Symlink leads to the marked file above.
    enum class State { Plain, Marked, Symlink, Folder, Fifo, OthersMarked };
    const struct {
        const char* name;
        State state;
        HeldLock lock;
        // Whether the name must be gone after the sweep. Among these cases that takes the Sonavik
        // prefix, a .wav name, the mark and no lock, all at once.
        bool removed;
    } cases[] = {
        {".sonavik-00002.wav.Marked", State::Marked, HeldLock::None, true},
        {".sonavik-00003.wav.Flockd", State::Marked, HeldLock::FlockExclusive, false},
        {".sonavik-00004.wav.Shared", State::Marked, HeldLock::FlockShared, false},
        {".sonavik-00005.wav.PosixW", State::Marked, HeldLock::PosixWrite, false},
        {".sonavik-00006.wav.PosixR", State::Marked, HeldLock::PosixRead, false},
        {".sonavik-00007.wav.OfdWri", State::Marked, HeldLock::OpenFileWrite, false},
        {".sonavik-00008.wav.OfdRea", State::Marked, HeldLock::OpenFileRead, false},
        {".sonavik-00009.wav.NoMark", State::Plain, HeldLock::None, false},
        {".sonavik-00010.wav.Others", State::OthersMarked, HeldLock::None, false},
        {".sonavik-00011.wav.Symlnk", State::Symlink, HeldLock::None, false},
        {".sonavik-00012.wav.Folder", State::Folder, HeldLock::None, false},
        {".sonavik-00013.wav.Fifo12", State::Fifo, HeldLock::None, false},
        {".sonavik-notes.txt.abcdef", State::Marked, HeldLock::None, false},
        {".00001.wav.Ab12Cd", State::Plain, HeldLock::None, false},
        {".00002.wav.Ab12Cd", State::Marked, HeldLock::None, false},
        {".00003.wav.Lk34Ef", State::Plain, HeldLock::PosixWrite, false},
        {".00007.wav.Rs56Gh", State::Plain, HeldLock::None, false},
        {"00001.wav", State::Marked, HeldLock::None, false},
    };
    // Keeps the holders alive to the end of the test, so their locks are in place while the sweep
    // runs.
    std::vector<std::unique_ptr<test::LockHolder>> holders;
    for (const auto& c : cases) {
        const std::string path = dir.path(c.name);
        if (c.state == State::Symlink)
            std::filesystem::create_symlink(target, path);
        else if (c.state == State::Folder)
            std::filesystem::create_directory(path);
        else if (c.state == State::Fifo)
            ::mkfifo(path.c_str(), 0600);
        else
            dir.write(c.name, "bytes");
        if (c.state == State::Marked || c.state == State::OthersMarked)
            ::setxattr(path.c_str(), kMark, "1", 1, 0);
        if (c.state == State::OthersMarked && (::geteuid() != 0 || ::chown(path.c_str(), 4242, 4242) != 0))
            continue;
        // The .00007 file gets a holder although it takes no lock, since the last check expects
        // its content to have grown from "bytes" to "bytesmore".
        if (c.lock != HeldLock::None || std::string(c.name).starts_with(".00007")) {
            holders.push_back(std::make_unique<test::LockHolder>(path, c.lock));
            ASSERT_TRUE(holders.back()->holds()) << c.name;
        }
    }
    // Makes sure the killed save really left its file, so that its absence afterwards can be put
    // down to the sweep.
    ASSERT_TRUE(namesIn(dir.path("")).contains(".sonavik-00001.wav.Killed"));
    sweepStalePendingFiles(dir.path(""), isVoiceName);
    EXPECT_FALSE(namesIn(dir.path("")).contains(".sonavik-00001.wav.Killed"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // symlink_status looks at the entry itself and not at what it points to, so the symlink
        // case tests whether the link is still there.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(dir.path(c.name))), !c.removed);
    }
    EXPECT_EQ(readWholeFile(target), "elsewhere");
    EXPECT_EQ(readWholeFile(dir.path(".00007.wav.Rs56Gh")), "bytesmore") << "the copy in progress goes on";
}

// A pending file carries the mark until it has its final name, and the saved file does not.
TEST_P(PendingStoreTest, MarksThePendingFileUntilItHasTheFinalName)
{
    FileResult<PendingFile> file = create(dir.path("00001.wav"));
    ASSERT_TRUE(file);
    // An unnamed file has no path through which to look up the mark, so only the Hidden store is
    // checked before the commit.
    if (!unnamed() && !hasMark(file->path()))
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    ASSERT_TRUE(file->commit());
    EXPECT_FALSE(hasMark(dir.path("00001.wav")));
}

// The hidden file removed by another program is not a missing folder.
TEST(PendingFileCommitTest, AFailedRenameSaysWhatWentMissing)
{
    TempDir dir;
    const std::string finalPath = dir.path("voices/00001.wav");
    const struct {
        const char* name;
        PendingStore store;
        bool folderGoes;
        FileErrorKind kind;
    } cases[] = {
        {"HiddenFileRemoved", PendingStore::Hidden, false, FileErrorKind::Removed},
        {"FolderRemoved", PendingStore::Hidden, true, FileErrorKind::FolderMissing},
        {"UnnamedFileFolderRemoved", PendingStore::UnnamedWherePossible, true, FileErrorKind::FolderMissing},
    };
    // A rename fails with ENOENT both when its source is gone and when the target folder is. The
    // first two cases differ only in that, and commit has to tell them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directory(dir.path("voices"));
        FileResult<PendingFile> file = PendingFile::create(finalPath, randomNameSuffix, c.store);
        ASSERT_TRUE(file);
        // Has to come before the rmdir below, which only removes an empty folder. An unnamed file
        // has an empty path and leaves no entry to unlink.
        if (!file->path().empty())
            ::unlink(file->path().c_str());
        if (c.folderGoes) {
            ASSERT_EQ(::rmdir(dir.path("voices").c_str()), 0);
        }
        const FileResult<void> committed = file->commit();
        ASSERT_FALSE(committed);
        EXPECT_EQ(committed.error().kind(), c.kind) << committed.error().describe();
        EXPECT_EQ(committed.error().path(), finalPath);
        // Clears what is left of the folder, so that the next case starts from a new one.
        std::filesystem::remove_all(dir.path("voices"));
    }
}

// Each save sweeps the folder first, as a save does, while the others write
// and commit the same names: no sweep may take another's file on its way.
// The check at create does not cover a file that turned read-only while the
// new one was written: an older file chmod-ed, or one created meanwhile.
TEST_P(PendingStoreTest, CommitRefusesAFileMadeReadOnlyAfterCreate)
{
    // In the first round the older file exists at create and turns read-only later; in the second
    // the name is still free at create.
    for (const bool olderAtCreate : {true, false}) {
        SCOPED_TRACE(olderAtCreate ? "older file made read-only" : "name created read-only");
        const std::string finalPath = dir.path("00001.wav");
        if (olderAtCreate)
            dir.write("00001.wav", "older");
        {
            FileResult<PendingFile> file = create(finalPath);
            ASSERT_TRUE(file) << file.error().describe();
            if (!olderAtCreate)
                dir.write("00001.wav", "older");
            ASSERT_EQ(::chmod(finalPath.c_str(), 0444), 0);
            // Succeeds despite the 0444 mode, because the bytes go to the pending file and not to
            // the final one.
            ASSERT_TRUE(file->write(kRiff, sizeof kRiff));
            // A rename asks for write permission on the folder, not on the file it replaces, so
            // the system alone would let the read-only file be overwritten. The refusal has to
            // come from commit itself.
            const FileResult<void> committed = file->commit();
            ASSERT_FALSE(committed);
            EXPECT_EQ(committed.error().kind(), FileErrorKind::ReadOnly);
            EXPECT_EQ(committed.error().path(), finalPath);
        }
        EXPECT_EQ(readWholeFile(finalPath), "older");
        struct stat status {};
        ASSERT_EQ(::stat(finalPath.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0444u);
        // Checked after the inner block has ended, since a pending file whose commit was refused
        // is removed only when it is dropped.
        EXPECT_EQ(namesIn(dir.path("")), std::set<std::string>{"00001.wav"}) << "no hidden file is left";
        // Frees the name again, because the second round depends on create finding no older file.
        std::filesystem::remove(finalPath);
    }
}

TEST_P(PendingStoreTest, SavesIntoOneFolderAtOnceAllSucceed)
{
    // The folder is not emptied between the rounds, so the 20 saves start with the files the 2
    // saves left and have something to replace from the beginning.
    for (const int saves : {2, 20}) {
        SCOPED_TRACE(saves);
        // One slot per thread, sized before any thread starts. Each thread writes only its own
        // element and the slots are read after the joins, so no lock is needed.
        std::vector<std::string> failures(static_cast<std::size_t>(saves));
        std::vector<std::thread> threads;
        for (int i = 0; i < saves; ++i)
            threads.emplace_back([&, i] {
                for (int n = 1; n <= 20 && failures[static_cast<std::size_t>(i)].empty(); ++n) {
                    // The 20 turns share ten names: n = 1 and n = 11 both give 00001.wav, n = 10
                    // and n = 20 both give 00000.wav. Each thread therefore also replaces files it
                    // saved itself.
                    const std::string name = "0000" + std::to_string(n % 10) + ".wav";
                    const std::string bytes = name + " of save " + std::to_string(i);
                    sweepStalePendingFiles(dir.path(""), isVoiceName);
                    FileResult<PendingFile> file = create(dir.path(name));
                    // A failed create is turned into a failed write result, so one variable
                    // carries the error of whichever step went wrong and commit is skipped after
                    // it.
                    FileResult<void> done = file
                        ? file->write(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size())
                        : FileResult<void>(file.error());
                    if (done)
                        done = file->commit();
                    if (!done)
                        failures[static_cast<std::size_t>(i)] = done.error().describe();
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        // Checked here and not in the threads, so that each failed save is reported with the error
        // text of its first failure.
        for (const std::string& failure : failures)
            EXPECT_EQ(failure, "");
        for (const std::string& name : namesIn(dir.path(""))) {
            EXPECT_FALSE(name.starts_with(".")) << name;
            // Which save wins a name is left open. The content has to begin with the file's own
            // name, so bytes that ended up under another name are noticed.
            EXPECT_TRUE(readWholeFile(dir.path(name)).starts_with(name + " of save ")) << name;
        }
    }
}

// The last argument turns the parameter into the end of the test name, giving names that end in
// /Hidden or /Unnamed instead of a number.
INSTANTIATE_TEST_SUITE_P(Stores, PendingStoreTest,
                         testing::Values(PendingStore::UnnamedWherePossible, PendingStore::Hidden),
                         [](const auto& info) { return info.param == PendingStore::Hidden ? "Hidden" : "Unnamed"; });

} // namespace
} // namespace sonavik
