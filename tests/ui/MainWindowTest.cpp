// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "playback/TempVoiceFile.h"
#include "tests/ui/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Checks the main window apart from opening and playing: the initial state and place of its
// controls, its menu, the toggle buttons, the handling of the temporary file and the drawing of
// the status line. Each test gets a fresh shown window from the fixture and reads its public
// controls directly. Where a command opens a menu or finishes later, the test queues a zero timer
// beforehand or processes events afterwards. textOf() lets one table cover labels, buttons and
// text-less widgets, for which it gives an empty string.
QString textOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return {};
}

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, ControlsStartAsDesigned)
{
    struct Row {
        const char* name;
        QWidget* widget;
        bool enabled;
        bool visible;
        const char* text;
        QPoint topLeft;
        const char* toolTip;
    };
    TfrmMain& w = window();
    const Row rows[] = {
        {"lblVoiceSet", w.lblVoiceSet, true, true, "", {0, 0}, ""},
        {"Label7", w.Label7, true, true, "Total", {56, 12}, ""},
        {"Label5", w.Label5, true, true, "Voices", {128, 12}, ""},
        {"Label1", w.Label1, true, true, "Voice", {24, 44}, ""},
        {"Label3", w.Label3, true, true, "-", {96, 44}, ""},
        {"lblTime", w.lblTime, true, true, "-:--", {108, 44}, ""},
        {"lblStatus", w.lblStatus, true, true, "", {0, 59}, ""},
        {"cmd0", w.cmd0, true, true, "", {0, 12}, ""},
        {"cmd1", w.cmd1, false, true, "", {0, 24}, "前の音声 (←)"},
        {"cmd2", w.cmd2, false, true, "", {18, 24}, "再生 (Space)"},
        {"cmd3", w.cmd3, false, true, "", {36, 24}, "一時停止 (Space)"},
        {"cmd4", w.cmd4, false, true, "", {54, 24}, "停止 (S)"},
        {"cmd5", w.cmd5, false, true, "", {72, 24}, "次の音声 (→)"},
        {"cmd6", w.cmd6, true, true, "", {96, 24}, "音声セットを開く (Ctrl+O)"},
        {"cmd7", w.cmd7, true, true, "", {126, 24}, "連続再生 (C)"},
        {"cmd8", w.cmd8, true, true, "", {144, 24}, "繰り返し再生 (R)"},
        {"btnCancel", w.btnCancel, true, false, "キャンセル", {0, 36}, ""},
        {"Bevel1", w.Bevel1, true, true, "", {0, 56}, ""},
    };
    // isVisible() is true only while the window itself is shown, which the fixture has done before
    // the test body runs. pos() is relative to the parent widget, so the table does not depend on
    // where the window stands.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->isEnabled(), row.enabled);
        EXPECT_EQ(row.widget->isVisible(), row.visible);
        EXPECT_EQ(textOf(row.widget), QString::fromUtf8(row.text));
        EXPECT_EQ(row.widget->pos(), row.topLeft);
        EXPECT_EQ(row.widget->toolTip(), QString::fromUtf8(row.toolTip));
    }
    // Right-aligned labels grow to the left from their right edge.
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("---"));
    // QRect::right() is left + width - 1, so adding 1 gives the edge just past the label. The edge
    // is checked instead of the left side because the left side moves with the width of the text.
    EXPECT_EQ(w.lblTotal->geometry().right() + 1, 124);
    EXPECT_EQ(w.lblVoice->text(), QStringLiteral("---"));
    EXPECT_EQ(w.lblVoice->geometry().right() + 1, 92);
    EXPECT_FALSE(w.cmd7->isChecked());
    EXPECT_FALSE(w.cmd8->isChecked());
    EXPECT_FALSE(w.Timer->isActive());
    EXPECT_EQ(w.Timer->interval(), 200);
}

TEST_F(MainWindowTest, WindowIsFixedAtItsDesignedPlace)
{
    TfrmMain& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sonavik"));
    EXPECT_EQ(w.size(), QSize(165, 72));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.pos(), QPoint(191, 106));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(MainWindowTest, MenuHoldsItsItemsInOrder)
{
    // actions() lists separators as well, so seven commands and two separators make nine. The
    // submenu takes part through its menuAction().
    const QList<QAction*> items = window().PopupMenu->actions();
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items[0], window().mnuOpen);
    EXPECT_EQ(items[0]->text(), QString::fromUtf8("開く(&O)..."));
    EXPECT_EQ(items[1], window().mnuRecent->menuAction());
    EXPECT_EQ(items[1]->text(), QString::fromUtf8("最近使ったファイル(&R)"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3], window().mnuJump);
    EXPECT_EQ(items[3]->text(), QString::fromUtf8("指定Voiceを再生(&J)..."));
    EXPECT_EQ(items[4]->text(), QString::fromUtf8("音声をファイルに保存(&S)..."));
    EXPECT_EQ(items[5]->text(), QString::fromUtf8("音声の一覧(&L)..."));
    EXPECT_TRUE(items[6]->isSeparator());
    EXPECT_EQ(items[7], window().mnuWide);
    EXPECT_EQ(items[7]->text(), QString::fromUtf8("すべての形式を探す(&W)"));
    EXPECT_TRUE(items[7]->isCheckable());
    EXPECT_EQ(items[8]->text(), QString::fromUtf8("終了(&X)"));
}

TEST_F(MainWindowTest, MenuOpensBelowTheWindowFrameWhereverItStands)
{
    // The menu is expected 8 to the right of and 40 below the frame's corner: 191 + 8 = 199 and
    // 106 + 40 = 146. The second place shows that the offset follows the window and is not a fixed
    // screen position.
    const struct {
        QPoint frame;
        QPoint menu;
    } cases[] = {{{191, 106}, {199, 146}}, {{300, 250}, {308, 290}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.x());
        window().move(c.frame);
        QPoint shownAt;
        // This has to be queued before cmd0Click(), which shows the menu and handles events until
        // it is closed. The timer fires in that time, notes the position and closes the menu;
        // without it the click would not return.
        QTimer::singleShot(0, [&] {
            shownAt = window().PopupMenu->pos();
            window().PopupMenu->close();
        });
        window().cmd0Click();
        EXPECT_EQ(shownAt, c.menu);
    }
}

TEST_F(MainWindowTest, ContinuousAndRepeatedPlayAreOneToggleGroup)
{
    TfrmMain& w = window();
    w.cmd7->click();
    w.cmd8->click();
    EXPECT_FALSE(w.cmd7->isChecked());
    EXPECT_TRUE(w.cmd8->isChecked());
    // Clicking the checked button releases it, so the group also allows neither button to be down,
    // unlike a plain exclusive button group.
    w.cmd8->click();
    EXPECT_FALSE(w.cmd8->isChecked());
}

TEST_F(MainWindowTest, ExitClosesTheWindowAfterTheMenuAndRemovesTheTemporaryFile)
{
    std::ofstream(window().tempVoice().path()) << "left over";
    window().mnuExit->trigger();
    EXPECT_TRUE(window().isVisible()) << "the exit command runs after the menu has closed";
    // The close is still waiting in the event queue after trigger(); this call lets it run.
    QApplication::processEvents();
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(std::filesystem::exists(window().tempVoice().path()));
}

TEST_F(MainWindowTest, CreatingTheWindowRemovesALeftOverTemporaryFile)
{
    // The fixture's first window already exists when the file is written, so its own creation
    // cannot account for the file being gone: recreateWindow() has to bring that about.
    std::ofstream(window().tempVoice().path()) << "left over";
    recreateWindow();
    EXPECT_FALSE(std::filesystem::exists(window().tempVoice().path()));
}

// The rows of `label` that hold ink, drawn as it is and in a box tall enough for any glyph.
std::pair<int, int> inkRows(QLabel& label)
{
    // Takes the top left pixel as the background, so no glyph may reach that corner. A row counts
    // once, at its first pixel that differs.
    const auto countInk = [](const QImage& image) {
        int rows = 0;
        const QRgb ground = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != ground) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    const int asDrawn = countInk(label.grab().toImage());
    const QRect place = label.geometry();
    // Only the height grows, by 20 pixels; the position and width stay, so the text has the same
    // room across. The old geometry is put back below so that the next text is measured in the
    // designed box again.
    label.setGeometry(place.adjusted(0, 0, 0, 20));
    const int whole = countInk(label.grab().toImage());
    label.setGeometry(place);
    return {asDrawn, whole};
}

TEST_F(MainWindowTest, TheStatusLineShowsItsGlyphsWhole)
{
    for (const char* text : {"ファイル読み込み完了", "ファイルの読み込みに失敗しました", "音声数が上限に達しました"}) {
        SCOPED_TRACE(text);
        window().lblStatus->setText(QString::fromUtf8(text));
        const auto [asDrawn, whole] = inkRows(*window().lblStatus);
        EXPECT_EQ(asDrawn, whole) << "no row of ink is cut at the bottom";
        // Two blank drawings would also have equal counts, so a minimum number of inked rows
        // proves that text was drawn at all.
        EXPECT_GT(asDrawn, 8);
    }
}

} // namespace
