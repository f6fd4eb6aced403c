// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/PendingFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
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

TEST(PendingFileTest, TriesAnotherNameWhileTheOneTriedIsTaken)
{
    TempDir dir;
    dir.write(".00001.wav.aaaaaa", "another save's file");
    dir.write(".00001.wav.bbbbbb", "and another");
    ScriptedNames names{{"aaaaaa", "bbbbbb", "cccccc"}};
    FileResult<PendingFile> file = PendingFile::create(dir.path("00001.wav"), names.source());
    ASSERT_TRUE(file) << file.error().describe();
    EXPECT_EQ(names.asked, 3);
    EXPECT_EQ(file->path(), dir.path(".00001.wav.cccccc"));
    EXPECT_EQ(readWholeFile(dir.path(".00001.wav.aaaaaa")), "another save's file") << "a taken name is not touched";

    const std::byte bytes[] = {std::byte{'R'}, std::byte{'I'}, std::byte{'F'}, std::byte{'F'}};
    ASSERT_TRUE(file->write(bytes, sizeof bytes));
    ASSERT_TRUE(file->commit());
    EXPECT_EQ(readWholeFile(dir.path("00001.wav")), "RIFF");
    EXPECT_EQ(namesIn(dir.path("")), (std::set<std::string>{".00001.wav.aaaaaa", ".00001.wav.bbbbbb", "00001.wav"}));
}

TEST(PendingFileTest, GivesUpAfterAHundredTakenNamesOrAtAnyOtherFailure)
{
    TempDir dir;
    dir.write(".00001.wav.aaaaaa", "");
    ScriptedNames taken{{"aaaaaa"}};
    const FileResult<PendingFile> crowded = PendingFile::create(dir.path("00001.wav"), taken.source());
    ASSERT_FALSE(crowded);
    EXPECT_EQ(taken.asked, 100);
    EXPECT_EQ(crowded.error().systemCode(), EEXIST);

    ScriptedNames fresh{{"aaaaaa"}};
    const FileResult<PendingFile> missing = PendingFile::create(dir.path("missing/00001.wav"), fresh.source());
    ASSERT_FALSE(missing);
    EXPECT_EQ(fresh.asked, 1) << "a missing folder is not tried again";
    EXPECT_EQ(missing.error().kind(), FileErrorKind::FolderMissing);
}

TEST(PendingFileTest, DroppedUncommittedItLeavesNothing)
{
    TempDir dir;
    dir.write("00001.wav", "older");
    {
        FileResult<PendingFile> file = PendingFile::create(dir.path("00001.wav"));
        ASSERT_TRUE(file);
        const std::byte byte{'x'};
        ASSERT_TRUE(file->write(&byte, 1));
        FileResult<PendingFile> moved = std::move(*file);
        EXPECT_EQ(namesIn(dir.path("")).size(), 2u);
    }
    EXPECT_EQ(namesIn(dir.path("")), std::set<std::string>{"00001.wav"});
    EXPECT_EQ(readWholeFile(dir.path("00001.wav")), "older");
}

} // namespace
} // namespace sonavik
