// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ElidedLabel.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/list/VoiceListProxy.h"
#include "ui/list/VoiceListWindow.h"

#include <QApplication>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using sonavik::VoiceListWindow;
using sonavik::test::pcmWave;
using sonavik::test::readWholeFile;

// Exercises the voice list as both ends of a drag: voices dragged out become files for other
// programs, and a set dropped in is opened by the main window. openList() must come first, as it
// opens the set, shows the list and waits for its details. For the way out, select() marks voices
// and dragSelection() yields the URLs of files in a private folder that belongs to the list. For
// the way in, drop() sends the table the events that a drag from elsewhere would cause.
class VoiceDragTest : public MainWindowFixture {
protected:
    // Opens a set of three voices and the list, its details read.
    VoiceListWindow& openList()
    {
        m_voices = {pcmWave(800), pcmWave(1200), pcmWave(400)};
        std::string set = "ARC0";
        for (const std::string& voice : m_voices)
            set += voice + "xx";
        chooseFile(writeFile("set.arc", set));
        window().cmd6Click();
        window().mnuListClick();
        VoiceListWindow& list = *window().frmList;
        // The details arrive while events are handled, so the wait keeps the event loop running,
        // for 20 seconds at most.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.detailsComplete(); }, 20000));
        return list;
    }

    static void select(VoiceListWindow& list, const std::vector<std::uint32_t>& voices)
    {
        list.voiceView->clearSelection();
        // Rows and voices are numbered apart, so rowOf() finds the row that shows a voice at
        // present. Each call adds to the selection, which is why it was cleared first.
        for (const std::uint32_t voice : voices)
            list.voiceView->selectionModel()->select(list.rows().index(list.rows().rowOf(voice), 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Drops `data` onto the list's table as another program's drag does; whether it was taken.
    static bool drop(VoiceListWindow& list, const QMimeData& data)
    {
        // A scrolling view receives drag events on its viewport and not on the view itself.
        QWidget* target = list.voiceView->viewport();
        const QPointF at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A drop follows only an enter event that was accepted, so a refusal at this point already
        // counts as not taken.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QApplication::processEvents();
        return dropped.isAccepted();
    }

    std::vector<std::string> m_voices;
};

TEST_F(VoiceDragTest, TheDraggedVoicesAreFilesOfTheirBytesInAPrivateFolderRemovedAtTheEnd)
{
    VoiceListWindow& list = openList();
    EXPECT_TRUE(list.voiceView->dragEnabled());
    EXPECT_TRUE(list.rows().flags(list.rows().index(0, 0)) & Qt::ItemIsDragEnabled) << "else no drag starts";
    // A known save folder, so the later check can show that the drag did not change it.
    window().strSaveDir = pathOf("");
    // Selected as 2 then 0, yet the files are expected in voice order. Their names count from 1,
    // so index 2 becomes 00003.wav.
    select(list, {2, 0});
    const std::unique_ptr<QMimeData> data = list.dragSelection();
    ASSERT_NE(data, nullptr) << list.statusLabel->fullText().toStdString();
    const QList<QUrl> urls = data->urls();
    ASSERT_EQ(urls.size(), 2);
    const std::vector<std::pair<std::string, std::string>> expected = {{"00001.wav", m_voices[0]},
                                                                       {"00003.wav", m_voices[2]}};
    for (int i = 0; i < 2; ++i) {
        const std::filesystem::path file = urls[i].toLocalFile().toStdString();
        EXPECT_EQ(file.filename(), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(readWholeFile(file.string()), expected[static_cast<std::size_t>(i)].second) << "byte for byte";
    }
    // Kept as a string of its own, because it is needed after the window and its list are gone.
    const std::string root = list.dragFolder().root();
    struct stat status {};
    // lstat looks at the path itself, so a symbolic link would show its own mode instead of its
    // target's.
    ASSERT_EQ(::lstat(root.c_str(), &status), 0);
    // The mask drops the file type but keeps the set-ID and sticky bits, so none of those may be
    // set either.
    EXPECT_EQ(status.st_mode & 07777, 0700u) << "no one else reads or plants files there";
    EXPECT_EQ(window().saveFolder(), pathOf("")) << "a drag is not a save";

    // The files of a drag remain until the next one is prepared; this second call is what removes
    // the first file.
    select(list, {1});
    const std::unique_ptr<QMimeData> next = list.dragSelection();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(std::filesystem::exists(urls[0].toLocalFile().toStdString())) << "the drag before is cleared";
    EXPECT_EQ(readWholeFile(next->urls().front().toLocalFile().toStdString()), m_voices[1]);

    recreateWindow();
    EXPECT_FALSE(std::filesystem::exists(root)) << "removed when the window ends";
}

TEST_F(VoiceDragTest, ADragOfMoreThanAGibibyteIsRefusedSayingWhy)
{
    VoiceListWindow& list = openList();
    // Two entries of 600 MiB each, while set.arc on disk is far smaller: the limit is tested on
    // the table's figures, without writing a file of that size.
    sonavik::VoiceTable table{{pathOf("set.arc"), {}}, {{4, 600u << 20}, {4, 600u << 20}}};
    // Taken away before the made-up table is set, so that no details are read for voices the file
    // does not hold.
    list.setDetailsReader({});
    list.setVoiceSet(QStringLiteral("set.arc"), table, 0);
    select(list, {0});
    EXPECT_NE(list.dragSelection(), nullptr) << "600 MiB is within the limit";
    // Together they make 1200 MiB, above the 1024 MiB of a gibibyte. The refusal gives a null
    // result, and the status label tells the reason and the total.
    select(list, {0, 1});
    EXPECT_EQ(list.dragSelection(), nullptr);
    EXPECT_EQ(list.statusLabel->fullText(),
              QString::fromUtf8("ドラッグできる音声は合計1 GiBまでです (選択した音声: 1200 MiB)"));
}

TEST_F(VoiceDragTest, ASetDroppedOntoTheListOpensWhileASetCanBeOpened)
{
    VoiceListWindow& list = openList();
    const std::string other = writeFile("other.arc", "ARC0" + pcmWave(100));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
    EXPECT_TRUE(drop(list, data));
    QApplication::processEvents();
    EXPECT_EQ(window().strVoiceSet, other);
    EXPECT_EQ(window().nVoices, 1u);

    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(QString::fromStdString(other)), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))});
    // Refused as a whole, although the first of the two is a set that was opened just before.
    EXPECT_FALSE(drop(list, two)) << "one set at a time";
    window().cmd2Click();
    ASSERT_EQ(window().bPlaying, 1);
    // The same data was taken above, so only the playing voice makes the difference.
    EXPECT_FALSE(drop(list, data)) << "not while a voice plays";
    window().cmd4Click();
}

} // namespace
