// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/extract/TfrmExtract.h"
#include "ui/jump/TfrmJump.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// Sends keys to the main window and checks which control each one reaches, and what that does to
// playback, focus and the menu items. enter() builds a fresh window, brings it into one of the
// states and then connects a recorder to each button and menu item under test. press() calls
// enter(), sends the key and returns the names recorded in m_pressed. Recorders are tied to the
// widgets of one window, so a test that reads pressed() must call enter() first. Scanning is
// special: enter() leaves the window idle, and press() starts the scan with the key already
// queued.
enum class State { NoSet, Idle, Playing, Paused, Scanning };

const char* nameOf(State state)
{
    // at() throws std::out_of_range for a state without an entry, so a new State needs a name here
    // as well.
    static const std::map<State, const char*> names{{State::NoSet, "no set"},
                                                    {State::Idle, "idle"},
                                                    {State::Playing, "playing"},
                                                    {State::Paused, "paused"},
                                                    {State::Scanning, "scanning"}};
    return names.at(state);
}

// Records which control a key pressed: a button's click or a menu item's trigger,
// the signals that run their handlers.
class KeyboardTest : public MainWindowFixture {
protected:
    KeyboardTest()
    {
        frmJump = &m_jump;
        frmExtract = &m_extract;
    }
    ~KeyboardTest() override
    {
        // The forms are members of this class and are destroyed before the MainWindowFixture part,
        // so the pointers are cleared while the forms still exist.
        frmJump = nullptr;
        frmExtract = nullptr;
    }

    void enter(State state)
    {
        // Each state starts from a new window, so nothing a former key did carries over, not even
        // a window closed by Ctrl+Q.
        recreateWindow();
        if (state != State::NoSet)
            openSet(3, 1);
        // Comes after the set is opened: from here on the chooser has no path to give, so a key
        // that presses cmd6 brings in no other set.
        chooseFile(std::nullopt);
        if (state == State::Playing || state == State::Paused)
            window().cmd2Click();
        // Paused is reached through Playing: cmd2Click() has already run for both states, and
        // cmd3Click() then pauses.
        if (state == State::Paused)
            window().cmd3Click();
        // Qt matches a window's shortcuts only while that window is active.
        QApplication::setActiveWindow(&window());
        // Last, so that m_pressed is empty when the key comes, and the recorders sit on the
        // widgets of the window just built.
        recordPresses();
    }

    // Presses `key` in `state` and returns the control it pressed, or "".
    std::string press(State state, const QKeySequence& key)
    {
        enter(state);
        if (state == State::Scanning) {
            // 300 * 8192 = 2457600 bytes without a wave signature give the scan enough work to
            // handle events before it ends.
            chooseFile(writeFile("large.arc", std::string(300 * 8192, 'x')));
            // Queued before cmd6Click(), because that call returns only when the scan is over. The
            // timer fires when the scan first handles events, so the key arrives in the middle of
            // it.
            QTimer::singleShot(0, [&] { sendKey(key); });
            window().cmd6Click();
        } else {
            sendKey(key);
        }
        return m_pressed;
    }

    // The controls pressed since the last enter().
    const std::string& pressed() const { return m_pressed; }

private:
    void sendKey(const QKeySequence& key)
    {
        // Whatever the key opens (the menu, a dialog) is closed again at once.
        QTimer closer;
        // A menu or dialog run by the key has its own event loop and holds up keyClick() until it
        // closes. The timer fires inside that loop and repeats, so windows opened one after
        // another are closed too.
        QObject::connect(&closer, &QTimer::timeout, [] { closeOpenWindows(); });
        closer.start(0);
        // Only the first key combination of the sequence is sent, so a sequence of several chords
        // would be cut short.
        QTest::keyClick(&window(), key[0].key(), key[0].keyboardModifiers());
        QApplication::processEvents();
    }

    static void closeOpenWindows()
    {
        // The popup goes first, as it may lie over a dialog. Nested popups take one tick each.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    }

    void recordPresses()
    {
        m_pressed.clear();
        TfrmMain& w = window();
        // Names are appended, so a key that pressed both cmd2 and cmd3 would give "cmd2cmd3" and
        // fail the comparison. A disabled button emits no clicked(), and the direct calls of
        // cmd2Click() and its like emit none either.
        const std::map<std::string, QAbstractButton*> buttons{
            {"cmd0", w.cmd0}, {"cmd1", w.cmd1}, {"cmd2", w.cmd2}, {"cmd3", w.cmd3}, {"cmd4", w.cmd4},
            {"cmd5", w.cmd5}, {"cmd6", w.cmd6}, {"cmd7", w.cmd7}, {"cmd8", w.cmd8}, {"btnCancel", w.btnCancel}};
        for (const auto& [name, button] : buttons)
            QObject::connect(button, &QAbstractButton::clicked, [this, name] { m_pressed += name; });
        const std::map<std::string, QAction*> items{
            {"mnuJump", w.mnuJump}, {"mnuExtract", w.mnuExtract}, {"mnuExit", w.mnuExit}};
        for (const auto& [name, item] : items)
            QObject::connect(item, &QAction::triggered, [this, name] { m_pressed += name; });
    }

    TfrmJump m_jump;
    TfrmExtract m_extract;
    std::string m_pressed;
};

// Runs 15 keys in 5 states, each on a window of its own. A state left out of a row means that the
// key must press nothing there.
TEST_F(KeyboardTest, EachKeyPressesItsControlExactlyWhileItIsEnabled)
{
    struct Row {
        const char* key;
        QKeySequence sequence;
        std::map<State, std::string> pressed;
    };
    // One key serves both ways: it presses cmd3 while a voice plays and cmd2 when idle or paused.
    const std::map<State, std::string> transport{
        {State::Idle, "cmd2"}, {State::Playing, "cmd3"}, {State::Paused, "cmd2"}};
    const std::map<State, std::string> menu{
        {State::NoSet, "cmd0"}, {State::Idle, "cmd0"}, {State::Playing, "cmd0"}, {State::Paused, "cmd0"}};
    // For controls that need an open set: NoSet and Scanning are left out, so the key must do
    // nothing in them.
    const auto withSet = [](const char* control) {
        return std::map<State, std::string>{
            {State::Idle, control}, {State::Playing, control}, {State::Paused, control}};
    };
    const Row rows[] = {
        {"Space", QKeySequence(Qt::Key_Space), transport},
        {"Enter", QKeySequence(Qt::Key_Return), transport},
        {"Left", QKeySequence(Qt::Key_Left), withSet("cmd1")},
        {"Right", QKeySequence(Qt::Key_Right), withSet("cmd5")},
        {"Ctrl+O", QKeySequence(Qt::CTRL | Qt::Key_O), {{State::NoSet, "cmd6"}, {State::Idle, "cmd6"}}},
        {"Ctrl+J", QKeySequence(Qt::CTRL | Qt::Key_J), withSet("mnuJump")},
        {"Ctrl+S", QKeySequence(Qt::CTRL | Qt::Key_S), withSet("mnuExtract")},
        {"S", QKeySequence(Qt::Key_S), {{State::Playing, "cmd4"}, {State::Paused, "cmd4"}}},
        {"C",
         QKeySequence(Qt::Key_C),
         {{State::NoSet, "cmd7"}, {State::Idle, "cmd7"}, {State::Playing, "cmd7"}, {State::Paused, "cmd7"}}},
        {"R",
         QKeySequence(Qt::Key_R),
         {{State::NoSet, "cmd8"}, {State::Idle, "cmd8"}, {State::Playing, "cmd8"}, {State::Paused, "cmd8"}}},
        {"Esc", QKeySequence(Qt::Key_Escape), {{State::Scanning, "btnCancel"}}},
        {"F10", QKeySequence(Qt::Key_F10), menu},
        {"Shift+F10", QKeySequence(Qt::SHIFT | Qt::Key_F10), menu},
        {"Menu", QKeySequence(Qt::Key_Menu), menu},
        {"Ctrl+Q",
         QKeySequence(Qt::CTRL | Qt::Key_Q),
         {{State::NoSet, "mnuExit"},
          {State::Idle, "mnuExit"},
          {State::Playing, "mnuExit"},
          {State::Paused, "mnuExit"},
          {State::Scanning, "mnuExit"}}},
    };
    for (const Row& row : rows) {
        for (State state : {State::NoSet, State::Idle, State::Playing, State::Paused, State::Scanning}) {
            SCOPED_TRACE(std::string(row.key) + " " + nameOf(state));
            const auto expected = row.pressed.find(state);
            // "S" in Idle has no entry, so press() must return ""; in Playing it must return
            // "cmd4".
            EXPECT_EQ(press(state, row.sequence), expected == row.pressed.end() ? "" : expected->second);
        }
    }
}

TEST_F(KeyboardTest, SpacePlaysPausesAndPlaysOn)
{
    enter(State::Idle);
    QTest::keyClick(&window(), Qt::Key_Space);
    EXPECT_EQ(window().bPlaying, 1);
    EXPECT_TRUE(window().Timer->isActive());
    QTest::keyClick(&window(), Qt::Key_Space);
    EXPECT_FALSE(window().Timer->isActive()) << "paused";
    EXPECT_TRUE(window().cmd2->isEnabled());
    // nCurrent counts from 0, so 2 is the third voice of the set. The timer must run again without
    // another Space.
    QTest::keyClick(&window(), Qt::Key_Right);
    EXPECT_EQ(window().nCurrent, 2u);
    EXPECT_TRUE(window().Timer->isActive()) << "next while paused plays the voice it selects";
}

TEST_F(KeyboardTest, SpaceFollowsTheTransportWhateverTheButtonsShow)
{
    enter(State::Playing);
    // Both cmd2 and cmd3 are now enabled, so a Space that went by the enabled button could press
    // the wrong one. The player's mode has to decide.
    window().cmd2->setEnabled(true);
    QTest::keyClick(&window(), Qt::Key_Space);
    EXPECT_EQ(window().mp->mode(), sonavik::PlayerMode::Paused) << "a playing voice pauses";
    EXPECT_FALSE(window().Timer->isActive());
    window().cmd3->setEnabled(true);
    QTest::keyClick(&window(), Qt::Key_Space);
    EXPECT_EQ(window().mp->mode(), sonavik::PlayerMode::Playing) << "a paused voice plays on";
    EXPECT_TRUE(window().Timer->isActive());
    EXPECT_TRUE(m_shownErrors.empty());
}

TEST_F(KeyboardTest, EscCancelsAScanAsTheCancelButtonDoes)
{
    // The wave stands behind the filler. A scan that ran to the end would count it, so nVoices at
    // 0 shows that Esc stopped the scan before.
    chooseFile(writeFile("large.arc", std::string(300 * 8192, 'x') + sonavik::test::wave(40)));
    QApplication::setActiveWindow(&window());
    QTimer::singleShot(0, [&] { QTest::keyClick(&window(), Qt::Key_Escape); });
    window().cmd6Click();
    EXPECT_EQ(window().bCancel, 1);
    EXPECT_EQ(window().lblStatus->text(), QString::fromUtf8("読み込みを中止しました"));
    EXPECT_EQ(window().nVoices, 0u);
}

TEST_F(KeyboardTest, TabShowsAFocusFrameAndSpacePressesTheControlItReached)
{
    enter(State::Idle);
    // Qt sets this attribute on a window once the focus in it has been moved by the keyboard, so
    // it must be off before the first Tab.
    EXPECT_FALSE(window().testAttribute(Qt::WA_KeyboardFocusChange));
    QTest::keyClick(&window(), Qt::Key_Space);
    EXPECT_EQ(pressed(), "cmd2") << "before Tab, Space plays";
    window().cmd4Click();
    window().cmd6->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window().cmd6, Qt::Key_Tab);
    // An assertion that stops the test, since the pictures below mean something only if cmd7 has
    // the focus.
    ASSERT_EQ(window().focusWidget(), window().cmd7);
    EXPECT_TRUE(window().testAttribute(Qt::WA_KeyboardFocusChange));
    // cmd8 is taken without the focus and cmd7 with it. After the focus moves, each button is
    // compared with its own earlier picture, as the two differ in any case.
    const QImage unfocused = window().cmd8->grab().toImage();
    const QImage focused = window().cmd7->grab().toImage();
    window().cmd8->setFocus(Qt::TabFocusReason);
    EXPECT_NE(window().cmd8->grab().toImage(), unfocused) << "the focused button shows a frame";
    EXPECT_NE(window().cmd7->grab().toImage(), focused) << "and loses it with the focus";
    QTest::keyClick(&window(), Qt::Key_Space);
    EXPECT_TRUE(window().cmd8->isChecked()) << "Space presses the focused button";
}

TEST_F(KeyboardTest, TheMenuItemsWaitForAVoiceSet)
{
    // The fixture's window has no set yet, as enter() is not called here; openSet() below must
    // enable the two items on the same window.
    EXPECT_FALSE(window().mnuJump->isEnabled());
    EXPECT_FALSE(window().mnuExtract->isEnabled());
    EXPECT_TRUE(window().mnuExit->isEnabled());
    openSet(3);
    EXPECT_TRUE(window().mnuJump->isEnabled());
    EXPECT_TRUE(window().mnuExtract->isEnabled());
    EXPECT_EQ(window().mnuJump->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
}

} // namespace
