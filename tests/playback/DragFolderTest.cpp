// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/DragFolder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using sonavik::DragFolder;

int modeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

TEST(DragFolderTest, LiesInTheRuntimeFolderOnlyWhenItIsPrivate)
{
    sonavik::test::TempDir runtime;
    sonavik::test::TempDir temp;
    const struct {
        const char* name;
        int runtimeMode;
        bool inRuntime;
    } cases[] = {{"Private", 0700, true}, {"OpenToOthers", 0755, false}, {"Unset", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtimeMode >= 0)
            std::filesystem::permissions(runtime.root(), static_cast<std::filesystem::perms>(c.runtimeMode));
        DragFolder folder(c.runtimeMode >= 0 ? runtime.root().string() : "", temp.root().string());
        const sonavik::FileResult<std::string> drag = folder.nextDrag();
        ASSERT_TRUE(drag) << drag.error().describe();
        EXPECT_EQ(std::filesystem::path(folder.root()).parent_path(), c.inRuntime ? runtime.root() : temp.root());
        EXPECT_EQ(modeOf(folder.root()), 0700);
        EXPECT_EQ(std::filesystem::path(*drag).parent_path(), folder.root());
    }
}

TEST(DragFolderTest, EachDragClearsTheOneBeforeAndTheEndClearsAll)
{
    sonavik::test::TempDir temp;
    std::string root;
    {
        DragFolder folder("", temp.root().string());
        EXPECT_EQ(folder.root(), "") << "nothing is made before a drag";
        const std::string first = *folder.nextDrag();
        std::ofstream(first + "/00001.wav") << "voice";
        std::filesystem::create_symlink(temp.root(), first + "/link");
        const std::string second = *folder.nextDrag();
        EXPECT_NE(first, second);
        EXPECT_FALSE(std::filesystem::exists(first));
        EXPECT_TRUE(std::filesystem::is_directory(second));
        root = folder.root();
    }
    EXPECT_FALSE(std::filesystem::exists(root));
    EXPECT_TRUE(std::filesystem::exists(temp.root())) << "a link inside is removed, not followed";
}

TEST(DragFolderTest, AFolderThatCannotBeMadeSaysWhere)
{
    DragFolder folder("", "/nonexistent-sonavik-folder");
    const sonavik::FileResult<std::string> drag = folder.nextDrag();
    ASSERT_FALSE(drag);
    EXPECT_NE(drag.error().describe().find("/nonexistent-sonavik-folder/sonavik-drag-"), std::string::npos)
        << drag.error().describe();
}

} // namespace
