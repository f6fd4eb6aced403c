// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/TempVoiceFile.h"

#include "platform/file/FileHandle.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "voiceset/RangeCopy.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;
using sonavik::chooseTempVoicePlace;
using sonavik::FileErrorKind;
using sonavik::TempVoiceFile;
using sonavik::TempVoicePlace;
using sonavik::TempVoicePlaces;
using sonavik::test::readWholeFile;

// Another user, for the files an attacker would own.
constexpr uid_t kOtherUser = 4242;

// Giving a file to another user or becoming one takes root, so the cases that need it are left out
// for anyone else.
bool isRoot()
{
    return ::geteuid() == 0;
}

void makeFolder(const std::string& path, mode_t mode)
{
    // The mode is set by the chmod that follows, because a folder is created with the umask's bits
    // taken away.
    fs::create_directories(path);
    ::chmod(path.c_str(), mode);
}

void giveAway(const std::string& path)
{
    // lchown changes a link itself and not what it points at, which the case of a link owned by
    // another user needs.
    ASSERT_EQ(::lchown(path.c_str(), kOtherUser, kOtherUser), 0);
}

// The set's bytes, to copy from.
sonavik::FileHandle setOf(const std::string& bytes)
{
    return sonavik::FileHandle(std::make_unique<sonavik::test::SplitTransferFile>(bytes));
}

// The set consists of the voice alone, so its whole size is the length to copy.
bool rewrite(TempVoiceFile& file, const std::string& voice)
{
    sonavik::FileHandle set = setOf(voice);
    return file.rewrite(set, static_cast<std::uint32_t>(voice.size())).ok();
}

// A program folder, a runtime folder and a system temporary folder, each a
// real folder of this user's own with mode 0700 until a case spoils one.
class TempVoicePlaceTest : public ::testing::Test {
protected:
    TempVoicePlaceTest() { reset(); }

    void reset() const
    {
        // Left behind by the case that turns the runtime folder into a link.
        fs::remove_all(path("real-runtime"));
        for (const char* name : {"program", "runtime", "tmp"}) {
            // remove_all does not follow a link: if runtime is one, the link goes and its target
            // stays, which is why real-runtime is removed by name above.
            fs::remove_all(path(name));
            makeFolder(path(name), 0700);
        }
    }

    TempVoicePlaces places(bool installed = false, bool runtimeSet = true) const
    {
        // The order is program folder, installed, runtime folder, system temporary folder. An
        // empty runtime folder stands for one that is not set.
        return {path("program"), installed, runtimeSet ? path("runtime") : std::string(), path("tmp")};
    }

    std::string path(const std::string& name) const { return m_root.path(name); }
    // Carries the effective user id, so user 1000 gets tmp/sonavik-1000 and two users never want
    // the same name.
    std::string privateFolder() const { return path("tmp/sonavik-" + std::to_string(::geteuid())); }

private:
    sonavik::test::TempDir m_root;
};

// The choice goes from the program folder, if not installed, to the runtime folder and then to the
// private folder under tmp. Each case spoils one place and expects the next one.
TEST_F(TempVoicePlaceTest, TakesTheFirstFolderNoOtherUserCanWriteInto)
{
    const struct {
        const char* name;
        bool installed;
        bool runtimeSet;
        // Mode 0750 lets the group read but not write, and the runtime folder is refused all the
        // same; a link is refused although it leads to a folder that would do.
        std::function<void()> spoil;
        std::string expected;
        // A note is expected just where a runtime folder was given and passed over. A spoilt
        // program folder or an unset runtime folder is passed over without one.
        bool noted;
        bool needsRoot;
    } cases[] = {
        {"BuildOrUnpackedFolder", false, true, [] {}, path("program"), false, false},
        {"InstalledProgram", true, true, [] {}, path("runtime"), false, false},
        {"InstalledWithoutRuntimeFolder", true, false, [] {}, privateFolder(), false, false},
        {"ProgramFolderOthersMayWrite", false, true, [this] { ::chmod(path("program").c_str(), 0777); },
         path("runtime"), false, false},
        {"ProgramFolderOfAnotherUser", false, true, [this] { giveAway(path("program")); }, path("runtime"), false,
         true},
        {"RuntimeFolderOfMode0777", true, true, [this] { ::chmod(path("runtime").c_str(), 0777); }, privateFolder(),
         true, false},
        {"RuntimeFolderOfMode0750", true, true, [this] { ::chmod(path("runtime").c_str(), 0750); }, privateFolder(),
         true, false},
        {"RuntimeFolderIsALink", true, true,
         [this] {
             fs::rename(path("runtime"), path("real-runtime"));
             fs::create_directory_symlink(path("real-runtime"), path("runtime"));
         },
         privateFolder(), true, false},
        {"RuntimeFolderOfAnotherUser", true, true, [this] { giveAway(path("runtime")); }, privateFolder(), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !isRoot())
            continue;
        // Before the spoiling, so no case inherits a changed mode, owner or link from the one
        // before.
        reset();
        c.spoil();
        const TempVoicePlace place = chooseTempVoicePlace(places(c.installed, c.runtimeSet));
        EXPECT_EQ(place.folder, c.expected);
        EXPECT_EQ(place.note.empty(), !c.noted) << place.note;
        // These folders outlast the process, unlike the fresh one made when the private folder's
        // name is taken.
        EXPECT_FALSE(place.madeForThisProcess);
    }
}

TEST_F(TempVoicePlaceTest, MakesThePrivateFolderForThisUserOnly)
{
    // Whatever the umask lets through, the folder is the user's alone.
    const mode_t umask = ::umask(0);
    // Installed and without a runtime folder, so the private folder is the one place left.
    const TempVoicePlace place = chooseTempVoicePlace(places(true, false));
    ::umask(umask);
    // The umask is put back before the first check, so a failed assertion that returns here does
    // not leave it at 0 for the tests that follow.
    ASSERT_EQ(place.folder, privateFolder());
    struct stat status {};
    // lstat, so that a link at the name would be seen as a link and not as the folder behind it.
    ASSERT_EQ(::lstat(privateFolder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(chooseTempVoicePlace(places(true, false)).folder, place.folder) << "and takes it again next time";
}

TEST_F(TempVoicePlaceTest, APrivateFolderTakenByAnyoneElseGivesWayToAFreshOne)
{
    // In LinkToAFolder the target is this user's own folder of mode 0700, so the link alone is the
    // reason to refuse it.
    const struct {
        const char* name;
        std::function<void(const std::string&)> take;
        bool needsRoot;
    } cases[] = {
        {"OpenToOthers", [](const std::string& f) { makeFolder(f, 0777); }, false},
        {"LinkToAFolder", [this](const std::string& f) { fs::create_directory_symlink(path("runtime"), f); }, false},
        {"AFile", [](const std::string& f) { std::ofstream(f) << "x"; }, false},
        {"AFolderOfAnotherUser", [](const std::string& f) { makeFolder(f, 0700), giveAway(f); }, true},
        {"ALinkOfAnotherUser",
         [this](const std::string& f) { fs::create_directory_symlink(path("runtime"), f), giveAway(f); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !isRoot())
            continue;
        // Frees the name for the next case; what the last one put there would make the creation of
        // a link fail.
        fs::remove_all(privateFolder());
        c.take(privateFolder());
        // Declared outside the block, as it is needed once the TempVoiceFile is gone.
        std::string fresh;
        {
            TempVoiceFile file(places(true, false));
            fresh = fs::path(file.path()).parent_path().string();
            // The fresh folder keeps the private name as its start and adds a dash and more, so it
            // stands beside the entry that took the name.
            EXPECT_TRUE(fresh.starts_with(privateFolder() + "-")) << fresh;
            // The note names the folder that could not be used, not the one taken instead.
            EXPECT_NE(file.placeNote().find(privateFolder()), std::string::npos) << file.placeNote();
            EXPECT_TRUE(sonavik::isOwnFolder(fresh, 0700));
            EXPECT_TRUE(rewrite(file, "voice")) << "plays go on";
            EXPECT_EQ(readWholeFile(file.path()), "voice");
        }
        EXPECT_FALSE(fs::exists(fresh)) << "the fresh folder goes with its file";
    }
}

TEST_F(TempVoicePlaceTest, AnInstalledProgramRunByAnotherUserGetsThatUsersOwnFolder)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root to act as another user";
    ::chmod(fs::path(path("tmp")).parent_path().c_str(), 0755);
    ::chmod(path("tmp").c_str(), 01777);
    // The two chmod calls above let the other user reach tmp and create entries in it, as in a
    // system temporary folder. The name expected has that user's id, 4242.
    const std::string expected = path("tmp/sonavik-" + std::to_string(kOtherUser));
    // A child takes on the other user, so the test process stays root. It answers by exit code,
    // and _exit skips the destructors that would remove the parent's test folder.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group ids go first, because a process that has given up root may no longer change
        // them.
        if (::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 || ::setresuid(kOtherUser, kOtherUser, kOtherUser))
            ::_exit(2);
        // The runtime folder given here belongs to root, so the child must pass over it and make
        // its own folder under tmp.
        const TempVoicePlace place = chooseTempVoicePlace(places(true));
        ::_exit(place.folder == expected && sonavik::isOwnFolder(expected, 0700) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 1 means a wrong folder and 2 that the user could not be changed; a child ended by
    // a signal fails here as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(TempVoicePlaceTest, AnInstalledProgramIsKnownByItsDesktopEntry)
{
    fs::create_directories(path("usr/bin"));
    fs::create_directories(path("usr/share/applications"));
    // The entry is looked for relative to the program's folder: from usr/bin it is
    // ../share/applications.
    std::ofstream(path("usr/share/applications/sonavik.desktop")) << "[Desktop Entry]\n";
    fs::create_directories(path("unpacked"));
    EXPECT_TRUE(sonavik::isInstalledProgramFolder(path("usr/bin")));
    // With a slash at the end, the parent of the path is usr/bin itself and not usr, so the slash
    // needs care when the neighbouring folder is worked out.
    EXPECT_TRUE(sonavik::isInstalledProgramFolder(path("usr/bin/")));
    EXPECT_FALSE(sonavik::isInstalledProgramFolder(path("unpacked")));
    const TempVoicePlaces current = sonavik::currentTempVoicePlaces();
    EXPECT_FALSE(current.installed) << "this test runs from its build folder";
    // The folder comes from the running program's own path, so the directory the test is started
    // from makes no difference.
    EXPECT_EQ(current.programFolder, fs::read_symlink("/proc/self/exe").parent_path().string());
}

// A folder of this user's own holding the voice file, and a victim's file elsewhere.
class TempVoiceFileTest : public ::testing::Test {
protected:
    TempVoiceFileTest() { makeFolder(m_root.path("folder"), 0700); }

    std::string folder() const { return m_root.path("folder"); }
    std::string inFolder(const std::string& name) const { return folder() + "/" + name; }
    // Writes the file anew at each call and then returns its path, so call it before planting and
    // not to ask for the path later.
    std::string victim() const { return m_root.write("victim.txt", "the victim's own words"); }

private:
    sonavik::test::TempDir m_root;
};

// The name is free between two writes of one holder. Whatever takes it in that gap must be neither
// followed, written into nor mistaken for the holder's own file.
TEST_F(TempVoiceFileTest, WritesThroughNothingPlantedAtItsNameAfterTheStart)
{
    const struct {
        const char* name;
        // The first argument is the voice file's name, the second the file that must stay as it
        // is.
        std::function<void(const std::string& at, const std::string& target)> plant;
    } cases[] = {
        {"SymbolicLink", [](const std::string& at, const std::string& t) { fs::create_symlink(t, at); }},
        {"DanglingLink", [](const std::string& at, const std::string& t) { fs::create_symlink(t + ".new", at); }},
        {"HardLink", [](const std::string& at, const std::string& t) { fs::create_hard_link(t, at); }},
        {"AFile", [](const std::string& at, const std::string&) { std::ofstream(at) << "planted"; }},
        {"AFifo", [](const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = victim();
        ::chmod(target.c_str(), 0600);
        TempVoiceFile file(folder(), "svk_tmp.wav");
        ASSERT_TRUE(rewrite(file, "first voice"));
        // Gives up the name while the holder lives on, so the entry can be planted there.
        file.remove();
        c.plant(inFolder("svk_tmp.wav"), target);
        // Opening a planted FIFO for writing could wait without end for a reader, so this call
        // returning at all is part of the test.
        ASSERT_TRUE(rewrite(file, "second voice"));
        EXPECT_EQ(readWholeFile(target), "the victim's own words");
        // The dangling link points here; creating a file through it would make this one appear.
        EXPECT_FALSE(fs::exists(target + ".new"));
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        // The mode was set to 0600 above, so a chmod that went through a link would show too.
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        // Looks at the name file.path() gives now. One regular file with a single link cannot be
        // the planted link, the FIFO or the hard link to the target.
        ASSERT_EQ(::lstat(file.path().c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode) && status.st_nlink == 1);
        EXPECT_EQ(readWholeFile(file.path()), "second voice");
        file.remove();
        // Removes what may still be at the planted name; fs::remove does not mind if nothing is
        // there.
        fs::remove(inFolder("svk_tmp.wav"));
    }
}

// Read back through the folder held, so only what took the name inside it
// could stand in for the file written; that is never read.
TEST_F(TempVoiceFileTest, ReadsBackOnlyTheFileItWrote)
{
    const struct {
        const char* name;
        std::function<void(const std::string& at, const std::string& written)> plant;
        // Another file at the name is Changed. A link there is NotARegularFile even though it
        // leads to the very bytes written.
        FileErrorKind refusal;
    } cases[] = {
        {"AnotherFile",
         [this](const std::string& at, const std::string&) {
             std::ofstream(inFolder("other.wav")) << "another voice";
             fs::rename(inFolder("other.wav"), at);
         },
         FileErrorKind::Changed},
        {"ALinkToTheFileWritten",
         [](const std::string& at, const std::string& written) {
             fs::rename(at, written);
             fs::create_symlink(written, at);
         },
         FileErrorKind::NotARegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempVoiceFile file(folder(), "svk_tmp.wav");
        EXPECT_FALSE(file.openWritten()) << "nothing written yet";
        ASSERT_TRUE(rewrite(file, "the voice written"));
        sonavik::FileResult<sonavik::FileHandle> written = file.openWritten();
        ASSERT_TRUE(written) << written.error().describe();
        // Longer than the 17 bytes written, so extra bytes in the file would show in the count.
        std::string bytes(64, '\0');
        const sonavik::FileResult<std::size_t> count = written->read(bytes.data(), bytes.size());
        ASSERT_TRUE(count);
        EXPECT_EQ(bytes.substr(0, *count), "the voice written");
        EXPECT_TRUE(written->close());

        // Planted after a successful read back, so the refusal below comes from the swap and not
        // from the write.
        c.plant(file.path(), inFolder("moved.wav"));
        const sonavik::FileResult<sonavik::FileHandle> replaced = file.openWritten();
        ASSERT_FALSE(replaced);
        EXPECT_EQ(replaced.error().kind(), c.refusal);
        // Exists after the link case alone; the other case leaves nothing to remove here.
        fs::remove(inFolder("moved.wav"));
    }
}

TEST_F(TempVoiceFileTest, TwoHoldersAtOnceNeverShareAFile)
{
    TempVoiceFile first(folder(), "svk_tmp.wav");
    // Both holders live in one process, so the claim on a name must hold between two objects and
    // not just between processes.
    TempVoiceFile second(folder(), "svk_tmp.wav");
    ASSERT_TRUE(rewrite(first, "first's voice"));
    ASSERT_TRUE(rewrite(second, "second's voice"));
    EXPECT_EQ(first.path(), inFolder("svk_tmp.wav"));
    EXPECT_EQ(second.path(), inFolder("svk_tmp-2.wav"));
    TempVoiceFile third(folder(), "svk_tmp.wav");
    // Must pass over both files, since their holders are alive.
    third.removeLeftovers();
    ASSERT_TRUE(rewrite(first, "first's next voice"));
    EXPECT_EQ(readWholeFile(first.path()), "first's next voice");
    EXPECT_EQ(readWholeFile(second.path()), "second's voice");
    first.remove();
    EXPECT_TRUE(fs::exists(second.path())) << "each removes its own file only";
}

TEST_F(TempVoiceFileTest, StartUpRemovesOnlyFilesNoLiveHolderLocks)
{
    TempVoiceFile live(folder(), "svk_tmp.wav");
    ASSERT_TRUE(rewrite(live, "live voice"));
    // No object holds this one, so it counts as a leftover although its name has the form a second
    // holder's file gets.
    std::ofstream(inFolder("svk_tmp-2.wav")) << "left by a window that was killed";
    // A link under such a name goes too, as a link.
    fs::create_symlink(victim(), inFolder("svk_tmp-3.wav"));
    std::ofstream(inFolder("other.wav")) << "not ours";
    // Has written nothing itself; the live file under its own first name is not for it to remove.
    TempVoiceFile starting(folder(), "svk_tmp.wav");
    starting.removeLeftovers();
    EXPECT_EQ(readWholeFile(live.path()), "live voice");
    EXPECT_FALSE(fs::exists(inFolder("svk_tmp-2.wav")));
    // Asks about the link itself, because fs::exists would follow it and answer for the target.
    EXPECT_FALSE(fs::is_symlink(inFolder("svk_tmp-3.wav")));
    EXPECT_TRUE(fs::exists(inFolder("other.wav")));
}

TEST_F(TempVoiceFileTest, AHolderInAnotherProcessCountsAsLive)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        TempVoiceFile file(folder(), "svk_tmp.wav");
        const bool written = rewrite(file, "the child's voice");
        // Told after the write, so the parent does not look before the file is there. The child
        // then waits with the file still held.
        [[maybe_unused]] const ssize_t told = ::write(ready[1], written ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    // Blocks until the child has answered.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    TempVoiceFile mine(folder(), "svk_tmp.wav");
    mine.removeLeftovers();
    EXPECT_EQ(readWholeFile(inFolder("svk_tmp.wav")), "the child's voice");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL runs no destructor, so the file is still there, and waitpid has made sure that its
    // holder is gone.
    mine.removeLeftovers();
    EXPECT_FALSE(fs::exists(inFolder("svk_tmp.wav"))) << "once its holder is gone, it is a leftover";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(TempVoiceFileTest, ReadErrorDuringTheCopyLeavesNoFile)
{
    TempVoiceFile file(folder(), "svk_tmp.wav");
    // An earlier voice is in place first, so the check at the end covers both the old file and the
    // half-written one.
    ASSERT_TRUE(rewrite(file, "the voice loaded before"));
    const std::string voice = sonavik::test::pcmWave(static_cast<std::uint32_t>(sonavik::kCopyChunk));
    // The voice is 44 bytes longer than two chunks. The first chunk is read whole and the failure
    // comes in the second, when part of the copy is already done.
    const auto failAt = static_cast<std::int64_t>(sonavik::kCopyChunk + 1);
    sonavik::FileHandle set(
        std::make_unique<sonavik::test::SplitTransferFile>(voice, std::vector<std::size_t>{}, failAt));
    EXPECT_FALSE(file.rewrite(set, static_cast<std::uint32_t>(voice.size())));
    EXPECT_FALSE(fs::exists(inFolder("svk_tmp.wav")));
}

TEST_F(TempVoiceFileTest, NoOtherUserCanPlantAnythingInItsFolder)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root to act as another user";
    // No voice is written, so the link's failure is due to the folder and not to a voice file that
    // already has the name.
    TempVoiceFile file(folder(), "svk_tmp.wav");
    const std::string target = victim();
    const pid_t child = ::fork();
    if (child == 0) {
        // Code 2 marks a child that could not change its user, so that this is not taken for a
        // link refused.
        if (::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 || ::setresuid(kOtherUser, kOtherUser, kOtherUser))
            ::_exit(2);
        ::_exit(::symlink(target.c_str(), (folder() + "/svk_tmp.wav").c_str()) == 0 ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user planted a link";
}

} // namespace
