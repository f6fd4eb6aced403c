// SPDX-License-Identifier: GPL-3.0-or-later
// The voice list's strip on the manual clock: the playhead, seeking, the peaks and the volume.
#include "ui/list/VoiceStrip.h"
#include "base/TimeText.h"
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/list/VoiceListWindow.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using sonavik::VoiceListWindow;
using sonavik::VoiceStrip;
using Clock = std::chrono::steady_clock;

// Drives the strip through the real main window and list, with two clocks that move separately.
// playFor() advances the player, while m_now is the time the strip sees; it moves only when a test
// adds to it. followPlayer() makes the strip take over the player's position, and shownPosition()
// then adds what has passed on m_now since. A set must be open before openStrip(), because the
// list does not open without one.
class VoiceStripTest : public MainWindowFixture {
protected:
    VoiceStripTest()
    {
        // The volume is kept in the settings: not in the user's own.
        const std::string folder = std::filesystem::path(m_settings.path("x")).parent_path().string();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder));
    }

    VoiceStrip& openStrip()
    {
        window().mnuListClick();
        VoiceStrip& strip = *window().frmList->strip;
        // Still, so that the place shown is the one taken, moved on only as the test says.
        strip.setClock([this] { return m_now; });
        return strip;
    }

    // `share` runs from 0 at the left edge to 1 at the right. It is scaled by width - 1 because
    // the last pixel inside the widget has that x; a click at x = width would miss it.
    void clickAt(VoiceStrip& strip, double share)
    {
        const int x = static_cast<int>(share * (strip.waveform->width() - 1));
        QTest::mouseClick(strip.waveform, Qt::LeftButton, Qt::NoModifier, QPoint(x, strip.waveform->height() / 2));
    }

    Clock::time_point m_now = Clock::now();

private:
    sonavik::test::TempDir m_settings;
};

TEST_F(VoiceStripTest, ThePlayheadFollowsSeeksContinuousPlayAndStop)
{
    openSet(3);
    VoiceStrip& strip = openStrip();
    EXPECT_EQ(strip.shownPosition(), std::nullopt) << "nothing loaded yet";
    window().cmd7->click();
    window().cmd2Click();
    // Voice 1 lasts 100 ms. The strip takes over 40, shows 40 + 30 = 70 after the first step of
    // m_now, and stops at 100 although the second step would lead to 1070.
    playFor(40);
    strip.followPlayer();
    EXPECT_EQ(strip.shownPosition(), 40);
    m_now += std::chrono::milliseconds(30);
    EXPECT_EQ(strip.shownPosition(), 70) << "moves on smoothly between the ticks";
    m_now += std::chrono::milliseconds(1000);
    EXPECT_EQ(strip.shownPosition(), 100) << "but never past the voice's end";

    window().cmd3Click();
    strip.followPlayer();
    // Half of 100 ms is 50. The time label cuts that to tenths and so still reads 0:00.0, and
    // seeking leaves the player paused.
    clickAt(strip, 0.5);
    EXPECT_EQ(strip.shownPosition(), 50);
    EXPECT_EQ(window().mp->position(), 50);
    EXPECT_EQ(window().lblTime->text(), QString::fromStdString(sonavik::timeText(50)));
    EXPECT_EQ(strip.timeLabel->text(), QStringLiteral("0:00.0 / 0:00.1"));
    EXPECT_EQ(window().mp->mode(), sonavik::PlayerMode::Paused);

    // Played on from the middle: 50 ms more end voice 1, and continuous play moves to voice 2.
    window().cmd2Click();
    playFor(50);
    playFor(1);
    ASSERT_EQ(window().nCurrent, 1U);
    playFor(20);
    strip.followPlayer();
    EXPECT_EQ(strip.shownPosition(), window().mp->position());
    EXPECT_EQ(*window().mp->length(), 200);

    window().cmd4Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip.shownPosition() == 0; }, 5000))
        << "the strip sees a stop without the timer, which stopped";
}

TEST_F(VoiceStripTest, KeysStepFiveSecondsAndAClickPastTheEndEndsTheVoice)
{
    // 12 * 8000 samples at 8000 Hz are 12 seconds, room for two steps of five seconds before the
    // end.
    std::string set = "ARC0" + sonavik::test::pcmWave(12 * 8000, 8000);
    chooseFile(writeFile("long.arc", set));
    window().cmd6Click();
    VoiceStrip& strip = openStrip();
    // Played and paused at once, so the position moves by the keys alone.
    window().cmd2Click();
    window().cmd3Click();
    // The keys go to the list's window, as when the user works in it.
    QApplication::setActiveWindow(window().frmList);
    strip.waveform->setFocus();
    QTest::keyClick(strip.waveform, Qt::Key_Right);
    EXPECT_EQ(window().mp->position(), 5000);
    QTest::keyClick(strip.waveform, Qt::Key_Right);
    QTest::keyClick(strip.waveform, Qt::Key_Left);
    EXPECT_EQ(window().mp->position(), 5000);
    // The first Left goes from 5000 to 0; the second has nowhere to go and must stay at 0.
    QTest::keyClick(strip.waveform, Qt::Key_Left);
    QTest::keyClick(strip.waveform, Qt::Key_Left);
    EXPECT_EQ(window().mp->position(), 0);
    clickAt(strip, 1.0);
    EXPECT_EQ(window().bPlaying, 0) << "the end of the voice, as when it plays there";
    EXPECT_TRUE(window().cmd2->isEnabled());
}

TEST_F(VoiceStripTest, PeaksComeInTheBackgroundAreKeptAndARefusedVoiceSaysWhy)
{
    std::string unknown = sonavik::test::pcmWave(800);
    // Replaces the format tag with one that no decoder knows, leaving the rest of the wave valid.
    unknown.replace(20, 2, sonavik::test::littleEndian16(0x1234));
    chooseFile(writeFile("two.arc", "ARC0" + sonavik::test::pcmWave(8000) + unknown));
    window().cmd6Click();
    VoiceStrip& strip = openStrip();
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip.waveform->peaks().complete(); }, 20000));
    window().cmd5Click();
    // Waits for `finished` and not complete(): a refused voice ends its reading without a full set
    // of peaks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip.waveform->peaks().finished; }, 20000));
    EXPECT_TRUE(strip.waveform->reasonText().startsWith(QString::fromUtf8("再生できません: ")))
        << strip.waveform->reasonText().toStdString();
    // No wait follows, so the first voice's peaks have to be there at once and not be read again.
    window().cmd1Click();
    EXPECT_TRUE(strip.waveform->peaks().complete()) << "kept from the first time";
}

TEST_F(VoiceStripTest, TheVolumeReachesThePlayerAndIsRemembered)
{
    openSet(1);
    VoiceStrip& strip = openStrip();
    // The slider counts in percent, so 40 is a volume of 0.4. Muting stores 0 as the remembered
    // volume too, and the second click has to bring back 0.4 in both places.
    strip.volumeSlider->setValue(40);
    EXPECT_FLOAT_EQ(window().mp->volume(), 0.4F);
    strip.muteButton->click();
    EXPECT_EQ(window().mp->volume(), 0.0F);
    EXPECT_EQ(sonavik::rememberedVolume(), 0.0F);
    strip.muteButton->click();
    EXPECT_FLOAT_EQ(sonavik::rememberedVolume(), 0.4F);
    recreateWindow();
    EXPECT_FLOAT_EQ(window().mp->volume(), 0.4F) << "from the start, before the list opens";
}

} // namespace
