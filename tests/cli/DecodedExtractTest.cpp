// SPDX-License-Identifier: GPL-3.0-or-later
// sonavik-cli extract --decode: what it writes, what it passes over, and what it keeps.
#include "tests/cli/CliRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tools/samplegen/VoiceSound.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace sonavik {
namespace {

using namespace test;

// The same voice with a format tag no decoder knows.
std::string withUnknownTag(std::string voice)
{
    // Offset 20 is the format tag of a canonical WAVE header: 12 bytes of RIFF header, then 8 of
    // "fmt " id and size. Two bytes replace two, so the voice keeps its length and the voices
    // after it keep their places.
    return voice.replace(20, 2, littleEndian16(0x1234));
}

// An MPEG Layer III voice whose fact chunk says 3 seconds, its frames past the first second worn to zeros.
std::string wornMpegVoice()
{
    const samplegen::VoiceShape shape{3.0, 150, 190, 600, 1500};
    std::string voice = samplegen::encodeWave(samplegen::Codec::Mp3, 22050, 1, samplegen::voiceSound(shape, 22050, 1));
    // The 8 bytes skipped are the chunk's id and its 4-byte size, so data points at the first MPEG
    // byte.
    const std::size_t data = voice.find("data") + 8;
    // A third of a 3-second payload is about one second, so the decoder gets good frames before it
    // meets the worn ones.
    const std::size_t worn = data + (voice.size() - data) / 3;
    // The zeros take the place of as many bytes, so the sizes in the RIFF and data headers still
    // hold and the voice fails in its frames, not in its headers.
    return voice.replace(worn, voice.size() - worn, voice.size() - worn, '\0');
}

class DecodedExtractTest : public testing::Test {
protected:
    DecodedExtractTest() { std::filesystem::create_directory(out); }

    // The temporary stream is closed at the end of the statement, so the whole set is on disk
    // before a test starts the program. The junk in front keeps the first voice away from offset
    // 0.
    void writeSet(const std::string& bytes) const { std::ofstream(setPath, std::ios::binary) << junk(64) + bytes; }

    // The iterator also returns names that begin with a dot, so a temporary file left behind shows
    // up in the map and breaks the comparison.
    std::map<std::string, std::string> outFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            files[entry.path().filename().string()] = readWholeFile(entry.path().string());
        return files;
    }

    // The folder must be declared before the two paths, whose initialisers call it.
    TempDir dir;
    const std::string setPath = dir.path("set.arc");
    const std::string out = dir.path("voices");
};

TEST_F(DecodedExtractTest, AVoiceThatCannotBeDecodedIsToldAndTheOthersAreSaved)
{
    // The bad voice stands between two good ones, which shows that a failed decode does not end
    // the run, unlike a failed save.
    writeSet(pcmWave(800) + withUnknownTag(pcmWave(400)) + pcmWave(300));
    for (const auto& [option, extension] : {std::pair{"--decode", ".wav"}, std::pair{"--decode=flac", ".flac"}}) {
        SCOPED_TRACE(option);
        const CliRun run = runCli({"extract", option, setPath, out});
        // One failed voice is enough for exit code 1, even though the other two are saved.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("sonavik-cli: cannot decode voice 2 as " + out + "/00002" + extension + ": "),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(run.err.ends_with("sonavik-cli: 2 voices saved, 1 failed\n")) << run.err;
        EXPECT_TRUE(std::filesystem::exists(out + "/00001" + extension));
        EXPECT_FALSE(std::filesystem::exists(out + "/00002" + extension));
        EXPECT_TRUE(std::filesystem::exists(out + "/00003" + extension));
    }
    // Both rounds write to the same folder: two .wav and two .flac files make 4.
    EXPECT_EQ(outFiles().size(), 4u) << "nothing hidden is left";
}

TEST_F(DecodedExtractTest, AnOlderFileStaysWhenTheDecodeFailsHalfWay)
{
    writeSet(wornMpegVoice());
    std::ofstream(out + "/00001.wav") << "an older file";
    const CliRun run = runCli({"extract", "--decode", setPath, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot decode voice 1 as " + out + "/00001.wav: the voice cannot be decoded past frame"),
              std::string::npos)
        << run.err;
    // Comparing the whole folder checks two things at once: the older file is untouched, and the
    // part decoded before the failure is not left under another name.
    EXPECT_EQ(outFiles(), (std::map<std::string, std::string>{{"00001.wav", "an older file"}}));
}

TEST_F(DecodedExtractTest, OptionsThatContradictAreAUsageError)
{
    writeSet(pcmWave(100));
    // In turn: a width without a decode, two output formats, two widths, an unknown format, and a
    // width that is refused even with a decode. The first element spells out its type because the
    // bare braces after it give the compiler nothing to deduce from.
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--bits=24"},
                                                    {"--decode", "--decode=flac"},
                                                    {"--decode", "--bits=24", "--bits=16"},
                                                    {"--decode=mp3"},
                                                    {"--bits=8", "--decode"}}) {
        std::vector<std::string> args = {"extract"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {setPath, out});
        EXPECT_EQ(runCli(args).exitCode, 2) << options.front();
    }
    EXPECT_TRUE(outFiles().empty());
}

TEST_F(DecodedExtractTest, ARangeOfVoicesIsDecodedAtTheChosenWidth)
{
    writeSet(pcmWave(100) + wave(200) + pcmWave(300));
    // Here --bits comes before --decode, so the order of the two is free.
    const CliRun run = runCli({"extract", "--bits=24", "--decode", setPath, out, "2", "3"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::map<std::string, std::string> files = outFiles();
    // This has to be fatal, because at() below throws for a missing name. The names keep the
    // voices' numbers in the set, 2 and 3, and do not start again from 1.
    ASSERT_EQ(files.size(), 2u);
    // 8-bit and 16-bit PCM keep their own width whatever --bits says.
    EXPECT_EQ(files.at("00002.wav").substr(34, 2), littleEndian16(8));
    // Offset 34 holds the bits per sample in a canonical header, and the samples start at 44.
    EXPECT_EQ(files.at("00003.wav").substr(34, 2), littleEndian16(16));
    EXPECT_EQ(files.at("00003.wav").substr(44), pcmWave(300).substr(44)) << "the samples bit for bit";
}

} // namespace
} // namespace sonavik
