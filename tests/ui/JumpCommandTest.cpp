// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/jump/TfrmJump.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using sonavik::PlayerMode;

// Drives the jump command from the menu to the playing voice. jump() queues an action and then
// runs the command; the action finds the dialog open, keeps the number it proposes and has to
// close it. The label counts voices from 1 and nCurrent from 0, so openSet(12, 2) starts on voice
// "3". Voice n lasts n times 100 ms, so the player's length tells which voice is loaded. The
// fixture owns the dialog behind the global frmJump and clears that pointer before the dialog is
// destroyed.
class JumpCommandTest : public MainWindowFixture {
protected:
    JumpCommandTest() { frmJump = &m_dialog; }
    ~JumpCommandTest() override { frmJump = nullptr; }

    // Runs the jump command. Once its dialog is open, `whileOpen` acts on it; a
    // dialog still open afterwards is a failure and is closed, so that no test
    // hangs. Returns whether the dialog opened.
    bool jump(const std::function<void(TfrmJump&)>& whileOpen)
    {
        bool opened = false;
        // Queued before the command starts, because mnuJumpClick does not return while the dialog
        // is open. If no dialog opens, the action does nothing and `opened` stays false.
        QTimer::singleShot(0, &m_dialog, [&] {
            if (!m_dialog.isVisible())
                return;
            opened = true;
            m_proposed = m_dialog.Edit1->text();
            whileOpen(m_dialog);
            if (m_dialog.isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                m_dialog.done(QDialog::Rejected);
            }
        });
        window().mnuJumpClick();
        // If the command returned without opening a dialog, the timer is still pending. It has to
        // fire now, while the locals it refers to exist.
        QApplication::processEvents();
        return opened;
    }

    // Types over the proposal and presses Enter.
    static std::function<void(TfrmJump&)> enter(const char* typed)
    {
        // Only the pointer is captured, so `typed` must outlive the returned function, as a string
        // literal does.
        return [typed](TfrmJump& d) {
            QTest::keyClicks(d.Edit1, typed);
            QTest::keyClick(d.Edit1, Qt::Key_Return);
        };
    }

    // Asks the window's flag, its timer, its buttons and the player together, so that a state
    // where they disagree does not pass as playing.
    bool transportPlays()
    {
        const TfrmMain& w = window();
        return w.bPlaying && w.Timer->isActive() && !w.cmd2->isEnabled() && w.cmd3->isEnabled() &&
            w.mp->mode() == PlayerMode::Playing;
    }

    QString voiceLabel() { return window().lblVoice->text(); }

    QString m_proposed;

private:
    TfrmJump m_dialog;
};

TEST_F(JumpCommandTest, DoesNothingWithoutAVoiceSet)
{
    // Set as if an earlier dialog had ended with OK, so a command that went on without a voice set
    // would act on it and be noticed.
    window().bDialogOK = 1;
    EXPECT_FALSE(jump([](TfrmJump& d) { d.Button1->click(); }));
    EXPECT_EQ(window().nCurrent, 0u);
    EXPECT_EQ(voiceLabel(), QStringLiteral("---"));
    EXPECT_EQ(window().bPlaying, 0);
    EXPECT_TRUE(clock().requests().empty());
}

TEST_F(JumpCommandTest, TheMenuItemRunsTheCommandAfterTheMenuHasClosed)
{
    openSet(12, 2);
    // The timer that closes the dialog is set only after trigger returns. The command therefore
    // has to wait for the event loop: a dialog opened inside trigger would have nothing to close
    // it.
    window().mnuJump->trigger();
    bool opened = false;
    QTimer::singleShot(0, frmJump, [&] {
        opened = frmJump->isVisible();
        frmJump->Button2->click();
    });
    QApplication::processEvents();
    EXPECT_TRUE(opened);
}

TEST_F(JumpCommandTest, ChosenNumberPlaysThatVoiceFromItsStart)
{
    // Numbers outside the set go to its nearest end: 0 and -5 give voice 1, and 99 gives voice 12.
    // "$A" is hexadecimal for 10.
    const struct {
        const char* typed;
        std::uint32_t voice;
    } cases[] = {{"7", 7}, {" 7", 7}, {"0", 1}, {"-5", 1}, {"99", 12}, {"$A", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        recreateWindow();
        openSet(12, 2);
        ASSERT_TRUE(jump(enter(c.typed)));
        EXPECT_EQ(m_proposed, QStringLiteral("3"));
        EXPECT_EQ(window().nCurrent, c.voice - 1);
        EXPECT_EQ(voiceLabel(), QString::number(c.voice));
        EXPECT_TRUE(transportPlays());
        EXPECT_EQ(window().bLoaded, 1);
        EXPECT_EQ(opens(), 1u);
        EXPECT_EQ(*window().mp->length(), static_cast<std::int32_t>(c.voice * 100));
        EXPECT_EQ(window().mp->position(), 0);
        EXPECT_TRUE(m_shownErrors.empty());
    }
}

TEST_F(JumpCommandTest, TheNumberOfTheHeldVoiceGoesOnWithoutALoad)
{
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        recreateWindow();
        openSet(12, 2);
        window().cmd2Click();
        playFor(40);
        if (paused)
            window().cmd3Click();
        // Voice 3 is already held, so jumping to it goes on from 40 ms, and a paused voice
        // resumes. The count of opens stays at 1 because nothing is loaded again.
        ASSERT_TRUE(jump(enter("3")));
        EXPECT_TRUE(transportPlays());
        EXPECT_EQ(window().mp->position(), 40);
        EXPECT_EQ(opens(), 1u);
        EXPECT_EQ(voiceLabel(), QStringLiteral("3"));
    }
}

TEST_F(JumpCommandTest, ANumberAboveTheCountReloadsThePlayingLastVoice)
{
    openSet(12, 11);
    window().cmd2Click();
    playFor(40);
    ASSERT_TRUE(jump(enter("99")));
    EXPECT_EQ(window().nCurrent, 11u);
    EXPECT_EQ(voiceLabel(), QStringLiteral("12"));
    EXPECT_TRUE(transportPlays());
    // The typed number is compared with the current voice before it is limited to the count. 99
    // becomes index 98, which is not 11, so voice 12 is loaded again and starts from 0.
    EXPECT_EQ(opens(), 2u) << "98 differs from 11";
    EXPECT_EQ(window().mp->position(), 0);
}

TEST_F(JumpCommandTest, CancelChangesNothing)
{
    const struct {
        const char* name;
        std::function<void(TfrmJump&)> close;
    } cases[] = {
        {"Cancel", [](TfrmJump& d) { d.Button2->click(); }},
        {"Esc", [](TfrmJump& d) { QTest::keyClick(d.Edit1, Qt::Key_Escape); }},
        {"window system", [](TfrmJump& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        for (const bool playing : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (playing ? " while playing" : " while idle"));
            recreateWindow();
            openSet(12, 2);
            if (playing) {
                window().cmd2Click();
                playFor(40);
            }
            window().bDialogOK = 1; // as an earlier OK left it
            ASSERT_TRUE(jump([&](TfrmJump& d) {
                // A valid number is typed first, so the test would notice if a cancel still used
                // the text.
                QTest::keyClicks(d.Edit1, "7");
                c.close(d);
            }));
            EXPECT_EQ(window().nCurrent, 2u);
            EXPECT_EQ(voiceLabel(), QStringLiteral("3"));
            EXPECT_EQ(transportPlays(), playing);
            EXPECT_EQ(window().bPlaying, playing ? 1 : 0);
            EXPECT_EQ(window().mp->position(), playing ? 40 : 0);
            EXPECT_EQ(opens(), playing ? 1u : 0u);
        }
    }
}

TEST_F(JumpCommandTest, TextThatIsNoNumberKeepsTheDialogOpenUntilCancel)
{
    openSet(12, 2);
    ASSERT_TRUE(jump([&](TfrmJump& d) {
        // enter returns a function, which is called here at once. The dialog stays open after it,
        // so the checks run inside the dialog's loop and Esc then ends it.
        enter("12a")(d);
        EXPECT_EQ(m_shownErrors, (std::vector<QString>{QString::fromUtf8("'12a' は数値ではありません.")}));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("12a"));
        QTest::keyClick(d.Edit1, Qt::Key_Escape);
    }));
    EXPECT_EQ(window().nCurrent, 2u);
    EXPECT_EQ(voiceLabel(), QStringLiteral("3"));
    EXPECT_EQ(window().bPlaying, 0);
    EXPECT_EQ(opens(), 0u);
}

TEST_F(JumpCommandTest, ContinuousPlayMovingOnBehindTheDialog)
{
    openSet(12, 4);
    window().cmd7->click();
    window().cmd2Click();
    ASSERT_TRUE(jump([&](TfrmJump& d) {
        EXPECT_TRUE(window().Timer->isActive()) << "the timer runs behind the dialog";
        // Voice 5 lasts exactly 500 ms, so play moves on to voice 6 while the dialog still holds
        // the 5 it proposed at its opening. Enter accepts that 5, which makes three opens in all:
        // voices 5, 6 and 5.
        playFor(500);
        EXPECT_EQ(voiceLabel(), QStringLiteral("6"));
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    }));
    EXPECT_EQ(m_proposed, QStringLiteral("5"));
    EXPECT_EQ(window().nCurrent, 4u);
    EXPECT_EQ(voiceLabel(), QStringLiteral("5"));
    EXPECT_TRUE(transportPlays());
    EXPECT_EQ(opens(), 3u) << "voice 5 is loaded again";
    EXPECT_EQ(*window().mp->length(), 500);
    EXPECT_EQ(window().mp->position(), 0);
}

} // namespace
