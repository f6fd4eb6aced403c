// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/UiFont.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/jump/TfrmJump.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs the number dialog against a real main window and checks its layout, its place on the screen
// and how it answers. Data passes through the main window: a test sets nFirst, runModal() shows
// the dialog and works its controls from inside the modal loop, and afterwards the test reads
// nFirst and bDialogOK. Texts that the dialog refuses arrive in m_shownErrors of the base fixture.
// The global frmJump points at the fixture's own dialog for the length of a test.
class JumpDialogTest : public MainWindowFixture {
protected:
    JumpDialogTest() { frmJump = &m_dialog; }
    // This body runs before m_dialog is destroyed and before the base destroys the main window, so
    // the global does not outlive the dialog.
    ~JumpDialogTest() override { frmJump = nullptr; }

    TfrmJump& dialog() { return m_dialog; }

    // Shows the dialog modally and runs `whileOpen` inside its loop. A dialog that
    // is still open afterwards is closed, so that a failing test cannot hang.
    void runModal(const std::function<void()>& whileOpen)
    {
        // The zero timer has to be queued before exec(), which blocks; it then fires inside the
        // dialog's loop. The captures by reference hold because exec() cannot return before this
        // callback has.
        QTimer::singleShot(0, &m_dialog, [&] {
            whileOpen();
            if (m_dialog.isVisible()) {
                // ADD_FAILURE does not leave the function, so done() still ends the loop.
                ADD_FAILURE() << "the dialog is still open";
                m_dialog.done(QDialog::Rejected);
            }
        });
        m_dialog.exec();
    }

private:
    TfrmJump m_dialog;
};

// The controls that take the focus by Tab, in their order, starting at `first`.
std::vector<QWidget*> tabOrder(QWidget* first)
{
    std::vector<QWidget*> order;
    QWidget* widget = first;
    // The focus chain is a ring through the widgets of the window, so the walk ends when it comes
    // back to `first`. The test stands at the end because `first` would otherwise stop the loop
    // before its first step.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

TEST_F(JumpDialogTest, ControlsStandAsDesigned)
{
    TfrmJump& d = dialog();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("指定Voiceを再生"));
    EXPECT_EQ(d.size(), QSize(256, 20));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(d.font(), sonavik::uiFont());

    EXPECT_EQ(d.Label1->pos(), QPoint(4, 4));
    EXPECT_EQ(d.Label1->text(), QString::fromUtf8("再生するVoiceの番号"));
    EXPECT_EQ(d.Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(d.Label1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(d.Label1->focusPolicy(), Qt::NoFocus);

    // The three controls join without a gap up to the right edge: 116 + 40 = 156, 156 + 32 = 188,
    // 188 + 68 = 256, the width of the dialog.
    const struct {
        const char* name;
        QWidget* widget;
        QRect place;
    } places[] = {
        {"Edit1", d.Edit1, {116, 0, 40, 20}},
        {"Button1", d.Button1, {156, 0, 32, 20}},
        {"Button2", d.Button2, {188, 0, 68, 20}},
    };
    for (const auto& row : places) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->geometry(), row.place);
    }
    EXPECT_EQ(d.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.Button2->text(), QString::fromUtf8("キャンセル"));
    EXPECT_TRUE(d.Button1->isDefault());
    EXPECT_FALSE(d.Button2->isDefault());
    EXPECT_EQ(tabOrder(d.Edit1), (std::vector<QWidget*>{d.Edit1, d.Button1, d.Button2}));
}

TEST_F(JumpDialogTest, OpensBelowTheMainWindowFrameWhereverItStands)
{
    // In both cases the dialog stands 16 pixels right of and below the frame: 191 + 16 = 207 and
    // 106 + 16 = 122. Two places are tried so that a fixed position cannot pass.
    const struct {
        QPoint mainFrame;
        QPoint dialogFrame;
    } cases[] = {{{191, 106}, {207, 122}}, {{300, 250}, {316, 266}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainFrame.x());
        window().move(c.mainFrame);
        QPoint shownAt;
        runModal([&] {
            // Taken while the dialog is open, and compared only after the loop has ended.
            shownAt = dialog().pos();
            dialog().Button2->click();
        });
        EXPECT_EQ(shownAt, c.dialogFrame);
    }
}

TEST_F(JumpDialogTest, ProposesTheNumberSelectedAtEveryShowing)
{
    window().nFirst = 3;
    runModal([&] {
        EXPECT_EQ(dialog().Edit1->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog().Edit1->selectedText(), QStringLiteral("3"));
        EXPECT_EQ(dialog().focusWidget(), dialog().Edit1);
        // Leave the focus elsewhere and an edited text behind.
        QTest::keyClicks(dialog().Edit1, "45");
        dialog().Button2->setFocus();
        dialog().Button2->click();
    });
    // The same dialog object is shown again. The typed "45" replaced the selected "3" and the
    // focus went to Button2, so this showing has to renew the text, the selection and the focus.
    window().nFirst = 12;
    runModal([&] {
        EXPECT_EQ(dialog().Edit1->text(), QStringLiteral("12"));
        EXPECT_EQ(dialog().Edit1->selectedText(), QStringLiteral("12"));
        EXPECT_EQ(dialog().focusWidget(), dialog().Edit1);
        QTest::keyClicks(dialog().Edit1, "7");
        EXPECT_EQ(dialog().Edit1->text(), QStringLiteral("7")) << "typing replaces the proposal";
        dialog().Button2->click();
    });
}

TEST_F(JumpDialogTest, OkHandsBackTheNumberAtLeastOne)
{
    // A leading blank is accepted, numbers below 1 are raised to 1, and a $ starts a hexadecimal
    // number, so "$A" gives 10.
    const struct {
        const char* typed;
        int chosen;
    } cases[] = {{"7", 7}, {" 7", 7}, {"0", 1}, {"-5", 1}, {"99", 99}, {"$A", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // No case expects 3, so a number that was never handed back shows up.
        window().nFirst = 3;
        window().bDialogOK = 0;
        runModal([&] {
            dialog().Edit1->setText(QString::fromUtf8(c.typed));
            dialog().Button1->click();
        });
        EXPECT_EQ(window().nFirst, c.chosen);
        EXPECT_EQ(window().bDialogOK, 1);
    }
    EXPECT_TRUE(m_shownErrors.empty());
}

TEST_F(JumpDialogTest, EnterPressesOk)
{
    window().nFirst = 3;
    runModal([&] {
        QTest::keyClicks(dialog().Edit1, "8");
        // The key goes to the edit field, not to a button; it reaches OK because Button1 is the
        // dialog's default button.
        QTest::keyClick(dialog().Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(window().nFirst, 8);
    EXPECT_EQ(window().bDialogOK, 1);
}

TEST_F(JumpDialogTest, CancelEscAndAWindowSystemCloseAllCancel)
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
        SCOPED_TRACE(c.name);
        window().nFirst = 3;
        window().bDialogOK = 1; // as an earlier OK left it
        runModal([&] {
            // The typed 9 must be dropped: nFirst is still 3 afterwards.
            QTest::keyClicks(dialog().Edit1, "9");
            c.close(dialog());
        });
        EXPECT_EQ(window().bDialogOK, 0);
        EXPECT_EQ(window().nFirst, 3);
    }
}

TEST_F(JumpDialogTest, TextThatIsNoNumberIsShownAndKeepsTheDialogOpen)
{
    // A trailing blank is refused although a leading one is accepted, and an empty field is no
    // number either.
    const char* const texts[] = {"12a", "7 ", "abc", ""};
    for (const char* typed : texts) {
        SCOPED_TRACE(typed);
        // The comparison below expects exactly one message, so those of the earlier texts have to
        // go first.
        m_shownErrors.clear();
        window().nFirst = 3;
        // A refused OK must leave this 1 alone; only the cancel that ends the loop may clear it.
        window().bDialogOK = 1;
        runModal([&] {
            dialog().Edit1->setText(QString::fromUtf8(typed));
            dialog().Button1->click();
            EXPECT_TRUE(dialog().isVisible());
            EXPECT_EQ(dialog().Edit1->text(), QString::fromUtf8(typed));
            EXPECT_EQ(window().nFirst, 3);
            EXPECT_EQ(window().bDialogOK, 1);
            dialog().Button2->click();
        });
        EXPECT_EQ(
            m_shownErrors,
            (std::vector<QString>{QString::fromUtf8("'%1' は数値ではありません.").arg(QString::fromUtf8(typed))}));
    }
}

} // namespace
