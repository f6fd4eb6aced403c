// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/TempVoiceFile.h"

#include "tests/support/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

using sonavik::chooseTempVoicePath;
using sonavik::TempVoicePlaces;

// A program folder, a runtime folder and a system temporary folder, each real;
// the ones named in readOnly count as folders that cannot be written.
class TempVoicePlacesTest : public ::testing::Test {
protected:
    TempVoicePlacesTest()
    {
        for (const char* name : {"program", "runtime", "tmp"})
            std::filesystem::create_directory(m_root.path(name));
    }

    TempVoicePlaces places(std::set<std::string> readOnly, bool runtimeSet = true) const
    {
        std::set<std::string> readOnlyPaths;
        for (const std::string& name : readOnly)
            readOnlyPaths.insert(m_root.path(name));
        return {m_root.path("program"), runtimeSet ? m_root.path("runtime") : std::string(), m_root.path("tmp"),
                [readOnlyPaths](const std::string& folder) { return !readOnlyPaths.contains(folder); }};
    }

    std::string path(const std::string& name) const { return m_root.path(name); }
    std::string privateFolder() const { return path("tmp/sonavik-" + std::to_string(::geteuid())); }

private:
    sonavik::test::TempDir m_root;
};

TEST_F(TempVoicePlacesTest, TakesTheFirstFolderThatCanBeWritten)
{
    const struct {
        const char* name;
        std::set<std::string> readOnly;
        bool runtimeSet;
        std::string expected;
    } cases[] = {
        {"WritableProgramFolder", {}, true, path("program/svk_tmp.wav")},
        {"InstalledProgram", {"program"}, true, path("runtime/svk_tmp.wav")},
        {"NoRuntimeFolder", {"program"}, false, privateFolder() + "/svk_tmp.wav"},
        {"ReadOnlyRuntimeFolder", {"program", "runtime"}, true, privateFolder() + "/svk_tmp.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseTempVoicePath(places(c.readOnly, c.runtimeSet)), c.expected);
    }
}

TEST_F(TempVoicePlacesTest, MakesThePrivateFolderForThisUserOnly)
{
    // Whatever the umask lets through, the folder is the user's alone.
    const mode_t umask = ::umask(0);
    const std::string chosen = chooseTempVoicePath(places({"program"}, false));
    ::umask(umask);
    ASSERT_EQ(chosen, privateFolder() + "/svk_tmp.wav");
    struct stat status {};
    ASSERT_EQ(::lstat(privateFolder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(chooseTempVoicePath(places({"program"}, false)), chosen) << "and takes it again next time";
}

TEST_F(TempVoicePlacesTest, RefusesAPrivateFolderThatIsNotPrivate)
{
    const struct {
        const char* name;
        std::function<void(const std::string&)> makeFolder;
    } cases[] = {
        {"OpenToOthers", [](const std::string& f) { ::mkdir(f.c_str(), 0777), ::chmod(f.c_str(), 0777); }},
        {"LinkToAFolder", [this](const std::string& f) { ::symlink(path("runtime").c_str(), f.c_str()); }},
        {"AFile", [](const std::string& f) { std::ofstream(f) << "x"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(privateFolder());
        c.makeFolder(privateFolder());
        EXPECT_EQ(chooseTempVoicePath(places({"program"}, false)), "");
    }
}

TEST_F(TempVoicePlacesTest, RefusesAPrivateFolderOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder away";
    ASSERT_EQ(::mkdir(privateFolder().c_str(), 0700), 0);
    ASSERT_EQ(::chown(privateFolder().c_str(), 4242, 4242), 0);
    EXPECT_EQ(chooseTempVoicePath(places({"program"}, false)), "");
}

TEST_F(TempVoicePlacesTest, NoPlaceAtAll)
{
    std::filesystem::remove(path("tmp"));
    EXPECT_EQ(chooseTempVoicePath(places({"program", "runtime"})), "");
}

} // namespace
