// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FolderPath.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using namespace sonavik;

TEST(FolderPathTest, NormalPathHasOneSlashBetweenNamesAndNoneAtTheEnd)
{
    const std::string cwd = std::filesystem::current_path().native();
    const struct {
        const char* path;
        std::string normal;
    } cases[] = {
        {"/", "/"},
        {"//", "/"},
        {"/..", "/"},
        {"/a/b/", "/a/b"},
        {"/a//b", "/a/b"},
        {"/a/./b/.", "/a/b"},
        {"/a/../b", "/b"},
        {"/a/b/../..", "/"},
        {".", cwd},
        {"x/y", normalFolderPath(cwd + "/x/y")},
        {"//x//", "/x"},
        {"a/./b/../c", normalFolderPath(cwd + "/a/c")},
        {"/a/b/../../..", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(normalFolderPath(c.path), c.normal);
    }
}

TEST(FolderPathTest, FoldersOnPathRunFromTheRootDown)
{
    EXPECT_EQ(foldersOnPath("/"), (std::vector<std::string>{"/"}));
    EXPECT_EQ(foldersOnPath("/a/b"), (std::vector<std::string>{"/", "/a", "/a/b"}));
    // The root already ends in a slash, so joining must give "/a" and not "//a".
    EXPECT_EQ(childFolder("/", "a"), "/a");
    EXPECT_EQ(childFolder("/a", "b"), "/a/b");
    EXPECT_EQ(folderName("/"), "/");
    EXPECT_EQ(folderName("/a/b"), "b");
}

TEST(FolderPathTest, SubfoldersAreTheFoldersSortedByNameWithoutHiddenOnes)
{
    test::TempDir dir;
    // The names are created out of order so that the listing has to sort them.
    for (const char* name : {"b", "A", "c", "a", ".hidden", "日本語"})
        std::filesystem::create_directory(dir.path(name));
    dir.write("file.txt", "not a folder");
    // A link counts by its target: the one to a folder is listed, while those to a file and to
    // nothing are not.
    std::filesystem::create_directory_symlink(dir.path("c"), dir.path("link"));
    std::filesystem::create_symlink(dir.path("file.txt"), dir.path("filelink"));
    std::filesystem::create_symlink(dir.path("nowhere"), dir.path("dangling"));

    // Names sort by their bytes, so "A" (0x41) comes before "a" (0x61), and the Japanese name,
    // whose UTF-8 bytes are above ASCII, comes last.
    EXPECT_EQ(subfolderNames(normalFolderPath(dir.path(""))),
              (std::vector<std::string>{"A", "a", "b", "c", "link", "日本語"}));
}

TEST(FolderPathTest, AFolderThatCannotBeListedHasNoSubfolders)
{
    test::TempDir dir;
    const std::string file = dir.write("file.txt", "x");
    EXPECT_TRUE(subfolderNames(file).empty());
    EXPECT_TRUE(subfolderNames(dir.path("missing")).empty());
}

} // namespace
