// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "platform/widgets/Handler.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using sonavik::PlayerMode;
using sonavik::test::pcmWave;

// Enabled states of play, pause, stop and open; then the timer and bPlaying.
const std::string kPlaying = "-EE- timer 1";
// A pause stops the timer but leaves bPlaying at 1, so bPlaying alone does not tell playing from
// paused.
const std::string kPaused = "E-E- idle 1";
// Of the three states only this one lets a set be opened.
const std::string kIdle = "E--E idle 0";

// Drives the window's play controls against a simulated clock. playFor() moves the sound and the
// window's timer on together, while clock().advance() moves only the sound, which lets a test
// stand between the end of a voice and the tick that notices it.
class TransportTest : public MainWindowFixture {
protected:
    // Folds the four buttons, the timer and bPlaying into one string, so a single comparison
    // checks the whole state and a failure shows which part differs.
    std::string state()
    {
        const TfrmMain& w = window();
        std::string states;
        for (const QWidget* button : {w.cmd2, w.cmd3, w.cmd4, w.cmd6})
            states += button->isEnabled() ? 'E' : '-';
        return states + (w.Timer->isActive() ? " timer " : " idle ") + std::to_string(w.bPlaying);
    }

    // Runs a handler as a click does: an exception goes to the exception display.
    void click(void (TfrmMain::*handler)())
    {
        sonavik::runGuarded([&] { (window().*handler)(); });
    }

    QString voiceLabel() { return window().lblVoice->text(); }
    QString timeLabel() { return window().lblTime->text(); }
    QString status() { return window().lblStatus->text(); }
};

TEST_F(TransportTest, PlayPauseAndStopFollowTheTable)
{
    openSet(3);
    window().cmd2Click();
    EXPECT_EQ(state(), kPlaying);
    EXPECT_EQ(status(), QString::fromUtf8("Voice 1(0:00)"));
    playFor(40);
    window().cmd3Click();
    EXPECT_EQ(state(), kPaused);
    EXPECT_EQ(window().mp->mode(), PlayerMode::Paused);
    EXPECT_EQ(window().mp->position(), 40);

    window().cmd2Click();
    EXPECT_EQ(state(), kPlaying);
    EXPECT_EQ(window().mp->position(), 40) << "play after pause goes on from the halted position";
    // A second play changes nothing: the position is still 40, and 20 ms later it is 60.
    window().cmd2Click();
    EXPECT_EQ(state(), kPlaying) << "play twice while playing";
    playFor(20);
    EXPECT_EQ(window().mp->position(), 60);

    // Stop returns to the start but keeps the voice loaded, so the play that follows needs no
    // second open.
    window().cmd4Click();
    EXPECT_EQ(state(), kIdle);
    EXPECT_EQ(window().mp->position(), 0);
    EXPECT_EQ(timeLabel(), "0:00");
    window().cmd2Click();
    playFor(10);
    EXPECT_EQ(window().mp->position(), 10) << "play after stop starts at the beginning";
    EXPECT_EQ(opens(), 1u) << "the voice was loaded once";
    EXPECT_TRUE(m_shownErrors.empty());
}

TEST_F(TransportTest, TheTimeLabelFollowsThePlayer)
{
    openSet(12);
    // Voice 12 is 1200 ms long, enough to pass a full second. The label drops the fraction: 999 ms
    // shows 0:00, 1000 shows 0:01, and the last check at 1199 is one millisecond before the end.
    select(11);
    window().cmd2Click();
    playFor(999);
    EXPECT_EQ(timeLabel(), "0:00");
    playFor(1);
    EXPECT_EQ(timeLabel(), "0:01");
    playFor(199);
    EXPECT_EQ(timeLabel(), "0:01");
}

TEST_F(TransportTest, EnablingARunningTimerKeepsItsPeriod)
{
    openSet(3);
    window().cmd2Click();
    // Restarting the timer would begin its period anew, so repeated clicks on play could put off
    // the tick that handles the end of a voice.
    const int running = window().Timer->timerId();
    window().cmd2Click();
    EXPECT_EQ(window().Timer->timerId(), running) << "a restarted timer gets a new id";
}

TEST_F(TransportTest, PreviousAndNextWrapAroundInEveryState)
{
    const struct {
        const char* name;
        void (TfrmMain::*step)();
        std::uint32_t from, to;
    } kSteps[] = {
        {"PreviousOnFirst", &TfrmMain::cmd1Click, 0, 11},
        {"NextOnLast", &TfrmMain::cmd5Click, 11, 0},
        {"NextInTheMiddle", &TfrmMain::cmd5Click, 4, 5},
    };
    enum class From { Idle, Playing, Paused };
    for (const auto& c : kSteps) {
        // Every step is tried from every state in a new window, so no loaded voice or position
        // carries over from the case before.
        for (From from : {From::Idle, From::Playing, From::Paused}) {
            SCOPED_TRACE(testing::Message() << c.name << " from state " << static_cast<int>(from));
            recreateWindow();
            openSet(12);
            select(c.from);
            // The idle case plays too and is then stopped, so a voice is loaded when the step is
            // made; bLoaded being 0 afterwards shows that the step gave it up.
            window().cmd2Click();
            playFor(50);
            if (from == From::Idle)
                window().cmd4Click();
            if (from == From::Paused)
                window().cmd3Click();

            (window().*c.step)();
            EXPECT_EQ(window().nCurrent, c.to);
            EXPECT_EQ(voiceLabel(), QString::number(c.to + 1));
            if (from == From::Idle) {
                EXPECT_EQ(state(), kIdle);
                EXPECT_EQ(window().bLoaded, 0);
                EXPECT_EQ(timeLabel(), "0:00") << "the player still holds the earlier voice at its start";
                continue;
            }
            // Playing and paused end alike: a step from a pause loads the selected voice and plays
            // it at once.
            EXPECT_EQ(state(), kPlaying);
            EXPECT_EQ(window().bLoaded, 1);
            EXPECT_EQ(window().mp->mode(), PlayerMode::Playing);
            EXPECT_EQ(window().mp->position(), 0) << "the selected voice plays from its start";
            // Voice lengths grow by 100 ms, so the length tells which voice was loaded: index 5
            // gives 600.
            EXPECT_EQ(*window().mp->length(), static_cast<std::int32_t>((c.to + 1) * 100));
        }
    }
}

TEST_F(TransportTest, ASetOfOneVoiceGoesOnWithoutALoad)
{
    openSet(1);
    window().cmd5Click();
    EXPECT_EQ(window().bLoaded, 0) << "idle: nothing was loaded yet";
    window().cmd2Click();
    playFor(30);
    // In a set of one voice both steps wrap to the voice already selected. It is neither loaded
    // again nor rewound, so the position stays at 30; after a pause the step just resumes it.
    window().cmd1Click();
    window().cmd5Click();
    EXPECT_EQ(state(), kPlaying);
    EXPECT_EQ(window().mp->position(), 30);
    window().cmd3Click();
    window().cmd5Click();
    EXPECT_EQ(state(), kPlaying);
    EXPECT_EQ(window().mp->position(), 30);
    EXPECT_EQ(voiceLabel(), "1");
    EXPECT_EQ(opens(), 1u);
}

TEST_F(TransportTest, TheEndOfAVoice)
{
    // Each row gives the toggles and the voice played, then what must hold after its end.
    // Continuous play from the middle loads the next voice, hence two opens; from the last voice
    // it selects the first but stays idle with nothing loaded. Repeating rewinds the same voice
    // without a new open.
    const struct {
        const char* name;
        bool continuous, repeated;
        std::uint32_t current;
        std::string after;
        std::uint32_t selected;
        std::uint8_t loaded;
        std::size_t opens;
    } kCases[] = {
        {"Neither", false, false, 4, kIdle, 4, 1, 1},
        {"ContinuousMiddle", true, false, 4, kPlaying, 5, 1, 2},
        {"ContinuousLast", true, false, 11, kIdle, 0, 0, 1},
        {"Repeated", false, true, 4, kPlaying, 4, 1, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        recreateWindow();
        openSet(12);
        window().cmd7->setChecked(c.continuous);
        window().cmd8->setChecked(c.repeated);
        select(c.current);
        window().cmd2Click();
        // For index 4 the voice lasts 500 ms: 499 are played here, and the one that follows brings
        // the end.
        playFor((c.current + 1) * 100 - 1);
        EXPECT_EQ(state(), kPlaying) << "one millisecond before the end";
        playFor(1);
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(window().nCurrent, c.selected);
        EXPECT_EQ(voiceLabel(), QString::number(c.selected + 1));
        EXPECT_EQ(window().bLoaded, c.loaded);
        EXPECT_EQ(opens(), c.opens);
        EXPECT_EQ(window().mp->position(), 0);
        EXPECT_EQ(timeLabel(), "0:00");
    }
}

TEST_F(TransportTest, ContinuousPlayWalksThroughTheSetAndStopsOnTheFirstVoice)
{
    openSet(3);
    window().cmd7->click();
    window().cmd2Click();
    for (std::uint32_t voice = 0; voice < 3; ++voice) {
        // The length is checked before each voice is played out, so the loop meets 100, 200 and
        // 300 in turn, each loaded by the end of the voice before.
        EXPECT_EQ(*window().mp->length(), static_cast<std::int32_t>((voice + 1) * 100));
        playFor((voice + 1) * 100);
    }
    EXPECT_EQ(state(), kIdle);
    EXPECT_EQ(voiceLabel(), "1");
    EXPECT_EQ(window().bLoaded, 0);
    EXPECT_EQ(*window().mp->length(), 300) << "the player still holds the last voice";
    window().cmd2Click();
    EXPECT_EQ(*window().mp->length(), 100) << "the next play loads voice 1";
}

TEST_F(TransportTest, AToggleChangedWhilePlayingTakesEffectAtTheEnd)
{
    openSet(3);
    window().cmd2Click();
    playFor(50);
    // Set at 50 ms of a 100 ms voice; the toggle is looked at when the voice ends, so the next 50
    // ms lead to a repeat.
    window().cmd8->click();
    playFor(50);
    EXPECT_EQ(state(), kPlaying) << "repeated";
    // Switching continuous play on switches repeat off. The repeated voice then plays its 100 ms
    // and voice 2 follows.
    window().cmd7->click();
    EXPECT_FALSE(window().cmd8->isChecked());
    playFor(100);
    EXPECT_EQ(window().nCurrent, 1u) << "continuous";
    // A second click switches continuous play off, and voice 2 ends after its 200 ms with nothing
    // to follow.
    window().cmd7->click();
    playFor(200);
    EXPECT_EQ(state(), kIdle) << "neither";
    EXPECT_EQ(window().nCurrent, 1u);
}

TEST_F(TransportTest, AVoiceShorterThanOneTickEndsAtTheFirstTick)
{
    chooseFile(writeFile("short.arc", pcmWave(40)));
    window().cmd6Click();
    window().cmd2Click();
    playFor(200);
    EXPECT_EQ(state(), kIdle);
}

TEST_F(TransportTest, PauseBetweenTheEndAndTheTickRestartsTheVoice)
{
    openSet(3);
    window().cmd2Click();
    // Moves the sound exactly to the end of the 100 ms voice without letting the timer tick, so
    // the window still takes it as playing when pause is clicked.
    clock().advance(100 * kFramesPerMs);
    window().cmd3Click();
    EXPECT_EQ(state(), kPaused) << "no tick comes, so the end is not handled";
    window().cmd2Click();
    // The halted position is the end of the voice, so play begins again at 0 and stands at 10
    // after 10 ms.
    playFor(10);
    EXPECT_EQ(window().mp->position(), 10);
}

TEST_F(TransportTest, ExitWhilePlayingStopsTheSoundAndRemovesTheTemporaryFile)
{
    openSet(3);
    window().cmd2Click();
    window().mnuExitClick();
    EXPECT_FALSE(window().mp->isHeld());
    // The device has to be given back as the last request, with nothing asked of it afterwards.
    EXPECT_EQ(clock().requests().back(), "close");
    EXPECT_FALSE(std::filesystem::exists(window().mp->fileName()));
}

} // namespace
