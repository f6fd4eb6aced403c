// SPDX-License-Identifier: GPL-3.0-or-later
// Loads and saves that take long: the window stays alive, takes no command
// meanwhile, and a close or a stop signal cancels them.
#include "app/TerminationSignals.h"
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "platform/widgets/Handler.h"
#include "tests/support/SlowReadFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/main/OpenFileDialog.h"
#include "voiceset/RangeCopy.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>

namespace {

using namespace std::chrono_literals;
using sonavik::test::readWholeFile;

// Both are compared with status(), which gives the label's text as UTF-8 bytes.
constexpr char kLoadFailed[] = "音声の読み込みに失敗しました";
constexpr char kSaveFailed[] = "音声の保存に失敗しました";

// A set of two voices of four copy chunks each, on a disk so slow that every
// chunk takes 150 ms: the window handles its messages after each.
class LongWorkTest : public MainWindowFixture {
protected:
    LongWorkTest()
    {
        // The second voice gets half the frames of the first, so the size of a copied file tells
        // which voice it holds.
        const auto frames = static_cast<std::uint32_t>(2 * sonavik::kCopyChunk);
        m_voice = sonavik::test::pcmWave(frames);
        chooseFile(writeFile("set.arc", "ARC0" + m_voice + sonavik::test::pcmWave(frames / 2)));
        // The set is opened before the clock is replaced, so the slow clock applies only to the
        // loads and saves of the tests.
        window().cmd6Click();
        // Each reading moves the clock on by 150 ms. No real time passes, yet the work finds at
        // every look that it is time to handle messages.
        window().setScanClock([this] { return m_clock.now += 150ms; });
        window().strSaveDir = m_target.root().string();
    }

    // Runs `step` at the first message handling of the work that follows.
    static void duringTheWork(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

    std::string status() { return window().lblStatus->text().toStdString(); }

    std::string m_voice;
    sonavik::test::TempDir m_target;

private:
    sonavik::test::FakeClock m_clock;
};

TEST_F(LongWorkTest, ALongLoadRepaintsButTakesNoInput)
{
    std::string shown;
    // The step runs inside cmd2Click(), so the locals it captures by reference are still alive.
    duringTheWork([&] {
        shown = status();
        QTest::keyClick(&window(), Qt::Key_Right);
        QTest::mouseClick(window().cmd5, Qt::LeftButton);
        QTest::mouseClick(window().cmd6, Qt::LeftButton);
    });
    window().cmd2Click();
    // Delivers whatever is still waiting. Input that was merely put off during the load would act
    // here and change nCurrent.
    QApplication::processEvents();
    EXPECT_EQ(shown, "Voice 1を読み込み中...");
    EXPECT_EQ(window().nCurrent, 0u) << "neither the key nor the click moved on, then or later";
    EXPECT_EQ(window().bPlaying, 1);
    EXPECT_EQ(opens(), 1u);
    QTest::mouseClick(window().cmd5, Qt::LeftButton);
    EXPECT_EQ(window().nCurrent, 1u) << "input counts again after the load";
}

TEST_F(LongWorkTest, ATimerTickDuringTheJumpsLoadIsNoEndOfTheVoice)
{
    // Turns continuous play on, so that a tick taken for the end of the voice would move on to
    // another one.
    window().cmd7->click();
    window().cmd2Click();
    ASSERT_EQ(window().bPlaying, 1);
    // The timer runs on through the jump's load, during which the player holds nothing.
    duringTheWork([this] { sonavik::runGuarded([this] { window().TimerTimer(); }); });
    window().playVoice(1);
    EXPECT_TRUE(m_shownErrors.empty());
    EXPECT_EQ(window().nCurrent, 1u) << "no continuous play moved on inside the load";
    EXPECT_EQ(window().mp->mode(), sonavik::PlayerMode::Playing);
    // The first load comes from cmd2Click(), the second from playVoice(1). A third would mean that
    // the tick had started one of its own.
    EXPECT_EQ(opens(), 2u) << "one load for each voice played; none inside the jump's";
}

TEST_F(LongWorkTest, PlayOrPauseAskedDuringALoadDoesNothing)
{
    // As the voice list asks, past the input the load throws away.
    duringTheWork([this] { sonavik::runGuarded([this] { window().playOrPause(); }); });
    window().cmd2Click();
    EXPECT_TRUE(m_shownErrors.empty());
    EXPECT_EQ(window().mp->mode(), sonavik::PlayerMode::Playing);
    EXPECT_EQ(window().bPlaying, 1);
    // cmd2 off and cmd3 on is how the buttons stand while a voice plays, so the call inside the
    // load has not turned them round.
    EXPECT_FALSE(window().cmd2->isEnabled());
    EXPECT_TRUE(window().cmd3->isEnabled());
    EXPECT_EQ(opens(), 1u);
}

TEST_F(LongWorkTest, ACloseOrAStopSignalEndsALoadAsAFailedLoad)
{
    const struct {
        const char* name;
        std::function<void()> stop;
    } cases[] = {
        {"Close", [this] { window().close(); }},
        {"Sigterm", [] { std::raise(SIGTERM); }},
        {"Sighup", [] { std::raise(SIGHUP); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case closes its window, so the next one needs a new window, with the set opened
        // again and the clock put in again.
        recreateWindow();
        window().cmd6Click();
        // std::function must be copyable, and its copies have to share one clock, so the clock
        // sits in a shared_ptr that the lambda owns.
        window().setScanClock([clock = std::make_shared<sonavik::test::FakeClock>()] { return clock->now += 150ms; });
        // Must exist before the signal is raised, since by default SIGTERM and SIGHUP end the
        // whole test process. It turns them into a close of the window, so the three cases expect
        // the same result.
        const sonavik::TerminationSignals stopSignals([this] { window().close(); });
        duringTheWork(c.stop);
        window().cmd2Click();
        EXPECT_FALSE(window().isVisible());
        EXPECT_EQ(status(), kLoadFailed);
        EXPECT_NE(window().lastFailure().find("中止しました"), std::string::npos) << window().lastFailure();
        EXPECT_FALSE(window().mp->isHeld());
        // The load was cancelled while copying, so the player was never given the voice.
        EXPECT_EQ(opens(), 0u);
        EXPECT_FALSE(std::filesystem::exists(window().tempVoice().path()));
        EXPECT_TRUE(m_shownErrors.empty()) << "the closed window tries no play";
    }
}

TEST_F(LongWorkTest, ACloseDuringASaveDiscardsTheVoiceAndKeepsTheOlderFile)
{
    // Stands under the name that voice 0 is saved by, so a save that wrote straight to its target
    // would destroy it.
    const std::string older = m_target.write("00001.wav", "the older file");
    duringTheWork([this] { window().close(); });
    // SaveVoices() returns what failed; an empty result means that all voices were saved.
    EXPECT_FALSE(window().SaveVoices({0}, sonavik::SaveRun::UntilFailure).empty());
    EXPECT_EQ(status(), kSaveFailed);
    EXPECT_EQ(readWholeFile(older), "the older file");
    // Counts the entries of the folder: 1 is the older file alone.
    const auto left = std::distance(std::filesystem::directory_iterator(m_target.root()), {});
    EXPECT_EQ(left, 1) << "no partial file beside it";
}

TEST_F(LongWorkTest, ALongSaveRepaintsButTakesNoInput)
{
    std::string shown;
    duringTheWork([&] {
        shown = status();
        QTest::mouseClick(window().cmd5, Qt::LeftButton);
    });
    EXPECT_TRUE(window().SaveVoices({0}, sonavik::SaveRun::UntilFailure).empty());
    EXPECT_EQ(shown, "Voice 1を保存中...");
    // The click on cmd5 came during the save and was dropped, so the first voice is still the
    // current one.
    EXPECT_EQ(window().nCurrent, 0u);
    EXPECT_TRUE(readWholeFile(m_target.path("00001.wav")) == m_voice);
}

TEST_F(LongWorkTest, TwoWindowsPlayingAtOnceKeepTheirOwnVoices)
{
    const std::string set = pathOf("set.arc");
    TfrmMain second(std::make_unique<sonavik::MediaPlayer>(std::make_unique<sonavik::ManualClock>()));
    second.OpenDialog->setChooser([set] { return set; });
    second.cmd6Click();
    window().cmd2Click();
    // Moves the second window to the other voice before it plays, so the two temporary files must
    // differ in content.
    second.cmd5Click();
    second.cmd2Click();
    // Never used again: building it is the test, as the start of another window must leave the
    // files of the running ones alone.
    TfrmMain third(std::make_unique<sonavik::MediaPlayer>(std::make_unique<sonavik::ManualClock>()));
    EXPECT_NE(window().tempVoice().path(), second.tempVoice().path());
    EXPECT_TRUE(readWholeFile(window().tempVoice().path()) == m_voice) << "the second window's start and load left it";
    // With a header of 44 bytes and D bytes of samples, m_voice has 44 + D. Half of that plus 22
    // is 44 + D / 2, a full header and half the samples, which is the second voice.
    EXPECT_EQ(readWholeFile(second.tempVoice().path()).size(), m_voice.size() / 2 + 22);
    second.close();
    // Closing a window removes its own temporary file and must not touch the one the first window
    // is playing.
    EXPECT_TRUE(std::filesystem::exists(window().tempVoice().path()));
}

} // namespace
