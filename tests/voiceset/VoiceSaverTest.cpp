// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/VoiceSaver.h"
#include "platform/file/FileHandle.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "voiceset/RangeCopy.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sys/resource.h>

namespace sonavik {
namespace {

using namespace test;

TEST(VoiceFileNameTest, FiveDigitsOfTheOneBasedNumberThenAsManyAsItHas)
{
    const struct {
        std::uint32_t index;
        const char* name;
    } cases[] = {{0, "00001.wav"},     {11, "00012.wav"},     {65535, "65536.wav"},
                 {99998, "99999.wav"}, {99999, "100000.wav"}, {4294967294, "4294967295.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(voiceFileName(c.index), c.name);
    }
}

TEST(VoiceFileNameTest, PathJoinsTheFolderWithOneSeparator)
{
    EXPECT_EQ(voiceFilePath("/", 0), "/00001.wav");
    EXPECT_EQ(voiceFilePath("/home/user/voices", 11), "/home/user/voices/00012.wav");
}

class VoiceSaverTest : public testing::Test {
protected:
    struct Voice {
        std::uint64_t start;
        std::string bytes;
    };

    VoiceSaverTest()
    {
        std::string set = junk(3);
        for (const std::string& bytes : {wave(100), pcmWave(700'000), wave(5)}) {
            voices.push_back({set.size(), bytes});
            set += bytes + junk(9);
        }
        setPath = sets.write("set.arc", set);
        std::filesystem::create_directory(out);
    }

    bool save(std::size_t voice, const std::string& path) const
    {
        return saveVoice(setPath, voices[voice].start, static_cast<std::uint32_t>(voices[voice].bytes.size()), path)
            .ok();
    }

    // The names in the output folder, hidden ones included.
    std::set<std::string> outNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempDir sets, outDir;
    const std::string out = outDir.path("voices");
    std::string setPath;
    std::vector<Voice> voices;
};

TEST_F(VoiceSaverTest, EachFileIsItsRangeOfTheSetByteForByte)
{
    for (std::uint32_t i = 0; i < voices.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(save(i, voiceFilePath(out, i)));
        EXPECT_TRUE(readWholeFile(voiceFilePath(out, i)) == voices[i].bytes);
    }
    EXPECT_EQ(outNames(), (std::set<std::string>{"00001.wav", "00002.wav", "00003.wav"}));
    EXPECT_TRUE(FileHandle::openExistingForReading(setPath)) << "the set is released";
}

TEST_F(VoiceSaverTest, SavingAgainReplacesTheFile)
{
    const std::string path = voiceFilePath(out, 0);
    ASSERT_TRUE(save(1, path));
    ASSERT_TRUE(save(0, path));
    EXPECT_EQ(readWholeFile(path), voices[0].bytes);
    EXPECT_EQ(outNames(), std::set<std::string>{"00001.wav"});
}

// A failed save leaves an older file of that name and no other file behind,
// and tells why, naming the file that failed.
TEST_F(VoiceSaverTest, FailureKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    const std::string older = "an older file from another set";
    const std::string path = voiceFilePath(out, 0);
    const std::uint32_t length = static_cast<std::uint32_t>(voices[1].bytes.size());
    const std::string gone = sets.path("gone.arc");
    const struct {
        const char* name;
        std::function<FileResult<void>()> save;
        std::string described;
    } cases[] = {
        {"SetGone", [&] { return saveVoice(gone, voices[1].start, length, path); },
         gone + ": the file or its folder does not exist"},
        {"VoiceReachesPastTheEnd", [&] { return saveVoice(setPath, voices[2].start, length, path); },
         setPath + ": the file ends too early"},
        {"SetHeldByAnotherOpener",
         [&] {
             const FileResult<FileHandle> holder = FileHandle::openExistingForReading(setPath);
             return saveVoice(setPath, voices[1].start, length, path);
         },
         setPath + ": in use by another program"},
        {"ReadErrorHalfWay",
         [&] {
             FileHandle set(std::make_unique<SplitTransferFile>(voices[1].bytes, std::vector<std::size_t>{},
                                                                static_cast<std::int64_t>(kCopyChunk + 10)),
                            "split.arc");
             return saveVoice(set, length, path);
         },
         "split.arc: input/output error"},
        {"DiskFull",
         [&] {
             // Writes past the limit fail with EFBIG, as on a full disk, once SIGXFSZ no longer kills.
             const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
             rlimit previous{};
             getrlimit(RLIMIT_FSIZE, &previous);
             rlimit limited = previous;
             limited.rlim_cur = 64 * 1024;
             setrlimit(RLIMIT_FSIZE, &limited);
             FileResult<void> saved = saveVoice(setPath, voices[1].start, length, path);
             setrlimit(RLIMIT_FSIZE, &previous);
             std::signal(SIGXFSZ, previousHandler);
             return saved;
         },
         "the file would pass the size limit"},
        {"Cancelled",
         [&] { return saveVoice(setPath, voices[1].start, length, path, [](std::uint64_t) { return false; }); },
         "cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary) << older;
        const FileResult<void> saved = c.save();
        ASSERT_FALSE(saved);
        EXPECT_TRUE(saved.error().describe().ends_with(c.described)) << saved.error().describe();
        EXPECT_EQ(readWholeFile(path), older);
        EXPECT_EQ(outNames(), std::set<std::string>{"00001.wav"});
    }
}

TEST_F(VoiceSaverTest, UnwritablePlaceFailsWithTheReasonAndLeavesNoTemporaryFile)
{
    const std::string folderInTheWay = voiceFilePath(out, 0);
    std::filesystem::create_directory(folderInTheWay);
    const FileResult<void> ontoFolder = saveVoice(setPath, voices[0].start, 144, folderInTheWay);
    ASSERT_FALSE(ontoFolder) << "a folder where the file should go";
    EXPECT_EQ(ontoFolder.error().describe(), folderInTheWay + ": it is a folder");
    EXPECT_TRUE(std::filesystem::is_directory(folderInTheWay));
    EXPECT_EQ(outNames(), std::set<std::string>{"00001.wav"});

    const std::string inMissing = voiceFilePath(out + "/missing", 0);
    const FileResult<void> intoMissing = saveVoice(setPath, voices[0].start, 144, inMissing);
    ASSERT_FALSE(intoMissing);
    EXPECT_EQ(intoMissing.error().kind(), FileErrorKind::FolderMissing);
    EXPECT_EQ(intoMissing.error().reason(), "the folder does not exist");
    EXPECT_FALSE(std::filesystem::exists(out + "/missing"));
}

TEST_F(VoiceSaverTest, ProgressIsToldTheBytesCopied)
{
    std::vector<std::uint64_t> told;
    const auto length = static_cast<std::uint32_t>(voices[1].bytes.size());
    ASSERT_TRUE(saveVoice(setPath, voices[1].start, length, voiceFilePath(out, 1), [&told](std::uint64_t copied) {
        told.push_back(copied);
        return true;
    }));
    EXPECT_EQ(told, (std::vector<std::uint64_t>{kCopyChunk, length})) << "once for each chunk";
    EXPECT_TRUE(readWholeFile(voiceFilePath(out, 1)) == voices[1].bytes);
}

} // namespace
} // namespace sonavik
