// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/TempVoiceFile.h"
#include "tests/support/SetChanges.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/main/EMCIDeviceError.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using sonavik::test::readWholeFile;
using sonavik::test::wave;

// Checks how LoadVoice() brings a voice of the open set into the player, and what is left when it
// fails. The constructor writes a set of two voices and opens it through cmd6Click(). The tests
// then choose a voice by nCurrent, call LoadVoice() and look at the status line, lastFailure(),
// bLoaded, the player and the temporary file. nCurrent counts from 0 while the texts count from 1,
// so nCurrent 1 is "Voice 2".
class LoadVoiceTest : public MainWindowFixture {
protected:
    LoadVoiceTest()
    {
        // The voices differ in length, so a wrong one in the player shows. The second has 3840
        // beyond 8000 * 5, which the status line leaves out of its "0:05".
        chooseFile(writeFile("set.arc", "head" + wave(200) + wave(8000 * 5 + 3840)));
        window().cmd6Click();
    }

    QString status() { return window().lblStatus->text(); }
};

TEST_F(LoadVoiceTest, CopiesTheCurrentVoiceIntoThePlayer)
{
    window().nCurrent = 1;
    window().LoadVoice();
    EXPECT_EQ(status(), QString::fromUtf8("Voice 2(0:05)"));
    EXPECT_EQ(window().bLoaded, 1);
    EXPECT_TRUE(window().mp->isHeld());
    // Compared inside EXPECT_TRUE, so that a failure does not print the bytes of both files.
    EXPECT_TRUE(readWholeFile(window().tempVoice().path()) == wave(8000 * 5 + 3840));
}

TEST_F(LoadVoiceTest, FailedReadLeavesNothingInThePlayer)
{
    // Puts voice 1 into the player first; only then can the test show that a failed load takes it
    // out again.
    window().LoadVoice();
    std::filesystem::remove(pathOf("set.arc"));
    window().bLoaded = 0;
    window().nCurrent = 1;
    window().LoadVoice();
    EXPECT_EQ(status(), QString::fromUtf8("音声の読み込みに失敗しました"));
    EXPECT_EQ(window().lastFailure(), "Voice 2: " + pathOf("set.arc") + ": ファイルかそのフォルダがありません");
    EXPECT_EQ(window().bLoaded, 0);
    EXPECT_FALSE(window().mp->isHeld()) << "voice 1 would play as voice 2";
}

TEST_F(LoadVoiceTest, ASetChangedOrReplacedSinceTheOpenFailsTheLoad)
{
    const std::string set = readWholeFile(pathOf("set.arc"));
    for (const sonavik::test::SetChange& change : sonavik::test::kSetChanges) {
        SCOPED_TRACE(change.name);
        // Writes the original bytes back and opens them again, so each change is tried alone on a
        // set that was sound when opened.
        writeFile("set.arc", set);
        window().cmd6Click();
        window().LoadVoice();
        change.apply(pathOf("set.arc"));
        window().bLoaded = 0;
        window().nCurrent = 1;
        window().LoadVoice();
        EXPECT_EQ(status(), QString::fromUtf8("音声の読み込みに失敗しました"));
        EXPECT_EQ(window().lastFailure(), "Voice 2: " + pathOf("set.arc") + ": 音声セットが変更されました");
        EXPECT_FALSE(window().mp->isHeld()) << "voice 1 would play as voice 2";
    }
}

TEST_F(LoadVoiceTest, RefusedOpenSaysTheVoiceCannotPlay)
{
    // A wave signature whose fmt chunk is damaged: found by the scan, refused by the player.
    const std::string damaged("RIFF\x0c\x00\x00\x00WAVEfmt \xff\xff\xff\xff", 20);
    // The damaged voice comes second, hence nCurrent 1 below. Its length of 20 is given by hand,
    // since the literal holds zero bytes that would otherwise end the string early.
    chooseFile(writeFile("damaged.arc", "head" + wave(200) + damaged));
    window().cmd6Click();
    window().nCurrent = 1;
    EXPECT_THROW(window().LoadVoice(), sonavik::EMCIDeviceError);
    EXPECT_EQ(status(), QString::fromUtf8("Voice 2を再生できません"));
    EXPECT_EQ(window().bLoaded, 0);
    // rfind() with position 0 looks only at the start, so this asks whether the text begins with
    // "Voice 2: ".
    EXPECT_EQ(window().lastFailure().rfind("Voice 2: ", 0), 0u);
}

TEST_F(LoadVoiceTest, AVoiceThePlayerRefusesIsToldInJapaneseWithItsFormatTag)
{
    std::string unknown = sonavik::test::pcmWave(800);
    // In this header the format tag lies at byte 20 and the channel count at 22. The tag becomes
    // 0x0270 + 0x1000 = 0x1270, the number the message shows.
    unknown.replace(20, 2, sonavik::test::littleEndian16(0x0270 + 0x1000));
    // Keeps the unknown tag as well. The message expected is the one about channels, so that check
    // has to come before the search for a decoder.
    std::string headerless = unknown;
    headerless.replace(22, 2, sonavik::test::littleEndian16(0));
    const struct {
        const char* name;
        std::string voice;
        const char* text;
    } kRefused[] = {
        {"NoDecoder", unknown, "この音声の形式 (0x1270) は再生できません"},
        {"NoChannels", headerless, "音声のチャンネル数が 0 です"},
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.name);
        chooseFile(writeFile("refused.arc", "head" + c.voice));
        window().cmd6Click();
        // Caught by hand because the text is compared too; ADD_FAILURE covers a load that returns
        // without throwing.
        try {
            window().LoadVoice();
            ADD_FAILURE() << "the voice played";
        } catch (const sonavik::EMCIDeviceError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(LoadVoiceTest, ClosingTheWindowReleasesThePlayerAndTheTemporaryFile)
{
    window().LoadVoice();
    // Playback is running when the window closes, so close() has to end it before the file can go.
    EXPECT_TRUE(window().mp->play());
    window().close();
    EXPECT_FALSE(window().mp->isHeld());
    EXPECT_FALSE(std::filesystem::exists(window().tempVoice().path()));
}

} // namespace
