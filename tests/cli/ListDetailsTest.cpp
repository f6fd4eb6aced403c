// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ListCommand.h"
#include "platform/file/FileHandle.h"
#include "tests/cli/CapturedOutput.h"
#include "tests/cli/CliRun.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/WaveFixture.h"
#include "tools/samplegen/VoiceSound.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace sonavik {
namespace {

using namespace test;
using nlohmann::json;
using samplegen::Codec;

// Runs the list command on sets built in memory and checks its JSON and its long rows against what
// is known of the bytes put in. A table of expected voices feeds the fixture, which joins them
// with junk between, notes where each starts and writes the set to a temporary folder. Its tests
// walk table and output side by side, so the table's order is the set's order. The other tests
// make small sets for file names, empty results and failed reads.
std::string encoded(Codec codec, int rate, int channels, std::size_t frames)
{
    const samplegen::VoiceShape shape{static_cast<double>(frames) / rate, 150, 190, 600, 1500};
    return samplegen::encodeWave(codec, rate, channels, samplegen::voiceSound(shape, rate, channels));
}

// A wave whose format tag no decoder knows.
std::string unknownTagWave()
{
    // Twelve bytes of RIFF header and eight of chunk name and size put the format tag at byte 20.
    // The rest of the header stays readable, so rate and channels are still listed.
    std::string wave = pcmWave(800);
    return wave.replace(20, 2, littleEndian16(0x1234));
}

// What list tells of one voice of the mixed set.
struct Expected {
    std::string voice;
    std::optional<double> formatTag;
    std::optional<double> rate;
    std::optional<double> channels;
    std::optional<double> frames;
    const char* errorPhrase; // nullptr for a playable voice
};

// A voice in each kind of encoding, one the player refuses, one whose header
// cannot be read and, last, one that the set's end cuts: its header reads
// well, but play cannot load it whole, so it is not playable either.
std::vector<Expected> mixedVoices()
{
    // The header promises 4000 samples of two bytes; the cut keeps its 44 bytes and 2000 of data,
    // 1000 samples. It has to stay last, as bytes after it would fill the gap and the voice would
    // no longer end too early.
    const std::string cut = pcmWave(4000, 16000);
    // The fifth row's fmt chunk claims 8 bytes, fewer than the 16 of the basic format fields. The
    // long-row test picks rows by index, so a new row must not shift these.
    return {
        {encoded(Codec::Pcm16, 22050, 2, 2205), 1, 22050, 2, 2205, nullptr},
        {encoded(Codec::ImaAdpcm, 22050, 1, 10170), 0x11, 22050, 1, 10170, nullptr},
        {encoded(Codec::Mp3, 22050, 1, 22050), 0x55, 22050, 1, 22050, nullptr},
        {unknownTagWave(), 0x1234, 8000, 1, std::nullopt, "cannot play this encoding"},
        {riffHeader(12) + littleEndian32(8) + "\x01\x00", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         "fmt chunk is too short"},
        {cut.substr(0, 44 + 2 * 1000), 1, 16000, 1, 1000, "the file ends too early"},
    };
}

std::optional<double> numberOrNull(const json& value)
{
    return value.is_null() ? std::nullopt : std::optional<double>(value.get<double>());
}

class ListDetailsTest : public ::testing::Test {
protected:
    // An offset is noted after the junk and before the voice's bytes: the first is 4 + 33 = 37, as
    // the first long row shows. Later ones depend on the lengths the encoders give, so tests take
    // them from here.
    ListDetailsTest()
    {
        set = "ARC\x1a";
        for (const Expected& voice : voices) {
            set += junk(33);
            offsets.push_back(set.size());
            set += voice.voice;
        }
        setPath = dir.write("mixed.arc", set);
    }

    TempDir dir;
    std::vector<Expected> voices = mixedVoices();
    std::vector<std::size_t> offsets;
    std::string set;
    std::string setPath;
};

// Three of the six voices cannot be played, yet the exit code is 0 and the document complete: that
// flag tells of the scan, not of the voices.
TEST_F(ListDetailsTest, JsonTellsEachVoiceAsItsHeaderAndThePlayerSeeIt)
{
    const CliRun run = runCli({"list", "--json", setPath});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const json document = json::parse(run.out);
    EXPECT_EQ(document.at("file").get<std::string>(), setPath);
    EXPECT_EQ(document.at("size").get<std::uint64_t>(), set.size());
    EXPECT_TRUE(document.at("complete").get<bool>());
    ASSERT_EQ(document.at("voices").size(), voices.size());
    for (std::size_t i = 0; i < voices.size(); ++i) {
        SCOPED_TRACE(i);
        const json& voice = document.at("voices").at(i);
        const Expected& expected = voices[i];
        EXPECT_EQ(voice.at("number").get<std::uint64_t>(), i + 1);
        EXPECT_EQ(voice.at("offset").get<std::uint64_t>(), offsets[i]);
        EXPECT_EQ(numberOrNull(voice.at("format_tag")), expected.formatTag);
        EXPECT_EQ(numberOrNull(voice.at("sample_rate")), expected.rate);
        EXPECT_EQ(numberOrNull(voice.at("channels")), expected.channels);
        EXPECT_EQ(voice.at("playable").get<bool>(), expected.errorPhrase == nullptr);
        if (expected.errorPhrase) {
            const auto error = voice.at("error").get<std::string>();
            EXPECT_NE(error.find(expected.errorPhrase), std::string::npos) << error;
            continue;
        }
        EXPECT_TRUE(voice.at("error").is_null());
        EXPECT_EQ(numberOrNull(voice.at("frames")), expected.frames);
        EXPECT_DOUBLE_EQ(voice.at("seconds").get<double>(), *expected.frames / *expected.rate);
    }
}

TEST_F(ListDetailsTest, LongRowsLineUpAndTellWhyAVoiceCannotBePlayed)
{
    const CliRun run = runCli({"list", "--long", setPath});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream rows(run.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(rows, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), voices.size());
    // The size is 44 bytes of header and 2205 frames of 2 channels at 2 bytes, 8864 in all.
    EXPECT_EQ(lines[0], "    1     37   8864  PCM              22050   2  16        2205    0:00.100  yes");
    // Every row's last column starts where the first row's "yes" does.
    const std::size_t statusColumn = lines[0].size() - 3;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::string status = voices[i].errorPhrase ? voices[i].errorPhrase : "yes";
        EXPECT_NE(lines[i].find(status, statusColumn), std::string::npos);
        // Searching from a position and wanting that same position back tests that both characters
        // before the column are spaces; a field grown too wide would reach into this gap.
        EXPECT_EQ(lines[i].find("  ", statusColumn - 2), statusColumn - 2) << "the columns do not line up";
    }
    EXPECT_NE(lines[3].find("format 0x1234"), std::string::npos);
    // Offset and size need no readable format: 20 is the RIFF size of 12 and the 8 bytes before
    // it. The literal leaves room for an offset of five digits, which a change to the earlier
    // voices must keep.
    EXPECT_EQ(lines[4].substr(0, statusColumn),
              "    5  " + std::to_string(offsets[4]) +
                  "     20  -                    -   -   -           -           -  ");
}

TEST(ListJsonTest, AnyFileNameGivesValidJson)
{
    TempDir dir;
    // A name that is not valid UTF-8 is read byte by byte as Latin-1: FF becomes U+00FF, written
    // C3 BF. The last case holds the first two of the three bytes of 音, so E9 9F comes back as C3
    // A9 C2 9F.
    const struct {
        const char* name;
        std::string fileName;
        std::string asRead;
    } kCases[] = {
        {"Quotes", "say \"hi\" \\ there.arc", "say \"hi\" \\ there.arc"},
        {"Newline", "two\nlines\t.arc", "two\nlines\t.arc"},
        {"Japanese", "音声.arc", "音声.arc"},
        {"NotUtf8IsLatin1", "voice\xff\xe9.arc", "voice\xc3\xbf\xc3\xa9.arc"},
        {"CutUtf8IsLatin1", "\xe9\x9f.arc", "\xc3\xa9\xc2\x9f.arc"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.fileName, wave(10));
        const CliRun run = runCli({"list", "--json", path});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        json document;
        ASSERT_NO_THROW(document = json::parse(run.out)) << run.out;
        EXPECT_EQ(document.at("file").get<std::string>(), dir.path(c.asRead));
        EXPECT_EQ(document.at("voices").size(), 1U);
    }
}

TEST(ListJsonTest, ASetWithNoVoicesIsAnEmptyList)
{
    TempDir dir;
    const std::string path = dir.write("plain.bin", junk(5000));
    const CliRun run = runCli({"list", "--json", path});
    EXPECT_EQ(run.exitCode, 0);
    // The notice goes to the error output, which leaves the standard output a document that parses
    // whole.
    EXPECT_EQ(run.err, "sonavik-cli: " + path + " holds no voices\n");
    const json document = json::parse(run.out);
    EXPECT_TRUE(document.at("voices").is_array());
    EXPECT_TRUE(document.at("voices").empty());
    EXPECT_TRUE(document.at("complete").get<bool>());
}

TEST(ListJsonTest, AFailedReadGivesTheVoicesBeforeItInAnIncompleteDocument)
{
    // The first voice takes 44 + 100 = 144 bytes, so the second starts at 144 + 20000 = 20144 and
    // ends before the failure at byte 30000. The third starts past 60000 and must not be listed.
    const std::string content = wave(100) + junk(20000) + wave(7) + junk(40000) + wave(9);
    FileHandle set(std::make_unique<SplitTransferFile>(content, std::vector<std::size_t>{4096}, 30000));
    CapturedOutput output;
    const int exitCode = runList(set, "bad.arc", {ListFormat::Json, false});
    output.finish();
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(output.err(), "sonavik-cli: cannot read bad.arc beyond byte 30000: input/output error\n");
    const json document = json::parse(output.out());
    EXPECT_FALSE(document.at("complete").get<bool>());
    EXPECT_EQ(document.at("error").get<std::string>(), "cannot read bad.arc beyond byte 30000: input/output error");
    ASSERT_EQ(document.at("voices").size(), 2U);
    EXPECT_EQ(document.at("voices").at(1).at("offset").get<std::uint64_t>(), 20144U);
    EXPECT_EQ(document.at("voices").at(1).at("frames").get<std::uint64_t>(), 7U);
}

TEST(ListJsonTest, ASetThatCannotBeOpenedIsAnIncompleteDocument)
{
    TempDir dir;
    const CliRun run = runCli({"list", "--json", dir.path("missing.arc")});
    EXPECT_EQ(run.exitCode, 1);
    const json document = json::parse(run.out);
    // Null rather than 0, which would pass for an empty file.
    EXPECT_TRUE(document.at("size").is_null());
    EXPECT_TRUE(document.at("voices").empty());
    EXPECT_FALSE(document.at("complete").get<bool>());
    const auto error = document.at("error").get<std::string>();
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

} // namespace
} // namespace sonavik
