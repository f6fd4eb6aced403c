// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/ElidedLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/support/SetChanges.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/list/VoiceListModel.h"
#include "ui/list/VoiceListProxy.h"
#include "ui/list/VoiceListText.h"
#include "ui/list/VoiceListWindow.h"
#include "voiceset/VoiceSaver.h"
#include "voiceset/VoiceTable.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using sonavik::PlayerMode;
using sonavik::VoiceColumn;
using sonavik::VoiceListWindow;
using sonavik::test::junk;
using sonavik::test::monoPcmWave;
using sonavik::test::pcmWave;
using sonavik::test::riffHeader;

// Exercises the voice list window over small voice sets that the tests write to disk byte by byte,
// then open through the main window's own handlers. A test writes a set, opens it, opens the list
// and then usually waits for the details, which are read in the background; checks on sorted or
// detailed rows need that wait. Code counts voices from 0 while labels, status texts and file
// names count from 1, and the helpers translate between a voice and its present row. The last
// tests need less: one checks the duration text alone, another joins model, proxy and a plain
// table without a main window.
std::string folderOf(const sonavik::test::TempDir& dir)
{
    // path("x") names an entry directly inside the temporary directory, so its parent is the
    // directory itself.
    return std::filesystem::path(dir.path("x")).parent_path().string();
}

class VoiceListTest : public MainWindowFixture {
protected:
    // Members are initialised before the constructor body runs, so m_settings already has its
    // folder here although it is declared last.
    VoiceListTest()
    {
        // The list keeps its place in the settings: not in the user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folderOf(m_settings)));
    }

    // The reference belongs to the present main window; tests that call recreateWindow() ask for
    // the list again afterwards.
    VoiceListWindow& openList()
    {
        window().mnuListClick();
        EXPECT_NE(window().frmList, nullptr);
        return *window().frmList;
    }

    // Opens the list and waits until every voice's details are in.
    VoiceListWindow& openListRead()
    {
        // qWaitFor keeps the event loop running, which lets the background results arrive. The
        // explicit reorder() then applies the sort at once instead of leaving it to the delayed
        // re-sort, so that rows do not move under a test that has already looked one up.
        VoiceListWindow& list = openList();
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.detailsComplete(); }, 20000));
        list.rows().reorder();
        return list;
    }

    // Looks the row up by voice index first, so the answer does not depend on how the list is
    // sorted at the moment.
    QString cell(VoiceListWindow& list, std::uint32_t voice, VoiceColumn column)
    {
        const int row = list.rows().rowOf(voice);
        return list.rows().index(row, static_cast<int>(column)).data().toString();
    }

    // Gives the zero-based voice indices from the top row down, after sorting and filtering.
    // Comparing this vector checks both which rows are left and their order.
    std::vector<std::uint32_t> rowVoices(VoiceListWindow& list)
    {
        std::vector<std::uint32_t> voices;
        for (int row = 0; row < list.rows().rowCount(); ++row)
            voices.push_back(list.rows().voiceAt(row));
        return voices;
    }

    // Enter on the row of `voice`, as a user presses it.
    void enterOn(VoiceListWindow& list, std::uint32_t voice)
    {
        list.voiceView->setCurrentIndex(list.rows().index(list.rows().rowOf(voice), 0));
        QTest::keyClick(list.voiceView, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Writes the set as four bytes of "ARC0" and then the voices, each followed by two filler
    // bytes, so a voice does not start where the one before it ended. The ASSERT leaves this
    // helper only; the calling test goes on after it.
    void openVoices(const std::vector<std::string>& voices)
    {
        std::string set = "ARC0";
        for (const std::string& voice : voices)
            set += voice + "xx";
        chooseFile(writeFile("set.arc", set));
        window().cmd6Click();
        ASSERT_EQ(window().nVoices, voices.size());
    }

private:
    // One folder per test: settings survive recreateWindow() within a test but do not leak into
    // the next one.
    sonavik::test::TempDir m_settings;
};

TEST_F(VoiceListTest, MenuItemWaitsForASetAndOpensTheListBesideTheWindow)
{
    EXPECT_EQ(window().mnuList->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_FALSE(window().mnuList->isEnabled());
    // Calling the handler directly goes round the disabled menu item, so this checks that the
    // handler itself opens nothing without a set.
    window().mnuListClick();
    EXPECT_EQ(window().frmList, nullptr);

    openSet(3);
    EXPECT_TRUE(window().mnuList->isEnabled());
    VoiceListWindow& list = openList();
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(list.isModal());
    EXPECT_EQ(list.windowTitle(), QString::fromUtf8("音声の一覧 - set.arc"));
    EXPECT_EQ(list.rows().rowCount(), 3);
    // right() is the last pixel column inside the main window's frame, so a greater x means that
    // the two do not overlap.
    EXPECT_GT(list.x(), window().frameGeometry().right());
}

TEST_F(VoiceListTest, ColumnsShowEachVoicesPlaceAndDetails)
{
    // A RIFF header with junk where the chunks belong: it still counts as a voice and gets a row,
    // but its details cannot be read.
    const std::string broken = riffHeader(60) + junk(60);
    openVoices({monoPcmWave(std::string(8000, 'a'), 8000, 8), pcmWave(44100, 22050), broken});
    VoiceListWindow& list = openListRead();
    struct Case {
        std::uint32_t voice;
        std::vector<const char*> cells;
    };
    // Voice 0 starts after the 4 bytes of "ARC0" and is 44 header bytes + 8000 samples of one byte
    // = 8044 long. Voice 1 starts at 4 + 8044 + 2 filler bytes = 8050 and is 44 + 44100 * 2 =
    // 88244 long; 44100 samples at 22050 Hz last 2.0 seconds.
    const Case kCases[] = {
        {0, {"1", "4", "8044", "PCM", "8000", "1", "8", "0:01.0", "○"}},
        {1, {"2", "8050", "88244", "PCM", "22050", "1", "16", "0:02.0", "○"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.voice);
        // The column number indexes the expected strings directly, so a case needs one string per
        // column, in the order of VoiceColumn. A new column needs a new string in both cases.
        for (int column = 0; column < sonavik::kVoiceColumns; ++column)
            EXPECT_EQ(cell(list, c.voice, static_cast<VoiceColumn>(column)), QString::fromUtf8(c.cells[column]));
    }
    EXPECT_EQ(cell(list, 2, VoiceColumn::Number), QStringLiteral("3"));
    EXPECT_EQ(cell(list, 2, VoiceColumn::Playable), QString::fromUtf8("音声の fmt チャンクが途中で切れています"));
}

TEST_F(VoiceListTest, SortingAndFilteringKeepTheVoiceNumbers)
{
    // Voice 3 has 20000 one-byte samples at 8000 Hz, which is 2.5 seconds. The other three share
    // one rate, so their sample counts alone give their order: 9000, 3000, 1000.
    openVoices({pcmWave(3000), pcmWave(9000), pcmWave(1000), monoPcmWave(std::string(20000, 'a'), 8000, 8)});
    VoiceListWindow& list = openListRead();
    list.voiceView->sortByColumn(static_cast<int>(VoiceColumn::Duration), Qt::DescendingOrder);
    EXPECT_EQ(rowVoices(list), (std::vector<std::uint32_t>{3, 1, 0, 2}));
    EXPECT_EQ(cell(list, 3, VoiceColumn::Number), QStringLiteral("4"));

    // The filter asks for less than one second, which drops voices 3 and 1. The two left keep the
    // descending order, and their number cells still read 1 and 3 rather than being counted anew
    // from the top.
    list.filterField->setText(QString::fromUtf8("秒<1"));
    EXPECT_EQ(rowVoices(list), (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(list.rows().index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(list.rows().index(1, 0).data().toString(), QStringLiteral("3"));

    list.filterField->clear();
    list.voiceView->sortByColumn(static_cast<int>(VoiceColumn::Number), Qt::AscendingOrder);
    EXPECT_EQ(rowVoices(list), (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

TEST_F(VoiceListTest, TheFilterTakesWhatAJapaneseInputMethodGivesAndSaysWhenNothingMatches)
{
    openVoices({pcmWave(3000), pcmWave(9000), pcmWave(1000)});
    VoiceListWindow& list = openListRead();
    // Full-width letters, digits, signs and the wide space must work like their ASCII forms, and
    // case must not matter. Terms are combined: the three voices are all PCM, but only voice 1 is
    // also longer than a second. "ADPCM" finds nothing, as the encoding shown is plain "PCM".
    const struct {
        const char* text;
        std::vector<std::uint32_t> voices;
    } kCases[] = {
        {"秒＜１", {0, 2}}, {"ＰＣＭ　秒＞１", {1}}, {"ｐｃｍ", {0, 1, 2}}, {"ADPCM", {}}, {"秒１０", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        list.filterField->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(rowVoices(list), c.voices);
        // Compared with empty() so that both directions are checked: the message must appear when
        // nothing matches and must be gone when something does.
        EXPECT_EQ(list.countLabel->fullText().startsWith(QString::fromUtf8("一致する音声はありません")),
                  c.voices.empty());
    }
    // Relies on the order of the cases: the last one matches nothing, so the hint is still showing
    // here.
    EXPECT_FALSE(list.countLabel->toolTip().isEmpty()) << "the hint whole, however narrow the window";
}

TEST_F(VoiceListTest, KeysReachTheFilterClearItAndCloseTheList)
{
    openSet(3);
    VoiceListWindow& list = openListRead();
    // A widget reports hasFocus() only while its window is the active one, and shortcuts depend on
    // that too.
    QApplication::setActiveWindow(&list);
    list.voiceView->setFocus();
    QTest::keyClick(list.voiceView, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(list.filterField->hasFocus());
    // The set holds no Vorbis voice, so the text empties the table. That makes the later return to
    // three rows proof that Esc cleared the filter and not just the field.
    QTest::keyClicks(list.filterField, QStringLiteral("vorbis"));
    EXPECT_EQ(list.rows().rowCount(), 0);
    QTest::keyClick(list.filterField, Qt::Key_Escape);
    EXPECT_EQ(list.filterField->text(), QString());
    EXPECT_EQ(list.rows().rowCount(), 3);
    EXPECT_TRUE(list.isVisible()) << "Esc in a filter with text clears it only";
    QTest::keyClick(list.filterField, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());

    // With the filter empty, Esc in the table closes the window at once, as Ctrl+W does.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(key.toString().toStdString());
        // Shows the same window again instead of making another: `list` is still the one checked
        // below, so closing must not destroy it.
        window().mnuListClick();
        QApplication::setActiveWindow(&list);
        ASSERT_TRUE(list.isVisible());
        QTest::keyClick(list.voiceView, key[0].key(), key[0].keyboardModifiers());
        EXPECT_FALSE(list.isVisible());
    }
}

TEST_F(VoiceListTest, EnterPlaysTheRowsVoiceAsTheJumpCommandDoes)
{
    openSet(5);
    VoiceListWindow& list = openListRead();
    // Index 3 is the fourth voice, hence the "4" on the main window's label.
    enterOn(list, 3);
    EXPECT_EQ(window().nCurrent, 3u);
    EXPECT_EQ(window().lblVoice->text(), QStringLiteral("4"));
    EXPECT_EQ(window().mp->mode(), PlayerMode::Playing);
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(list.model().currentVoice(), 3u);

    // Space pauses and resumes, on the list as in the main window.
    QTest::keyClick(list.voiceView, Qt::Key_Space);
    EXPECT_EQ(window().mp->mode(), PlayerMode::Paused);
    QTest::keyClick(list.voiceView, Qt::Key_Space);
    EXPECT_EQ(window().mp->mode(), PlayerMode::Playing);

    // The current row follows next, previous and continuous play.
    window().cmd5Click();
    EXPECT_EQ(list.model().currentVoice(), 4u);
    window().cmd1Click();
    window().cmd1Click();
    EXPECT_EQ(list.model().currentVoice(), 2u);
    // Turns continuous play on. 400 ms carry the player past the end of voice 2 and into voice 3
    // but not beyond it, and the list must follow without a command from the user.
    window().cmd7->click();
    playFor(400);
    EXPECT_EQ(window().nCurrent, 3u);
    EXPECT_EQ(list.model().currentVoice(), 3u);
    EXPECT_EQ(list.voiceView->currentIndex().row(), list.rows().rowOf(3));
    EXPECT_TRUE(m_shownErrors.empty());
}

TEST_F(VoiceListTest, ARowThatCannotPlayShowsWhyAndPlaysNothing)
{
    // Voice 2's header is no wave header; voice 3 is whole in its header but cut at the set's end.
    const std::string cut = pcmWave(800);
    // The cut voice has to come last, with no filler behind it: its header claims ten bytes more
    // than remain, and anything appended would supply them.
    std::string set = "ARC0" + pcmWave(800) + "xx" + riffHeader(60) + junk(60) + cut.substr(0, cut.size() - 10);
    chooseFile(writeFile("set.arc", set));
    window().cmd6Click();
    ASSERT_EQ(window().nVoices, 3u);
    VoiceListWindow& list = openListRead();
    for (const std::uint32_t voice : {1u, 2u}) {
        SCOPED_TRACE(voice);
        enterOn(list, voice);
        // Nothing may change on a refused Enter: the current voice stays at 0, nothing is opened
        // and nothing plays.
        EXPECT_EQ(window().nCurrent, 0u);
        EXPECT_EQ(opens(), 0u);
        EXPECT_EQ(window().bPlaying, 0);
        EXPECT_TRUE(list.statusLabel->fullText().startsWith(QStringLiteral("Voice %1: ").arg(voice + 1) +
                                                            QString::fromUtf8("再生できません: ")));
    }
    // The header of the cut voice is whole, so its encoding is shown even though it cannot be
    // played.
    EXPECT_EQ(cell(list, 2, VoiceColumn::Encoding), QStringLiteral("PCM"));
    // The reason belongs in the list's status label; an error shown by the main window as well
    // would land in m_shownErrors.
    EXPECT_TRUE(m_shownErrors.empty());
}

TEST_F(VoiceListTest, RowsReadAfterTheSetChangedOrWasReplacedSaySo)
{
    for (const sonavik::test::SetChange& change : sonavik::test::kSetChanges) {
        SCOPED_TRACE(change.name);
        // A list still open from the last round would read the new set before the change.
        recreateWindow();
        openVoices({pcmWave(800), pcmWave(900)});
        // The change has to fall between opening the set and opening the list. The voices' places
        // are then known from the old file, while the details are read from the changed one.
        change.apply(pathOf("set.arc"));
        VoiceListWindow& list = openListRead();
        for (const std::uint32_t voice : {0u, 1u}) {
            SCOPED_TRACE(voice);
            const QModelIndex playable =
                list.rows().index(list.rows().rowOf(voice), static_cast<int>(VoiceColumn::Playable));
            EXPECT_EQ(playable.data().toString(), QString::fromUtf8("音声セットが変更されました"));
            EXPECT_EQ(playable.data(Qt::ToolTipRole).toString(), QString::fromUtf8("音声セットが変更されました"));
            // The encoding stays blank, so nothing read from the changed file passes for a detail
            // of the old voice.
            EXPECT_EQ(cell(list, voice, VoiceColumn::Encoding), QString());
        }
        enterOn(list, 1);
        EXPECT_EQ(list.statusLabel->fullText(),
                  QStringLiteral("Voice 2: ") + QString::fromUtf8("再生できません: 音声セットが変更されました"));
        EXPECT_EQ(opens(), 0u);
    }
}

TEST_F(VoiceListTest, SavesASelectionByNumberAndReportsTheVoiceThatFailed)
{
    // The lengths differ from voice to voice, so a file saved under another voice's number fails
    // the byte comparison below.
    std::vector<std::string> voices;
    for (std::uint32_t i = 0; i < 5; ++i)
        voices.push_back(pcmWave(100 + 50 * i));
    std::string set = "ARC0";
    for (const std::string& voice : voices)
        set += voice + "xx";
    // The last voice claims more bytes than the set holds.
    set += riffHeader(100000) + junk(40);
    chooseFile(writeFile("set.arc", set));
    window().cmd6Click();
    ASSERT_EQ(window().nVoices, 6u);
    sonavik::test::TempDir target;
    VoiceListWindow& list = openListRead();
    // Stands in for the folder dialog, which would otherwise wait for a user. The lambda refers to
    // `target`, so that directory has to outlive the saving.
    list.setFolderChooser([&](const std::string&) { return std::optional<std::string>(folderOf(target)); });

    QItemSelectionModel& selection = *list.voiceView->selectionModel();
    // Selected out of order on purpose. Voice 5 is the one that cannot be saved, and it must not
    // keep the other two from being written.
    for (const std::uint32_t voice : {4u, 1u, 5u})
        selection.select(list.rows().index(list.rows().rowOf(voice), 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.voiceView->setFocus();
    list.saveSelection();

    for (const std::uint32_t voice : {1u, 4u})
        EXPECT_EQ(sonavik::test::readWholeFile(target.path(sonavik::voiceFileName(voice))), voices[voice]);
    // A failed voice leaves no file behind, and voice 0, which was not selected, is not written
    // either.
    EXPECT_FALSE(std::filesystem::exists(target.path("00006.wav")));
    EXPECT_FALSE(std::filesystem::exists(target.path("00001.wav")));
    EXPECT_TRUE(list.statusLabel->fullText().startsWith(
        QString::fromUtf8("2個の音声を保存しました、1個は失敗しました: Voice 6")));
    EXPECT_EQ(window().lblStatus->text(), QString::fromUtf8("音声の保存に失敗しました"));
}

TEST_F(VoiceListTest, AFailedSaveWithALongPathKeepsTheWindowsWidthAndTellsWhyInJapanese)
{
    openSet(3);
    VoiceListWindow& list = openListRead();
    list.resize(500, 300);
    QApplication::processEvents();
    // Read back after the events are handled, so the comparison uses the width the window really
    // got and not the one asked for.
    const int width = list.width();
    sonavik::test::TempDir target;
    // The long name makes the message far wider than the window. At 200 characters it still fits
    // the usual 255-byte limit for a file name on Linux, so the save fails for the missing folder
    // and not for the name's length.
    const std::string missing = folderOf(target) + "/" + std::string(200, 'd') + "/missing";
    list.setFolderChooser([&](const std::string&) { return std::optional<std::string>(missing); });
    list.voiceView->selectAll();
    list.saveSelection();
    QApplication::processEvents();

    EXPECT_EQ(list.width(), width);
    // A label that asked for room for its whole text would raise the window's minimum width, and
    // the layout would then widen the window.
    EXPECT_LE(list.minimumSizeHint().width(), width);
    EXPECT_TRUE(
        list.statusLabel->fullText().startsWith(QString::fromUtf8("0個の音声を保存しました、3個は失敗しました")));
    EXPECT_TRUE(list.statusLabel->fullText().contains(QString::fromUtf8("がありません")))
        << list.statusLabel->fullText().toStdString();
    EXPECT_NE(list.statusLabel->text(), list.statusLabel->fullText()) << "cut to fit";
    EXPECT_TRUE(list.statusLabel->text().endsWith(QChar(0x2026)));
    // Three failures on a line each have two line breaks between them.
    EXPECT_EQ(list.statusLabel->toolTip().count(QLatin1Char('\n')), 2) << "every failure whole in the tooltip";
}

TEST_F(VoiceListTest, ConvertsAScatteredSelectionInTheBackgroundAndStopsAtEsc)
{
    std::string set = "ARC0";
    for (std::uint32_t i = 0; i < 5; ++i)
        set += pcmWave(100 + 50 * i) + "xx";
    // A voice that no decoder knows.
    set += pcmWave(80).replace(20, 2, sonavik::test::littleEndian16(0x1234));
    chooseFile(writeFile("set.arc", set));
    window().cmd6Click();
    ASSERT_EQ(window().nVoices, 6u);
    sonavik::test::TempDir target;
    VoiceListWindow& list = openListRead();
    list.setFolderChooser([&](const std::string&) { return std::optional<std::string>(folderOf(target)); });
    // The actions are checked by position as well as text, since their order here is the order in
    // the table's menu.
    const QList<QAction*> menu = list.voiceView->actions();
    ASSERT_GE(menu.size(), 3);
    EXPECT_EQ(menu[1]->text(), QString::fromUtf8("PCM WAVに変換して保存..."));
    EXPECT_EQ(menu[2]->text(), QString::fromUtf8("FLACに変換して保存..."));

    QItemSelectionModel& selection = *list.voiceView->selectionModel();
    for (const std::uint32_t voice : {4u, 1u, 5u})
        selection.select(list.rows().index(list.rows().rowOf(voice), 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.flacAction->trigger();
    // trigger() returns while the work is still going on, so the cancel button must be there at
    // this point.
    EXPECT_TRUE(list.converting());
    // isVisibleTo() tells whether the button would show within the list, without depending on the
    // list itself being on screen.
    EXPECT_TRUE(list.cancelButton->isVisibleTo(&list));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.converting(); }, 20000));
    EXPECT_TRUE(std::filesystem::exists(target.path("00002.flac")));
    EXPECT_TRUE(std::filesystem::exists(target.path("00005.flac")));
    EXPECT_FALSE(std::filesystem::exists(target.path("00006.flac")));
    EXPECT_FALSE(std::filesystem::exists(target.path("00001.flac")));
    EXPECT_TRUE(list.statusLabel->fullText().startsWith(
        QString::fromUtf8("2個の音声を変換して保存しました、1個は失敗しました: Voice 6")))
        << list.statusLabel->fullText().toStdString();

    // How many voices are done before Esc takes effect depends on timing, so the checks cover the
    // state afterwards and not which WAV files exist.
    list.wavAction->trigger();
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.converting(); }, 20000));
    EXPECT_FALSE(list.cancelButton->isVisibleTo(&list));
    EXPECT_TRUE(list.wavAction->isEnabled());
    // Whatever was saved before Esc stays whole; nothing hidden is left.
    for (const auto& entry : std::filesystem::directory_iterator(target.root()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(VoiceListTest, AFailedConversionTellsWhyInJapanese)
{
    // Each broken case changes one header field in a copy of this wave: the format tag at offset
    // 20 or the sample rate at offset 24.
    const std::string pcm = pcmWave(100);
    const struct {
        const char* name;
        std::string voice;
        bool folderMissing;
        const char* reason;
    } cases[] = {
        {"UnknownEncoding", std::string(pcm).replace(20, 2, sonavik::test::littleEndian16(0x1234)), false,
         "この音声の形式 (0x1234) は再生できません"},
        {"RateZero", std::string(pcm).replace(24, 4, sonavik::test::littleEndian32(0)), false,
         "音声のサンプリングレートが 0 です"},
        {"MissingFolder", pcm, true, "/missing/00001.wav: フォルダがありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openVoices({c.voice});
        sonavik::test::TempDir target;
        const std::string folder = folderOf(target) + (c.folderMissing ? "/missing" : "");
        VoiceListWindow& list = openListRead();
        // The chooser refers to this round's `folder`, so it has to be set anew in each round
        // before the conversion starts.
        list.setFolderChooser([&](const std::string&) { return std::optional<std::string>(folder); });
        list.voiceView->selectAll();
        list.wavAction->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list.converting(); }, 20000));
        const QString told = list.statusLabel->fullText();
        EXPECT_TRUE(told.startsWith(QString::fromUtf8("0個の音声を変換して保存しました、1個は失敗しました: Voice 1: ")))
            << told.toStdString();
        // The start and the end are checked apart because a missing folder puts the temporary
        // path, which differs from run to run, between them.
        EXPECT_TRUE(told.endsWith(QString::fromUtf8(c.reason))) << told.toStdString();
    }
}

TEST_F(VoiceListTest, ClosesWithTheMainWindowAndKeepsItsPlaceSizeAndColumnWidths)
{
    openSet(2);
    VoiceListWindow& first = openList();
    first.setGeometry(400, 300, 500, 260);
    first.voiceView->setColumnWidth(static_cast<int>(VoiceColumn::Encoding), 150);
    // Closing the main window must take the list along. The place, size and widths then have to
    // come back through the settings, since the next window is a new one.
    window().close();
    EXPECT_FALSE(first.isVisible());

    recreateWindow();
    openSet(2);
    VoiceListWindow& second = openList();
    EXPECT_EQ(second.geometry(), QRect(400, 300, 500, 260));
    EXPECT_EQ(second.voiceView->columnWidth(static_cast<int>(VoiceColumn::Encoding)), 150);
}

TEST_F(VoiceListTest, ANewSetRefreshesTheOpenList)
{
    openSet(2);
    VoiceListWindow& list = openListRead();
    // The list is not opened again: the window that is already showing has to take over the new
    // set by itself. Voice 3, checked below, exists only in the new one.
    openSet(4);
    EXPECT_EQ(list.rows().rowCount(), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.detailsComplete(); }, 20000));
    EXPECT_EQ(cell(list, 3, VoiceColumn::Duration), QStringLiteral("0:00.4"));
}

TEST_F(VoiceListTest, AFullSetShowsTheDetailsOfTheRowsOnScreenAtTheTopAndTheBottom)
{
    std::string set;
    // A voice here takes 44 + 16 * 2 = 76 bytes, so 80 for each is enough to build the string
    // without growing it.
    set.reserve(sonavik::kVoiceCapacity * 80);
    for (std::size_t i = 0; i < sonavik::kVoiceCapacity; ++i)
        set += pcmWave(16);
    chooseFile(writeFile("set.arc", set));
    window().cmd6Click();
    ASSERT_EQ(window().nVoices, sonavik::kVoiceCapacity);
    // Not openListRead(): the point is that the rows on screen get their details without waiting
    // for the whole set.
    VoiceListWindow& list = openList();
    const auto shownRead = [&] {
        const std::vector<std::uint32_t> shown = list.visibleVoices();
        // all_of is true for an empty range, so a table that shows no rows yet has to be ruled out
        // first.
        return !shown.empty() && std::all_of(shown.begin(), shown.end(), [&](std::uint32_t voice) {
            return list.model().detailsOf(voice).has_value();
        });
    };
    EXPECT_TRUE(QTest::qWaitFor(shownRead, 20000));
    // Scrolling changes what visibleVoices() returns, so the same condition now waits for the
    // details of the bottom rows.
    list.voiceView->verticalScrollBar()->setValue(list.voiceView->verticalScrollBar()->maximum());
    EXPECT_TRUE(QTest::qWaitFor(shownRead, 20000));
    EXPECT_EQ(list.visibleVoices().back(), sonavik::kVoiceCapacity - 1);
}

TEST(VoiceListTextTest, AVoiceShorterThanATenthShowsItsHundredths)
{
    // Below a tenth, the text has two decimals and a voice with some length does not read as zero:
    // 0.001 gives 0.01 and 0.099 gives 0.10. From a tenth on, further digits are cut and not
    // rounded, so 2.59 gives 2.5. 724 seconds are 12 * 60 + 4, and a negative length reads as
    // zero.
    const struct {
        double seconds;
        const char* text;
    } kCases[] = {
        {0.0, "0:00.0"}, {0.05, "0:00.05"}, {0.001, "0:00.01"}, {0.099, "0:00.10"},
        {0.1, "0:00.1"}, {2.59, "0:02.5"},  {724.0, "12:04.0"}, {-1.0, "0:00.0"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(sonavik::durationText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(VoiceListTest, TheBoldCurrentRowShowsItsNumbersWhole)
{
    openSet(2);
    VoiceListWindow& list = openList();
    QFont bold = list.voiceView->font();
    bold.setBold(true);
    // Bold digits can be wider than normal ones, so the columns are measured with the bold font.
    // 4294967295 is the largest 32-bit unsigned value; the 8 pixels taken off leave room for the
    // cell's margins.
    for (const auto& [column, widest] :
         {std::pair(VoiceColumn::Number, "65536"), std::pair(VoiceColumn::Start, "2116844"),
          std::pair(VoiceColumn::Length, "4294967295")}) {
        SCOPED_TRACE(widest);
        EXPECT_LT(QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(widest)),
                  list.voiceView->columnWidth(static_cast<int>(column)) - 8);
    }
}

// Details arrive in batches while the list is sorted by them: rows stay put
// until the re-sort shortly after, which keeps the selection and the current row.
TEST(VoiceListProxyTest, SortingByDurationWhileDetailsArriveKeepsTheSelection)
{
    // Declared in this order so that they are destroyed in reverse: the view goes before the proxy
    // it shows, and the proxy before its model.
    sonavik::VoiceListModel voices;
    sonavik::VoiceListProxy rows(voices);
    QTableView view;
    view.setModel(&rows);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    voices.setVoices({{}, {{0, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}}});
    const auto withSeconds = [](std::uint32_t voice, double seconds) {
        sonavik::VoiceDetails details;
        details.seconds = seconds;
        return std::pair{voice, details};
    };
    const auto shownOrder = [&] {
        std::vector<std::uint32_t> order;
        for (int row = 0; row < rows.rowCount(); ++row)
            order.push_back(rows.voiceAt(row));
        return order;
    };
    view.sortByColumn(static_cast<int>(VoiceColumn::Duration), Qt::DescendingOrder);
    voices.addDetails({withSeconds(0, 1.0), withSeconds(1, 3.0), withSeconds(2, 2.0)});
    rows.reorder();
    // By length: voice 1 with 3.0, voice 2 with 2.0, voice 0 with 1.0. Voices without details come
    // after them in number order, even though the sort is descending.
    ASSERT_EQ(shownOrder(), (std::vector<std::uint32_t>{1, 2, 0, 3, 4, 5}));
    for (const std::uint32_t voice : {1u, 4u})
        view.selectionModel()->select(rows.index(rows.rowOf(voice), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate makes voice 2 current without touching the selection of voices 1 and 4, so the two
    // can be checked separately.
    view.selectionModel()->setCurrentIndex(rows.index(rows.rowOf(2), 0), QItemSelectionModel::NoUpdate);

    voices.addDetails({withSeconds(3, 5.0), withSeconds(4, 0.5), withSeconds(5, 2.0)});
    EXPECT_EQ(shownOrder(), (std::vector<std::uint32_t>{1, 2, 0, 3, 4, 5}));
    // Voice 5 ties with voice 2: the lower number first, descending or not.
    const std::vector<std::uint32_t> sorted{3, 1, 2, 5, 0, 4};
    // No reorder() here: the proxy has to re-sort by itself. The lengths then run 5.0, 3.0, 2.0,
    // 2.0, 1.0, 0.5.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownOrder() == sorted; }, 5000));
    std::vector<std::uint32_t> selected;
    for (const QModelIndex& index : view.selectionModel()->selectedRows())
        selected.push_back(rows.voiceAt(index.row()));
    // selectedRows() promises no order by voice, so the indices are sorted before the comparison.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::uint32_t>{1, 4}));
    // Voice 2 moved from row 1 to row 2, and the current index has to move with it.
    EXPECT_EQ(rows.voiceAt(view.selectionModel()->currentIndex().row()), 2u);

    // A sort the user asks for takes effect at once, unlike the delayed one after new details.
    view.sortByColumn(static_cast<int>(VoiceColumn::Number), Qt::DescendingOrder);
    EXPECT_EQ(shownOrder(), (std::vector<std::uint32_t>{5, 4, 3, 2, 1, 0}));
    view.sortByColumn(static_cast<int>(VoiceColumn::Number), Qt::AscendingOrder);
    EXPECT_EQ(shownOrder(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

} // namespace
