// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/TempVoiceFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using sonavik::test::readWholeFile;
using sonavik::test::wave;

class LoadVoiceTest : public MainWindowFixture {
protected:
    LoadVoiceTest()
    {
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
    EXPECT_TRUE(readWholeFile(sonavik::tempVoicePath()) == wave(8000 * 5 + 3840));
}

TEST_F(LoadVoiceTest, FailedReadKeepsTheVoiceInThePlayer)
{
    window().LoadVoice();
    std::filesystem::remove(pathOf("set.arc"));
    window().bLoaded = 0;
    window().nCurrent = 1;
    window().LoadVoice();
    EXPECT_EQ(status(), QString::fromUtf8("音声の読み込みに失敗しました"));
    EXPECT_EQ(window().lastFailure(), "Voice 2: " + pathOf("set.arc") + ": the file or its folder does not exist");
    EXPECT_EQ(window().bLoaded, 0);
    EXPECT_TRUE(window().mp->isHeld());
    EXPECT_TRUE(readWholeFile(sonavik::tempVoicePath()) == wave(200));
}

TEST_F(LoadVoiceTest, ClosingTheWindowReleasesThePlayerAndTheTemporaryFile)
{
    window().LoadVoice();
    window().mp->play();
    window().close();
    EXPECT_FALSE(window().mp->isHeld());
    EXPECT_FALSE(std::filesystem::exists(sonavik::tempVoicePath()));
}

} // namespace
