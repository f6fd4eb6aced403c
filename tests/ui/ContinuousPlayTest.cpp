// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

using sonavik::test::pcmWave;

// Real time on SDL's dummy device: the timer, not the test, finds each voice's end.
class ContinuousPlayTest : public MainWindowFixture {
protected:
    ContinuousPlayTest() { recreateWindow(std::make_unique<sonavik::MediaPlayer>()); }
};

TEST_F(ContinuousPlayTest, PlaysThroughTheSetAndEndsIdleOnTheFirstVoice)
{
    TfrmMain& w = window();
    // 2000 frames at 8000 Hz last 250 ms, so the three voices need about 750 ms.
    chooseFile(writeFile("three.arc", pcmWave(2000) + pcmWave(2000) + pcmWave(2000)));
    w.cmd6Click();
    ASSERT_EQ(w.nVoices, 3u);
    w.cmd7->click();
    w.cmd2Click();

    std::vector<std::uint32_t> selected{w.nCurrent};
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Only a change of selection is recorded, so the 5 ms polling yields the order of the
        // voices, with the return to the first one as the last entry.
        if (w.nCurrent != selected.back())
            selected.push_back(w.nCurrent);
        if (!w.bPlaying)
            loop.quit();
    });
    watch.start(5);
    // Ends the wait if playback never stops; the check of bPlaying below then fails instead of the
    // test hanging.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();

    EXPECT_EQ(selected, (std::vector<std::uint32_t>{0, 1, 2, 0}));
    EXPECT_EQ(w.bPlaying, 0);
    EXPECT_FALSE(w.Timer->isActive());
    EXPECT_EQ(w.bLoaded, 0);
    EXPECT_TRUE(w.cmd2->isEnabled());
}

} // namespace
