/*
 * Checks that readVoice returns exactly the bytes asked for, or nothing when it cannot get them
 * all. Each test has a fresh folder with a 154-byte set: 10 bytes of junk, then a voice of 144.
 * readVoice takes a path and opens the file anew on each call, so the tests can move, delete or
 * hold the file between calls.
 */
#include "platform/file/FileHandle.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "voiceset/VoiceReader.h"

#include <gtest/gtest.h>

namespace sonavik {
namespace {

using namespace test;

std::vector<std::byte> bytesOf(const std::string& text)
{
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return std::vector<std::byte>(first, first + text.size());
}

class VoiceReaderTest : public testing::Test {
protected:
    // The order matters: m_path's initialiser writes the file and needs m_dir and m_voice.
    TempDir m_dir;
    const std::string m_voice = wave(100);
    const std::string m_path = m_dir.write("set.arc", junk(10) + m_voice);

    // Works as a check because an open handle keeps other openers out.
    void expectFileReleased() { EXPECT_TRUE(FileHandle::openExistingForReading(m_path).isOpen()); }
};

TEST_F(VoiceReaderTest, ReadsTheLastVoiceEndingAtTheEndOfTheFile)
{
    EXPECT_EQ(readVoice(m_path, 10, 144), bytesOf(m_voice));
    // A range need not start at a signature.
    EXPECT_EQ(readVoice(m_path, 0, 14), bytesOf(junk(10) + "RIFF"));
    expectFileReleased();
}

TEST_F(VoiceReaderTest, FailsWhenTheFileHoldsTooFewBytes)
{
    EXPECT_EQ(readVoice(m_path, 10, 145), std::nullopt) << "one byte short";
    EXPECT_EQ(readVoice(m_path, 154, 1), std::nullopt) << "starting at the end";
    EXPECT_EQ(readVoice(m_path, 1ull << 40, 16), std::nullopt) << "starting far beyond the end";
    EXPECT_EQ(readVoice(m_path, ~0ull, 16), std::nullopt) << "a start no seek can reach";
    expectFileReleased();
}

TEST_F(VoiceReaderTest, FailsWhileTheFileIsGone)
{
    const std::string moved = m_dir.path("moved.arc");
    ASSERT_EQ(std::rename(m_path.c_str(), moved.c_str()), 0);
    EXPECT_EQ(readVoice(m_path, 10, 144), std::nullopt);
    ASSERT_EQ(std::rename(moved.c_str(), m_path.c_str()), 0);
    EXPECT_EQ(readVoice(m_path, 10, 144), bytesOf(m_voice));
    ASSERT_TRUE(deleteFile(m_path));
    EXPECT_EQ(readVoice(m_path, 10, 144), std::nullopt);
}

TEST_F(VoiceReaderTest, FailsWhileAnotherOpenerHoldsTheFile)
{
    {
        // Closed at the end of this block, after which the same read succeeds.
        const FileHandle holder = FileHandle::openExistingForReading(m_path);
        ASSERT_TRUE(holder.isOpen());
        EXPECT_EQ(readVoice(m_path, 10, 144), std::nullopt);
    }
    EXPECT_EQ(readVoice(m_path, 10, 144), bytesOf(m_voice));
}

} // namespace
} // namespace sonavik
