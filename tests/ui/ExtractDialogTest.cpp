// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/DriveComboBox.h"
#include "platform/widgets/FolderPath.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/extract/TfrmExtract.h"
#include "ui/list/VoiceListWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace {

// The main window with the save dialog created after it; the dialog's folder list
// is open at the test's own folder, which holds the subfolders "one" and "two".
class ExtractDialogTest : public MainWindowFixture {
protected:
    // The global frmExtract points at a member of this fixture. The destructor body clears it
    // before m_dialog is destroyed, so it never dangles.
    ExtractDialogTest()
    {
        frmExtract = &m_dialog;
        std::filesystem::create_directory(pathOf("one"));
        std::filesystem::create_directory(pathOf("two"));
        m_dialog.DirectoryListBox1->setDirectory(folder());
    }
    ~ExtractDialogTest() override { frmExtract = nullptr; }

    // The test's folder in the form the folder list reports it, without a slash at the end, so
    // that tests can compare it directly and build on it, as in folder() + "/two".
    std::string folder() const { return sonavik::normalFolderPath(pathOf("")); }

    void showDialog()
    {
        m_dialog.show();
        QApplication::processEvents();
    }

    // Runs the dialog modally; `action` runs inside its loop and must close it.
    void runModal(const std::function<void()>& action)
    {
        // The timer is queued before exec blocks and fires once the dialog's own event loop runs,
        // which is how the action gets inside it. If the action fails to close the dialog, done
        // ends the loop, so the test fails instead of hanging.
        QTimer::singleShot(0, &m_dialog, [this, action] {
            action();
            if (m_dialog.isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                m_dialog.done(QDialog::Rejected);
            }
        });
        m_dialog.exec();
    }

    // Keys go to the child that has the focus, as typed ones would, and to the dialog itself when
    // no child has it.
    QWidget* keyTarget() { return m_dialog.focusWidget() ? m_dialog.focusWidget() : &m_dialog; }

    // Fills the result fields with marks that tell "left alone" from "written". A bDialogOK of 5
    // is neither the 1 of OK nor the 0 of a cancel, and 9 is none of the save modes 0 to 2. nFirst
    // also serves as the number the dialog proposes when it is shown, so it has to be set before
    // the showing.
    void presetResults()
    {
        window().nFirst = 4;
        window().nLast = 77;
        window().nSaveMode = 9;
        window().bDialogOK = 5;
        window().strSaveDir = "/earlier";
    }

    // Compares with the marks of presetResults. bDialogOK is passed in because a cancel writes 0
    // there, while an OK that fails on its text leaves the 5.
    void expectResultsUntouchedBut(std::uint8_t dialogOK)
    {
        EXPECT_EQ(window().nFirst, 4);
        EXPECT_EQ(window().nLast, 77);
        EXPECT_EQ(window().nSaveMode, 9);
        EXPECT_EQ(window().bDialogOK, dialogOK);
        EXPECT_EQ(window().strSaveDir, "/earlier");
    }

    TfrmExtract m_dialog;
};

TEST_F(ExtractDialogTest, ComponentsStartAsDesigned)
{
    EXPECT_EQ(m_dialog.windowTitle(), QString::fromUtf8("音声をファイルに保存"));
    EXPECT_EQ(m_dialog.size(), QSize(250, 267));
    // Equal limits mean that the user cannot resize the dialog.
    EXPECT_EQ(m_dialog.minimumSize(), m_dialog.maximumSize());
    EXPECT_FALSE(m_dialog.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(m_dialog.windowFlags() & Qt::WindowCloseButtonHint);

    struct Row {
        const char* name;
        QWidget* widget;
        QRect place;
        const char* text;
        bool shown;
    };
    TfrmExtract& d = m_dialog;
    const Row rows[] = {
        {"Edit1", d.Edit1, {40, 20, 40, 20}, "", false},
        {"Edit2", d.Edit2, {100, 20, 40, 20}, "", true},
        {"Radio1", d.Radio1, {4, 48, 169, 13}, "１つの音声を吸い出す", true},
        {"Radio2", d.Radio2, {4, 64, 169, 13}, "指定範囲の音声を吸い出す", true},
        {"Radio3", d.Radio3, {4, 80, 169, 13}, "全ての音声を吸い出す", true},
        {"Button1", d.Button1, {180, 4, 68, 20}, "OK", true},
        {"Button2", d.Button2, {180, 24, 68, 20}, "キャンセル", true},
        {"DirectoryListBox1", d.DirectoryListBox1, {4, 112, 241, 129}, "", true},
        {"DriveComboBox1", d.DriveComboBox1, {4, 245, 241, 18}, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->geometry(), row.place);
        // The text column counts only for buttons. For other widgets the cast gives null and their
        // empty text is not compared.
        if (auto* button = qobject_cast<QAbstractButton*>(row.widget)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(row.text));
        }
        // The dialog is never shown in this test, so isVisible would be false for every widget.
        // isVisibleTo tells whether the widget would appear along with the dialog.
        EXPECT_EQ(row.widget->isVisibleTo(&d), row.shown);
    }
    const struct {
        const char* name;
        sonavik::AutoSizeLabel* label;
        QPoint topLeft;
        const char* text;
        bool shown;
    } labels[] = {{"Label1", d.Label1, {4, 8}, "吸い出すVoiceの番号", true},
                  {"Label2", d.Label2, {84, 24}, "～", false}};
    for (const auto& label : labels) {
        SCOPED_TRACE(label.name);
        EXPECT_EQ(label.label->pos(), label.topLeft);
        EXPECT_EQ(label.label->text(), QString::fromUtf8(label.text));
        EXPECT_EQ(label.label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label.label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(label.label->isVisibleTo(&d), label.shown);
    }
    EXPECT_TRUE(d.Radio1->isChecked());
    EXPECT_FALSE(d.Radio2->isChecked());
    EXPECT_FALSE(d.Radio3->isChecked());
    EXPECT_TRUE(d.Button1->isDefault());
    EXPECT_FALSE(d.Button2->isDefault());
    EXPECT_EQ(d.DirectoryListBox1->directory(), folder());
}

TEST_F(ExtractDialogTest, KeyboardOrderRunsFromRadio1AndFocusStartsThere)
{
    TfrmExtract& d = m_dialog;
    const std::vector<QWidget*> order = {
        d.Radio1, d.Radio2, d.Radio3, d.Edit1, d.Edit2, d.Button2, d.Button1, d.DirectoryListBox1, d.DriveComboBox1};
    std::vector<QWidget*> chain;
    QWidget* widget = d.Radio1;
    // The focus chain is a ring that also holds widgets not listed in `order`, which are skipped.
    // The walk ends when it is back at Radio1 or has found as many as expected, so a wrong order
    // shows up in the comparison.
    do {
        if (std::find(order.begin(), order.end(), widget) != order.end())
            chain.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != d.Radio1 && chain.size() < order.size());
    EXPECT_EQ(chain, order);

    showDialog();
    EXPECT_EQ(d.focusWidget(), d.Radio1);
}

TEST_F(ExtractDialogTest, EachChoiceShowsItsNumberFields)
{
    showDialog();
    // The cases run in this order on one dialog, and each starts from the choice the one before
    // left. The first starts from Radio1, which is checked from the beginning. Going through "All"
    // in between proves that a hidden Edit2 comes back, both for one voice and for a range.
    const struct {
        const char* name;
        QRadioButton* radio;
        bool edit1;
        bool label2;
        bool edit2;
    } cases[] = {
        {"Range", m_dialog.Radio2, true, true, true},         {"All", m_dialog.Radio3, false, false, false},
        {"OneAfterAll", m_dialog.Radio1, false, false, true}, {"AllAfterOne", m_dialog.Radio3, false, false, false},
        {"RangeAfterAll", m_dialog.Radio2, true, true, true}, {"OneAfterRange", m_dialog.Radio1, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.radio->click();
        EXPECT_TRUE(c.radio->isChecked());
        EXPECT_EQ(m_dialog.Edit1->isVisible(), c.edit1);
        EXPECT_EQ(m_dialog.Label2->isVisible(), c.label2);
        EXPECT_EQ(m_dialog.Edit2->isVisible(), c.edit2);
    }
}

TEST_F(ExtractDialogTest, OkHandsBackTheChoiceAndTheOpenFolder)
{
    // For one voice both results come from Edit2, so "abc" in the hidden Edit1 does no harm.
    // Numbers below 1 become 1, but there is no upper limit and a backward range stays backward: 9
    // and 3 come back as 9 and 3. Leading spaces and a plus sign are accepted, and "$10" is
    // hexadecimal, giving 16. "All" reads neither field, so nFirst and nLast keep the presets 4
    // and 77.
    const struct {
        const char* name;
        QRadioButton* radio;
        const char* edit1;
        const char* edit2;
        std::uint8_t mode;
        std::int32_t first;
        std::int32_t last;
    } cases[] = {
        {"OneAsProposed", m_dialog.Radio1, "4", "4", 0, 4, 4},
        {"OneWithLettersInTheHiddenField", m_dialog.Radio1, "abc", "7", 0, 7, 7},
        {"OneZero", m_dialog.Radio1, "", "0", 0, 1, 1},
        {"OneNegative", m_dialog.Radio1, "", "-5", 0, 1, 1},
        {"OnePastAnyCount", m_dialog.Radio1, "", "100000", 0, 100000, 100000},
        {"Range", m_dialog.Radio2, "3", "9", 1, 3, 9},
        {"RangeBackwards", m_dialog.Radio2, "9", "3", 1, 9, 3},
        {"RangeZeroAndNegative", m_dialog.Radio2, "0", "-2", 1, 1, 1},
        {"RangeOtherForms", m_dialog.Radio2, "  +5", "$10", 1, 5, 16},
        {"AllReadsNoText", m_dialog.Radio3, "x", "", 2, 4, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presetResults();
        showDialog();
        c.radio->click();
        // The texts are set after the showing, because each showing writes its own proposal into
        // both fields.
        m_dialog.Edit1->setText(QString::fromUtf8(c.edit1));
        m_dialog.Edit2->setText(QString::fromUtf8(c.edit2));
        m_dialog.Button1->click();
        EXPECT_FALSE(m_dialog.isVisible());
        EXPECT_EQ(window().nSaveMode, c.mode);
        EXPECT_EQ(window().nFirst, c.first);
        EXPECT_EQ(window().nLast, c.last);
        EXPECT_EQ(window().bDialogOK, 1);
        EXPECT_EQ(window().strSaveDir, folder());
    }
    EXPECT_TRUE(m_shownErrors.empty());
}

TEST_F(ExtractDialogTest, ATextThatIsNoNumberKeepsTheDialogOpen)
{
    // A space after the number is refused, although spaces before it are accepted. Each message
    // quotes the text exactly as typed, and an empty field gives empty quotes.
    const struct {
        const char* name;
        QRadioButton* radio;
        const char* edit1;
        const char* edit2;
        const char* shown;
        std::int32_t first;
    } cases[] = {
        {"OneEmpty", m_dialog.Radio1, "1", "", "'' は数値ではありません.", 4},
        {"RangeFirst", m_dialog.Radio2, "3 ", "5", "'3 ' は数値ではありません.", 4},
        // nFirst is already set from Edit1 when Edit2 fails.
        {"RangeLast", m_dialog.Radio2, "5", "5x", "'5x' は数値ではありません.", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presetResults();
        m_shownErrors.clear();
        showDialog();
        c.radio->click();
        m_dialog.Edit1->setText(QString::fromUtf8(c.edit1));
        m_dialog.Edit2->setText(QString::fromUtf8(c.edit2));
        m_dialog.Button1->click();
        EXPECT_EQ(m_shownErrors, std::vector<QString>{QString::fromUtf8(c.shown)});
        EXPECT_TRUE(m_dialog.isVisible());
        EXPECT_EQ(m_dialog.Edit1->text(), QString::fromUtf8(c.edit1));
        EXPECT_EQ(m_dialog.Edit2->text(), QString::fromUtf8(c.edit2));
        EXPECT_EQ(window().nFirst, c.first);
        // nFirst has just been checked on its own, since the "RangeLast" case changes it to 5.
        // Putting the preset back lets the shared check compare the remaining fields.
        window().nFirst = 4;
        expectResultsUntouchedBut(5);
        // Calling show on a visible dialog does nothing, so it is hidden here to make the next
        // case a new showing.
        m_dialog.hide();
    }
}

TEST_F(ExtractDialogTest, TheNextShowingKeepsTheChoiceAndFolderAndProposesAnew)
{
    window().nFirst = 4;
    showDialog();
    EXPECT_EQ(m_dialog.Edit1->text(), QStringLiteral("4"));
    EXPECT_EQ(m_dialog.Edit2->text(), QStringLiteral("4"));
    m_dialog.Radio2->click();
    m_dialog.DirectoryListBox1->setDirectory(folder() + "/two");
    m_dialog.Edit1->setText(QStringLiteral("2"));
    m_dialog.Button1->click();
    ASSERT_FALSE(m_dialog.isVisible());

    // The OK above left nFirst at 2, taken from Edit1. With 12 set here, both fields must show 12,
    // which proves that the proposal is read from the window at each showing and not kept from the
    // typed text.
    window().nFirst = 12;
    showDialog();
    EXPECT_TRUE(m_dialog.Radio2->isChecked());
    EXPECT_TRUE(m_dialog.Edit1->isVisible());
    EXPECT_TRUE(m_dialog.Label2->isVisible());
    EXPECT_TRUE(m_dialog.Edit2->isVisible());
    EXPECT_EQ(m_dialog.Edit1->text(), QStringLiteral("12"));
    EXPECT_EQ(m_dialog.Edit2->text(), QStringLiteral("12"));
    EXPECT_EQ(m_dialog.DirectoryListBox1->directory(), folder() + "/two");
}

TEST_F(ExtractDialogTest, EachShowingListsTheFolderAfresh)
{
    // Looks for an entry whose whole text is `name`, so that a longer name containing it does not
    // count.
    const auto listed = [this](const char* name) {
        const QString entry = QString::fromUtf8(name);
        return !m_dialog.DirectoryListBox1->findItems(entry, Qt::MatchExactly).isEmpty();
    };
    showDialog();
    EXPECT_TRUE(listed("one"));
    EXPECT_FALSE(listed("three"));
    m_dialog.Button2->click();
    // Made while the dialog is hidden, so only a new reading of the folder at the next showing can
    // list it. The open folder itself must stay the same.
    std::filesystem::create_directory(pathOf("three"));
    showDialog();
    EXPECT_TRUE(listed("three")) << "a folder made since the last showing";
    EXPECT_EQ(m_dialog.DirectoryListBox1->directory(), folder());
}

TEST_F(ExtractDialogTest, TheFolderSavedIntoOpensAgainAtTheNextRun)
{
    // The starting folder differs from the one chosen below, so finding "one" later shows that the
    // save changed it.
    window().strSaveDir = folder() + "/two";
    openSet(2);
    window().mnuListClick();
    // Answers the list window's question for a folder with "one", so no dialog waits for a user.
    window().frmList->setFolderChooser([this](const std::string&) { return std::optional(folder() + "/one"); });
    window().frmList->voiceView->selectAll();
    window().frmList->saveSelection();
    window().frmList->close();
    // The rest of the test means something only if the save really wrote into "one".
    ASSERT_TRUE(std::filesystem::exists(pathOf("one/00001.wav")));

    recreateWindow();
    EXPECT_EQ(window().strSaveDir, folder() + "/one");
    // A second dialog is needed here, because the fixture's constructor has already pointed
    // m_dialog at the test's folder. This one is built after the new window and shows which folder
    // a dialog opens by itself.
    const TfrmExtract next;
    EXPECT_EQ(next.DirectoryListBox1->directory(), folder() + "/one");

    // With the remembered folder deleted, the next window must start with an empty strSaveDir
    // instead of a path that no longer exists.
    std::filesystem::remove_all(pathOf("one"));
    recreateWindow();
    EXPECT_EQ(window().strSaveDir, "") << "a folder gone since then is forgotten";
}

TEST_F(ExtractDialogTest, OpensSixteenPixelsRightOfAndBelowTheMainWindow)
{
    // The offset is 16 both ways: 191 + 16 = 207 and 106 + 16 = 122. The second position shows
    // that the place is worked out at each showing and not just once.
    const struct {
        QPoint main;
        QPoint dialog;
    } cases[] = {{{191, 106}, {207, 122}}, {{300, 40}, {316, 56}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main.x());
        window().move(c.main);
        QApplication::processEvents();
        // The expected place is counted from the main window, so the test stops here if the move
        // did not take effect exactly.
        ASSERT_EQ(window().pos(), c.main);
        showDialog();
        EXPECT_EQ(m_dialog.pos(), c.dialog);
        m_dialog.hide();
    }
}

TEST_F(ExtractDialogTest, TheFolderHandedBackIsTheOpenOneWithNoSlashAtTheEnd)
{
    const struct {
        const char* name;
        std::string opened;
        // The slash at the end is dropped from a subfolder, but the root keeps it because there
        // the slash is the whole path.
        std::string handedBack;
    } cases[] = {
        {"Root", "/", "/"},
        {"Subfolder", folder() + "/one/", folder() + "/one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showDialog();
        m_dialog.DirectoryListBox1->setDirectory(c.opened);
        m_dialog.Button1->click();
        EXPECT_EQ(window().strSaveDir, c.handedBack);
    }
}

TEST_F(ExtractDialogTest, AHighlightedFolderIsNotTheOpenOne)
{
    showDialog();
    sonavik::DirectoryListBox* list = m_dialog.DirectoryListBox1;
    // The last entry is expected to be the subfolder "two". The assertion below checks this, so
    // that the click cannot land on some other folder unnoticed.
    const QListWidgetItem* two = list->item(list->count() - 1);
    ASSERT_EQ(sonavik::DirectoryListBox::folderOf(two), folder() + "/two");
    // A single click only moves the highlight. The open folder stays the same, and that is the one
    // the tooltip names and OK hands back.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(two).center());
    EXPECT_EQ(list->currentItem(), two);
    EXPECT_EQ(list->toolTip().toStdString(), folder()) << "which folder OK saves into";
    m_dialog.Button1->click();
    EXPECT_EQ(window().strSaveDir, folder());
}

TEST_F(ExtractDialogTest, EnterIsOkAndEscCancelOrCloseAreCancel)
{
    const struct {
        const char* name;
        std::function<void()> action;
        std::uint8_t dialogOK;
    } cases[] = {
        {"Enter", [this] { QTest::keyClick(keyTarget(), Qt::Key_Return); }, 1},
        {"Esc", [this] { QTest::keyClick(keyTarget(), Qt::Key_Escape); }, 0},
        {"CancelButton", [this] { m_dialog.Button2->click(); }, 0},
        {"WindowClosed", [this] { m_dialog.close(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presetResults();
        runModal(c.action);
        EXPECT_FALSE(m_dialog.isVisible());
        if (c.dialogOK == 0) {
            expectResultsUntouchedBut(0);
        } else {
            EXPECT_EQ(window().bDialogOK, 1);
            EXPECT_EQ(window().nSaveMode, 0);
            // Radio1 is still checked and Edit2 proposes the preset nFirst of 4, so OK turns nLast
            // from 77 into 4 and nSaveMode from 9 into 0.
            EXPECT_EQ(window().nLast, 4);
        }
    }
}

} // namespace
