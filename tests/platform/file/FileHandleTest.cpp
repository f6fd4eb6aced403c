// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/FileHandle.h"
#include "tests/support/LockHolder.h"
#include "tests/support/SetPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavik {
namespace {

using test::readWholeFile;
using test::TempDir;

// Exercises FileHandle, deleteFile and executablePath on real files, mostly in a temporary folder
// made for each test. Operations hand back a FileResult, read with `*` for the value or `error()`
// for the reason. The sharing tests need no second process, because locks of separate opens
// conflict even within one. Handles that are not kept in a variable close at the end of their
// statement, and several checks rely on that to release the file for the next one.
TEST(FileHandleTest, FailuresCarryTheSystemsReasonAndThePath)
{
    TempDir dir;
    const std::string missing = dir.path("missing");
    const std::string file = dir.write("file", "x");
    const struct {
        const char* name;
        // The calls run in row order while the table is built, and the loop only reads their
        // results. None of them may create `missing`, since later rows and the delete at the end
        // need it absent.
        FileResult<FileHandle> opened;
        std::string described;
    } cases[] = {
        {"OpenMissing", FileHandle::openExistingForReading(missing),
         missing + ": the file or its folder does not exist"},
        {"CreateInMissingFolder", FileHandle::createAlwaysForReadWrite(missing + "/a.wav"),
         missing + "/a.wav: the folder does not exist"},
        {"CreateNewInMissingFolder", FileHandle::createNew(missing + "/a.wav"),
         missing + "/a.wav: the folder does not exist"},
        {"CreateNewOverAFile", FileHandle::createNew(file), file + ": file exists"},
        {"CreateUnderAFile", FileHandle::createNew(file + "/a.wav"),
         file + "/a.wav: a part of the path is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.opened);
        EXPECT_EQ(c.opened.error().describe(), c.described);
    }
    // Opening and deleting can lack the file or its folder, while creating can lack only the
    // folder, so the same system error is worded differently above.
    EXPECT_EQ(deleteFile(missing).error().describe(), missing + ": the file or its folder does not exist");
}

class OpenSetPathTest : public ::testing::TestWithParam<test::SetKind> {};

TEST_P(OpenSetPathTest, OpensOnlyWhatHasAnEndAndNeverBlocks)
{
    const test::SetPath set(GetParam());
    // An empty path means that this kind cannot be set up here, so the test is skipped and not
    // failed.
    if (set.path().empty())
        GTEST_SKIP() << "this machine gives no " << test::setKindName(GetParam()) << " to read";
    FileResult<FileHandle> file = FileHandle::openExistingForReading(set.path());
    // Each kind states whether it should open; a refusal must also carry the expected kind of
    // error and the path as it was given.
    ASSERT_EQ(file.ok(), set.opens());
    if (!set.opens()) {
        EXPECT_EQ(file.error().kind(), set.expectedError());
        EXPECT_EQ(file.error().path(), set.path());
        return;
    }
    EXPECT_EQ(*file->size(), static_cast<std::int64_t>(test::setPathContent().size()));
    std::string bytes(8, '\0');
    EXPECT_EQ(*file->read(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(bytes, test::setPathContent().substr(0, 8));
}

INSTANTIATE_TEST_SUITE_P(SetKinds, OpenSetPathTest, ::testing::ValuesIn(test::kSetKinds),
                         [](const auto& info) { return test::setKindName(info.param); });

// True only for a refusal because of sharing, so an open that fails for another reason does not
// pass as a lock. The error is read only once the open is known to have failed.
bool inUse(const FileResult<FileHandle>& opened)
{
    return !opened && opened.error().kind() == FileErrorKind::InUse;
}

TEST(FileHandleTest, ReadersShareTheFileAndAWriterSharesItWithNoOne)
{
    TempDir dir;
    const std::string path = dir.write("set.arc", "voice bytes");
    {
        // The handle is moved out of the temporary result, so the lock lives on in `reader` until
        // the block ends.
        FileHandle reader = std::move(*FileHandle::openExistingForReading(path));
        ASSERT_TRUE(reader.isOpen());
        EXPECT_TRUE(FileHandle::openExistingForReading(path)) << "a second reader";
        EXPECT_TRUE(inUse(FileHandle::createAlwaysForReadWrite(path)));
        // Creating must gain the lock before it empties the file; emptying as part of the open
        // would lose the content even when the call is then refused.
        EXPECT_EQ(readWholeFile(path), "voice bytes") << "a read file must not be emptied";
    }
    {
        FileHandle writer = std::move(*FileHandle::createAlwaysForReadWrite(dir.path("out.wav")));
        ASSERT_TRUE(writer.isOpen());
        EXPECT_TRUE(inUse(FileHandle::openExistingForReading(dir.path("out.wav"))));
        EXPECT_TRUE(inUse(FileHandle::createAlwaysForReadWrite(dir.path("out.wav"))));

        // The lock moves with the handle; the moved-from one closes nothing.
        FileHandle taker = std::move(writer);
        EXPECT_FALSE(writer.isOpen());
        // Closing a moved-from handle succeeds and does nothing, and the refusal below shows that
        // `taker` still holds the lock.
        EXPECT_TRUE(writer.close());
        EXPECT_TRUE(inUse(FileHandle::openExistingForReading(dir.path("out.wav"))));
    }
    EXPECT_TRUE(FileHandle::createAlwaysForReadWrite(path)) << "the destructor releases the file";

    FileHandle closed = std::move(*FileHandle::createAlwaysForReadWrite(path));
    EXPECT_TRUE(closed.close());
    EXPECT_TRUE(FileHandle::openExistingForReading(path)) << "close releases the file";
}

// Programs that lock with fcntl or lockf instead of flock count the same.
TEST(FileHandleTest, AReaderIsKeptOutByAnotherProgramsWriteLockOfEitherKind)
{
    using test::HeldLock;
    TempDir dir;
    const std::string path = dir.write("set.arc", "voice bytes");
    const struct {
        const char* name;
        HeldLock lock;
        bool keepsReadersOut;
    } cases[] = {
        {"Flock", HeldLock::FlockExclusive, true},
        {"PosixWriteLock", HeldLock::PosixWrite, true},
        {"OpenFileWriteLock", HeldLock::OpenFileWrite, true},
        {"SharedFlock", HeldLock::FlockShared, false},
        {"PosixReadLock", HeldLock::PosixRead, false},
        {"OpenFileReadLock", HeldLock::OpenFileRead, false},
        {"NoLock", HeldLock::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::LockHolder holder(path, c.lock);
        ASSERT_TRUE(holder.holds());
        const FileResult<FileHandle> reader = FileHandle::openExistingForReading(path);
        EXPECT_EQ(inUse(reader), c.keepsReadersOut);
        EXPECT_EQ(reader.ok(), !c.keepsReadersOut);
    }
}

TEST(FileHandleTest, WhileAReaderHoldsTheFileAWriteLockOfEitherKindIsRefused)
{
    TempDir dir;
    const std::string path = dir.write("set.arc", "voice bytes");
    const FileResult<FileHandle> reader = FileHandle::openExistingForReading(path);
    ASSERT_TRUE(reader);
    for (const int command : {F_SETLK, F_OFD_SETLK}) {
        SCOPED_TRACE(command);
        const int writer = ::open(path.c_str(), O_RDWR);
        struct flock part {};
        part.l_type = F_WRLCK;
        part.l_whence = SEEK_SET;
        part.l_start = 2;
        part.l_len = 3;
        EXPECT_NE(::fcntl(writer, command, &part), 0);
        EXPECT_TRUE(errno == EAGAIN || errno == EACCES) << errno;
        ::close(writer);
    }
}

TEST(FileHandleTest, CreateAlwaysEmptiesTheFileAndAppliesTheUmask)
{
    TempDir dir;
    const std::string path = dir.write("out.wav", "an older, longer content");
    // The mask belongs to the whole process, so it is kept here and put back right after each
    // create.
    const mode_t oldMask = ::umask(027);
    FileResult<FileHandle> file = FileHandle::createAlwaysForReadWrite(path);
    ::umask(oldMask);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file->size(), 0);
    EXPECT_TRUE(file->write("RIFF", 4));
    // Reading and writing share one position, which stands at 4 after the write; without going
    // back the read would find nothing.
    EXPECT_EQ(*file->seek(0, SeekFrom::Begin), 0);
    char back[8] = {};
    // Eight bytes are asked for and four exist. The zeroed array ends the text for the comparison
    // below.
    EXPECT_EQ(*file->read(back, sizeof back), 4u);
    EXPECT_STREQ(back, "RIFF");
    EXPECT_TRUE(file->close());
    EXPECT_EQ(readWholeFile(path), "RIFF");

    const std::string created = dir.path("new.wav");
    ::umask(027);
    EXPECT_TRUE(FileHandle::createAlwaysForReadWrite(created));
    ::umask(oldMask);
    // 0666 without the bits of 027 is 0640: read and write for the owner, read for the group,
    // nothing for others.
    EXPECT_EQ(std::filesystem::status(created).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(FileHandleTest, SeekSizeAndPositionAreInBytesFromTheStart)
{
    TempDir dir;
    FileHandle file = std::move(*FileHandle::openExistingForReading(dir.write("ten", "0123456789")));
    EXPECT_EQ(*file.seek(3, SeekFrom::Begin), 3);
    EXPECT_EQ(*file.size(), 10);
    EXPECT_EQ(*file.position(), 3) << "size leaves the position alone";
    EXPECT_EQ(*file.seek(2, SeekFrom::Current), 5);
    // Four back from the end of ten bytes is 6, which leaves "6789" for the read below.
    EXPECT_EQ(*file.seek(-4, SeekFrom::End), 6);
    EXPECT_EQ(file.seek(-1, SeekFrom::Begin).error().systemCode(), EINVAL);
    EXPECT_EQ(*file.position(), 6) << "a failed seek does not move";

    char bytes[16] = {};
    EXPECT_EQ(*file.read(bytes, sizeof bytes), 4u) << "a read stops at the end of the file";
    EXPECT_STREQ(bytes, "6789");
    // At the end a read succeeds with a count of 0, so callers must tell the end of the file by
    // the count and not by an error.
    EXPECT_EQ(*file.read(bytes, sizeof bytes), 0u);
    EXPECT_EQ(*file.seek(100, SeekFrom::Begin), 100) << "past the end, as the system allows";
    EXPECT_EQ(*file.read(bytes, sizeof bytes), 0u);
}

TEST(FileHandleTest, AHandleThatIsNotOpenFailsEveryOperation)
{
    FileHandle file;
    char byte = 0;
    EXPECT_FALSE(file.isOpen());
    // All six operations run before the loop starts, and each must report EBADF. Close is left out
    // because it succeeds on a handle that is not open.
    for (const FileError& error : {file.size().error(), file.seek(0, SeekFrom::Begin).error(), file.position().error(),
                                   file.read(&byte, 1).error(), file.write(&byte, 1).error(), file.flush().error()})
        EXPECT_EQ(error.systemCode(), EBADF);
    EXPECT_TRUE(file.close());
}

TEST(FileHandleTest, DeleteFileRemovesAnExistingFileOnly)
{
    TempDir dir;
    const std::string path = dir.write("svk_tmp.wav", "x");
    EXPECT_TRUE(deleteFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    // A file that is already gone is an error for deleteFile, so a caller that does not mind has
    // to allow for ENOENT.
    EXPECT_EQ(deleteFile(path).error().systemCode(), ENOENT);
}

TEST(FileHandleTest, ExecutablePathNamesThisProgram)
{
    const std::string path = executablePath();
    EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
    // This is the name of the test program itself, so renaming its build target means changing it
    // here.
    EXPECT_EQ(std::filesystem::path(path).filename(), "platform_file_test");
}

} // namespace
} // namespace sonavik
