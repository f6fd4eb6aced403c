// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"

#include "platform/widgets/FlatSpeedButton.h"
#include "ui/main/RecentSets.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Opens voice sets through the window's own open command, then checks both the recent menu and the
// stored list behind it. A set written by open() reaches the list through cmd6Click; shownItems()
// then raises the popup's aboutToShow signal, so the items are up to date before they are read.
// Only after that can item() look one up by the text that itemText() builds and trigger it. The
// list outlives the window, which the restart test shows by recreating the window between opening
// and reading.
class RecentSetsTest : public MainWindowFixture {
protected:
    // Opens a set of one voice named `name` with the open command.
    std::string open(const std::string& name)
    {
        const std::string path = writeFile(name, "ARC0" + sonavik::test::wave(100));
        // The answer of the file chooser must be in place before the command runs, because the
        // command asks for it.
        chooseFile(path);
        window().cmd6Click();
        EXPECT_EQ(window().strVoiceSet, path);
        return path;
    }

    // The recent sets' items as the popup menu shows them, the clearing item last.
    std::vector<QString> shownItems()
    {
        // Raised by hand, since no menu is really popped up here; the window brings the items and
        // their enabled states up to date on this signal.
        emit window().PopupMenu->aboutToShow();
        std::vector<QString> texts;
        for (const QAction* item : window().mnuRecent->actions())
            if (!item->isSeparator())
                texts.push_back(item->text());
        return texts;
    }

    QAction* item(const QString& text)
    {
        for (QAction* action : window().mnuRecent->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    static QString itemText(int number, const std::string& path)
    {
        // For number 2 and path /a&b.arc this gives "&2 /a&&b.arc": Qt takes a single ampersand as
        // the mark of a shortcut key and shows a doubled one as itself. The path goes in last, so
        // a percent sign followed by a digit in it is not taken for a place to fill.
        return QStringLiteral("&%1 %2").arg(number).arg(
            QString::fromStdString(path).replace(u'&', QStringLiteral("&&")));
    }

    const QString kClear = QString::fromUtf8("履歴を消す");
};

TEST_F(RecentSetsTest, TheLastEightSetsComeNewestFirstWithoutTheMissingOnesAcrossARestart)
{
    std::vector<std::string> sets;
    for (int i = 0; i < 10; ++i)
        sets.push_back(open("set" + std::to_string(i) + (i == 9 ? "&more.arc" : ".arc")));
    // Opening set3 again moves it to the front instead of listing it twice. The eight kept are
    // then 3, 9, 8, 7, 6, 5, 4, 2; with set8 deleted seven are shown, and set1 does not move up to
    // fill the gap.
    open("set3.arc");
    std::filesystem::remove(sets[8]);
    recreateWindow();

    EXPECT_EQ(
        shownItems(),
        (std::vector<QString>{itemText(1, sets[3]), itemText(2, sets[9]), itemText(3, sets[7]), itemText(4, sets[6]),
                              itemText(5, sets[5]), itemText(6, sets[4]), itemText(7, sets[2]), kClear}));
    EXPECT_TRUE(window().mnuRecent->menuAction()->isEnabled());
    const QString file = QSettings(QStringLiteral("sonavik"), QStringLiteral("sonavik")).fileName();
    EXPECT_TRUE(file.endsWith(QStringLiteral("/sonavik/sonavik.conf"))) << file.toStdString();
    EXPECT_TRUE(std::filesystem::exists(file.toStdString())) << "the settings file holds the list";
}

TEST_F(RecentSetsTest, AChosenItemOpensItsSetAndClearingEmptiesTheList)
{
    const std::string first = open("first.arc");
    open("second.arc");
    shownItems();
    // The first set is number 2 because second.arc was opened after it; once chosen it becomes
    // number 1.
    item(itemText(2, first))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window().strVoiceSet, first);
    EXPECT_EQ(shownItems().front(), itemText(1, first));

    item(kClear)->trigger();
    QApplication::processEvents();
    // The clearing item stays in an empty menu, so an empty list shows in the disabled submenu and
    // not in a lack of items.
    EXPECT_EQ(shownItems(), std::vector<QString>{kClear});
    EXPECT_FALSE(window().mnuRecent->menuAction()->isEnabled()) << "nothing to choose";
    EXPECT_TRUE(sonavik::recentSets().empty());
}

TEST_F(RecentSetsTest, OnlyASetReadToItsEndIsRemembered)
{
    const std::string kept = open("kept.arc");
    chooseFile(pathOf("absent.arc"));
    window().cmd6Click();
    chooseFile(writeFile("novoices.arc", "no voice here"));
    window().cmd6Click();
    EXPECT_EQ(sonavik::recentSets(), (std::vector<std::string>{pathOf("novoices.arc"), kept}))
        << "a set without voices was read; one that is not there was not";
}

TEST_F(RecentSetsTest, TheOpenItemsOpenAsTheButtonDoesAndWhileItDoes)
{
    open("set.arc");
    const std::string other = writeFile("other.arc", "ARC0" + sonavik::test::wave(100));
    // The menu item asks the same file chooser as the button, so the answer is prepared in the
    // same way.
    chooseFile(other);
    emit window().PopupMenu->aboutToShow();
    ASSERT_TRUE(window().mnuOpen->isEnabled());
    window().mnuOpen->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window().strVoiceSet, other);

    // The menu's states are taken from the open button when the popup is about to show, hence the
    // signal after the button is disabled.
    window().cmd6->setEnabled(false);
    emit window().PopupMenu->aboutToShow();
    EXPECT_FALSE(window().mnuOpen->isEnabled());
    EXPECT_FALSE(window().mnuRecent->menuAction()->isEnabled());
}

} // namespace
