/*
 * Gives a test a private folder named after its suite and test, so tests with different names
 * don't share files. A test calls write() and hands the returned path to the code it exercises.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace sonavik::test {

// A folder of the running test's own under the temporary directory, emptied
// when made and removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("sonavik-") + test->test_suite_name() + "-" + test->name();
        // Parameterized tests have slashes in their names, which would make nested folders:
        // "sonavik-Voices/Player-Opens/0" becomes "sonavik-Voices_Player-Opens_0".
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }

    std::string path(const std::string& name) const { return (m_path / name).string(); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        // The unnamed stream closes at the end of this statement, so the bytes are flushed before
        // the path is returned.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

private:
    std::filesystem::path m_path;
};

} // namespace sonavik::test
