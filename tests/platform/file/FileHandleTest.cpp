// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/FileHandle.h"
#include "tests/support/SetPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace sonavik {
namespace {

using test::readWholeFile;
using test::TempDir;

TEST(FileHandleTest, OpenExistingFailsForAMissingFile)
{
    TempDir dir;
    const FileHandle file = FileHandle::openExistingForReading(dir.path("missing"));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.openError(), OpenError::System);
    EXPECT_EQ(errno, ENOENT);
}

class OpenSetPathTest : public ::testing::TestWithParam<test::SetKind> {};

TEST_P(OpenSetPathTest, OpensOnlyWhatHasAnEndAndNeverBlocks)
{
    const test::SetPath set(GetParam());
    if (set.path().empty())
        GTEST_SKIP() << "this machine gives no " << test::setKindName(GetParam()) << " to read";
    FileHandle file = FileHandle::openExistingForReading(set.path());
    EXPECT_EQ(file.openError(), set.expectedError());
    ASSERT_EQ(file.isOpen(), set.opens());
    if (!set.opens())
        return;
    EXPECT_EQ(file.size(), static_cast<std::int64_t>(test::setPathContent().size()));
    std::string bytes(8, '\0');
    EXPECT_EQ(file.read(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(bytes, test::setPathContent().substr(0, 8));
}

INSTANTIATE_TEST_SUITE_P(SetKinds, OpenSetPathTest, ::testing::ValuesIn(test::kSetKinds),
                         [](const auto& info) { return test::setKindName(info.param); });

TEST(FileHandleTest, OpenersShareTheFileWithNoOther)
{
    TempDir dir;
    const std::string path = dir.write("set.arc", "voice bytes");
    {
        FileHandle holder = FileHandle::openExistingForReading(path);
        ASSERT_TRUE(holder.isOpen());
        EXPECT_EQ(FileHandle::openExistingForReading(path).openError(), OpenError::InUse);
        EXPECT_EQ(errno, EWOULDBLOCK);
        EXPECT_EQ(FileHandle::createAlwaysForReadWrite(path).openError(), OpenError::InUse);
        EXPECT_EQ(readWholeFile(path), "voice bytes") << "a held file must not be emptied";

        // The lock moves with the handle; the moved-from one closes nothing.
        FileHandle taker = std::move(holder);
        EXPECT_FALSE(holder.isOpen());
        holder.close();
        EXPECT_FALSE(FileHandle::openExistingForReading(path).isOpen());
    }
    EXPECT_TRUE(FileHandle::openExistingForReading(path).isOpen()) << "the destructor releases the file";

    FileHandle closed = FileHandle::openExistingForReading(path);
    closed.close();
    EXPECT_TRUE(FileHandle::openExistingForReading(path).isOpen()) << "close releases the file";
}

TEST(FileHandleTest, CreateAlwaysEmptiesTheFileAndAppliesTheUmask)
{
    TempDir dir;
    const std::string path = dir.write("out.wav", "an older, longer content");
    const mode_t oldMask = ::umask(027);
    FileHandle file = FileHandle::createAlwaysForReadWrite(path);
    ::umask(oldMask);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 0);
    EXPECT_EQ(file.write("RIFF", 4), 4u);
    EXPECT_EQ(file.seek(0, SeekFrom::Begin), 0);
    char back[8] = {};
    EXPECT_EQ(file.read(back, sizeof back), 4u);
    EXPECT_STREQ(back, "RIFF");
    file.close();
    EXPECT_EQ(readWholeFile(path), "RIFF");

    const std::string created = dir.path("new.wav");
    ::umask(027);
    EXPECT_TRUE(FileHandle::createAlwaysForReadWrite(created).isOpen());
    ::umask(oldMask);
    EXPECT_EQ(std::filesystem::status(created).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(FileHandleTest, SeekSizeAndPositionAreInBytesFromTheStart)
{
    TempDir dir;
    FileHandle file = FileHandle::openExistingForReading(dir.write("ten", "0123456789"));
    EXPECT_EQ(file.seek(3, SeekFrom::Begin), 3);
    EXPECT_EQ(file.size(), 10);
    EXPECT_EQ(file.position(), 3) << "size leaves the position alone";
    EXPECT_EQ(file.seek(2, SeekFrom::Current), 5);
    EXPECT_EQ(file.seek(-4, SeekFrom::End), 6);
    EXPECT_EQ(file.seek(-1, SeekFrom::Begin), -1);
    EXPECT_EQ(file.position(), 6) << "a failed seek does not move";

    char bytes[16] = {};
    EXPECT_EQ(file.read(bytes, sizeof bytes), 4u) << "a read stops at the end of the file";
    EXPECT_STREQ(bytes, "6789");
    EXPECT_EQ(file.read(bytes, sizeof bytes), 0u);
    EXPECT_EQ(file.seek(100, SeekFrom::Begin), 100) << "past the end, as the system allows";
    EXPECT_EQ(file.read(bytes, sizeof bytes), 0u);
}

TEST(FileHandleTest, AHandleThatIsNotOpenFailsEveryOperation)
{
    FileHandle file;
    char byte = 0;
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.size(), -1);
    EXPECT_EQ(file.seek(0, SeekFrom::Begin), -1);
    EXPECT_EQ(file.position(), -1);
    EXPECT_EQ(file.read(&byte, 1), 0u);
    EXPECT_EQ(file.write(&byte, 1), 0u);
}

TEST(FileHandleTest, DeleteFileRemovesAnExistingFileOnly)
{
    TempDir dir;
    const std::string path = dir.write("svk_tmp.wav", "x");
    EXPECT_TRUE(deleteFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(deleteFile(path));
}

TEST(FileHandleTest, ExecutablePathNamesThisProgram)
{
    const std::string path = executablePath();
    EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(std::filesystem::path(path).filename(), "platform_file_test");
}

} // namespace
} // namespace sonavik
