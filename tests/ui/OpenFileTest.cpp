// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a set without the dialog: from the command line and by a drop.
#include "platform/widgets/DroppedFile.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/support/SlowReadFile.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using sonavik::test::wave;

// "ソナ.arc" in Shift-JIS: not UTF-8, and its second byte is a backslash.
const std::string kShiftJisName = "\x83\x5c\x83\x69.arc";

// Covers the two ways to open a set without the dialog, queueOpen() and a file dropped on the
// window, and the parsing of dropped data by droppedFilePath(). A queued open runs only when
// events are processed, so what happens between the two calls decides whether it still goes ahead.
// drop() sends the drag and the drop directly and reports whether each was accepted, which lets
// tests compare idle, playing, paused and scanning windows. The slow scan tests swap the scan's
// clock to check how often it handles events and rewrites its text.
class OpenFileTest : public MainWindowFixture {
protected:
    std::string threeVoices(const std::string& name)
    {
        return writeFile(name, "ARC0" + wave(200) + "xx" + wave(100) + wave(20));
    }

    // Sends a drag entering the window and then the drop; returns whether each was taken.
    std::pair<bool, bool> drop(const QByteArray& uriList)
    {
        QMimeData data;
        // Both events keep only a pointer to the data, so it has to outlive them. sendEvent()
        // delivers at once, before this method returns.
        data.setData(QStringLiteral("text/uri-list"), uriList);
        QDragEnterEvent enter(QPoint(80, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &enter);
        QDropEvent dropped(QPointF(80, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &dropped);
        // Gives an open that is still queued after the drop its turn before the caller looks at
        // the window.
        QApplication::processEvents();
        return {enter.isAccepted(), dropped.isAccepted()};
    }

    static QByteArray uriOf(const std::string& path)
    {
        // Slashes are kept and other special bytes are escaped one by one: the bytes 83 5c of
        // kShiftJisName become %83%5C. The name thus survives without being valid UTF-8.
        return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
    }

    QString status() { return window().lblStatus->text(); }
};

TEST_F(OpenFileTest, OpensAsTheOpenCommandDoesAfterItsDialog)
{
    const struct {
        const char* name;
        std::string path;
        std::uint32_t voices;
        const char* status;
        QString shownName;
    } cases[] = {
        {"Set", threeVoices("three.arc"), 3, "ファイル読み込み完了", QStringLiteral("three.arc")},
        {"MissingFile", pathOf("missing.arc"), 0, "ファイルを開けません", QString()},
        {"NoVoices", writeFile("junk.arc", "no voices here"), 0, "音声がありません", QString()},
        {"ShiftJisName", threeVoices(kShiftJisName), 3, "ファイル読み込み完了", QString::fromUtf8("ソナ.arc")},
        {"NeitherUtf8NorShiftJis", threeVoices("\xff\xfe.arc"), 3, "ファイル読み込み完了",
         QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd.arc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recreateWindow();
        window().queueOpen(c.path);
        QApplication::processEvents();
        EXPECT_EQ(window().nVoices, c.voices);
        EXPECT_EQ(status(), QString::fromUtf8(c.status));
        EXPECT_EQ(buttonStates(window()), c.voices ? kFound : kNothing);
        EXPECT_EQ(window().lblVoiceSet->text(), c.shownName);
        EXPECT_EQ(window().strVoiceSet, c.voices ? c.path : std::string()) << "the path's bytes as they are";
    }
}

TEST_F(OpenFileTest, AQueuedOpenWaitsForAnIdleOpenButton)
{
    window().openVoiceSet(writeFile("one.arc", sonavik::test::pcmWave(8000)));
    const std::string set = threeVoices("three.arc");
    window().queueOpen(set);
    // Play starts after the open was queued but before events are processed, so the state that
    // counts is the one at the time the open runs.
    window().cmd2Click();
    QApplication::processEvents();
    EXPECT_EQ(window().nVoices, 1u) << "a play began before the queued open ran";

    window().cmd4Click();
    window().queueOpen(set);
    // Playback has been stopped, so here only the closed window can be what holds the queued open
    // back.
    window().close();
    QApplication::processEvents();
    EXPECT_EQ(window().nVoices, 1u) << "nor does a closed window open anything";
}

TEST_F(OpenFileTest, ADropOpensTheFileWhileTheOpenButtonIsEnabled)
{
    for (const std::string& name : {std::string("three.arc"), kShiftJisName}) {
        SCOPED_TRACE(name);
        recreateWindow();
        const std::string set = threeVoices(name);
        EXPECT_EQ(drop(uriOf(set)), std::make_pair(true, true));
        EXPECT_EQ(window().strVoiceSet, set);
        EXPECT_EQ(window().nVoices, 3u);
        EXPECT_EQ(buttonStates(window()), kFound);
    }
}

TEST_F(OpenFileTest, ADropWhilePlayingIsRefusedAndTakenOnceStopped)
{
    const std::string playing = writeFile("one.arc", sonavik::test::pcmWave(8000));
    window().openVoiceSet(playing);
    window().cmd2Click();
    // The refusals below mean something only if play has really disabled the button, so the test
    // ends here if it has not.
    ASSERT_FALSE(window().cmd6->isEnabled());
    const std::string other = threeVoices("three.arc");
    EXPECT_EQ(drop(uriOf(other)), std::make_pair(false, false));
    EXPECT_EQ(window().strVoiceSet, playing);

    window().cmd4Click();
    // The same data that was refused is accepted after the stop, so the refusal came from the
    // playing state and not from the file.
    EXPECT_EQ(drop(uriOf(other)), std::make_pair(true, true));
    EXPECT_EQ(window().strVoiceSet, other);
}

TEST_F(OpenFileTest, ADropOrAQueuedOpenDuringAPauseIsRefusedWhateverTheOpenButtonShows)
{
    const std::string paused = writeFile("one.arc", sonavik::test::pcmWave(8000));
    window().openVoiceSet(paused);
    window().cmd2Click();
    window().cmd3Click();
    // Enabled by hand so that the button no longer reflects the pause. The refusals below must
    // then come from the player's state.
    window().cmd6->setEnabled(true);
    const std::string other = threeVoices("three.arc");
    EXPECT_EQ(drop(uriOf(other)), std::make_pair(false, false));
    window().queueOpen(other);
    QApplication::processEvents();
    EXPECT_EQ(window().strVoiceSet, paused);
    EXPECT_EQ(window().mp->mode(), sonavik::PlayerMode::Paused);
}

TEST_F(OpenFileTest, ADropDuringAScanIsRefused)
{
    chooseFile(writeFile("large.arc", std::string(300 * 8192, 'x')));
    const std::string other = threeVoices("three.arc");
    std::pair<bool, bool> taken;
    // Runs inside cmd6Click(), when the scan processes events, so both the drag and the drop
    // arrive while the scan is under way.
    QTimer::singleShot(0, [&] { taken = drop(uriOf(other)); });
    window().cmd6Click();
    // Gives an open wrongly queued by the drop the chance to run and show itself in the checks
    // below.
    QApplication::processEvents();
    EXPECT_EQ(taken, std::make_pair(false, false));
    EXPECT_EQ(window().strVoiceSet, "");
    EXPECT_EQ(status(), QString::fromUtf8("音声がありません"));
}

TEST(DroppedFileTest, TakesOnlyOneLocalFile)
{
    // An empty host and "localhost" both mean this machine, and lines starting with # are comments
    // in a URI list. Percent escapes turn back into raw bytes, so %83%5C%83i yields the bytes of
    // kShiftJisName. Two files, another host, another scheme or a NUL byte give no path at all.
    const struct {
        const char* name;
        QByteArray uriList;
        std::optional<std::string> path;
    } cases[] = {
        {"OneFile", "file:///home/a/voice%20set.arc\r\n", "/home/a/voice set.arc"},
        {"Localhost", "file://localhost/tmp/x.arc", "/tmp/x.arc"},
        {"NotUtf8", "file:///tmp/%83%5C%83i.arc\r\n", "/tmp/" + kShiftJisName},
        {"CommentLine", "# from a file manager\r\nfile:///tmp/x.arc\r\n", "/tmp/x.arc"},
        {"TwoFiles", "file:///tmp/x.arc\r\nfile:///tmp/y.arc\r\n", std::nullopt},
        {"OtherHost", "file://server/tmp/x.arc", std::nullopt},
        {"NotAFile", "https://example.org/x.arc", std::nullopt},
        {"NulInPath", "file:///tmp/x%00y", std::nullopt},
        {"Nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), c.uriList);
        EXPECT_EQ(sonavik::droppedFilePath(data), c.path);
    }
    // The machine's own name counts as local too. It differs between machines, so this case is
    // built at run time.
    QMimeData fromThisHost;
    fromThisHost.setData(QStringLiteral("text/uri-list"),
                         "file://" + QSysInfo::machineHostName().toUtf8() + "/tmp/x.arc");
    EXPECT_EQ(sonavik::droppedFilePath(fromThisHost), std::optional<std::string>("/tmp/x.arc"));
    QMimeData fromUrls;
    // Data set as URLs and not as raw text takes the same way; the letter comes out as its UTF-8
    // bytes c3 a4.
    fromUrls.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/ä.arc"))});
    EXPECT_EQ(sonavik::droppedFilePath(fromUrls), std::optional<std::string>("/tmp/\xc3\xa4.arc"));
}

// A scan whose every window takes 20 ms: one percentage lasts about 200 ms.
class SlowScanTest : public OpenFileTest {
protected:
    SlowScanTest()
    {
        // Every reading moves the time on by 20 ms, so the scan's sense of time depends on how
        // often it asks and not on the speed of the machine.
        window().setScanClock([this] { return m_clock.now += std::chrono::milliseconds(20); });
        chooseFile(writeFile("large.arc", std::string(1000 * 8192, 'x')));
    }

private:
    // Hides the fixture's private m_clock. clock() still returns the player's manual clock, which
    // has nothing to do with the scan's.
    sonavik::test::FakeClock m_clock;
};

TEST_F(SlowScanTest, ACancelTakesEffectBeforeThePercentageChanges)
{
    // Clicked at the scan's second message processing, after 0% has been shown.
    QString shownAtClick;
    QTimer::singleShot(0, [&] {
        // The inner timer is armed only when the outer one fires, so it has to wait for a later
        // round of event processing.
        QTimer::singleShot(0, [&] {
            // Read before the click, because the cancel replaces this text.
            shownAtClick = status();
            window().btnCancel->click();
        });
    });
    window().cmd6Click();
    EXPECT_EQ(shownAtClick, QString::fromUtf8("ファイル読み込み中...0%"));
    EXPECT_EQ(status(), QString::fromUtf8("読み込みを中止しました"));
}

TEST_F(SlowScanTest, ThePercentageTextIsWrittenOnlyWhenItChanges)
{
    int progressPaints = 0;
    int ticks = 0;
    QTimer ticker;
    // A timer of zero interval fires whenever events are processed, so the ticks measure how often
    // the scan does so.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    struct PaintCounter : QObject {
        int& count;
        QLabel* label;
        PaintCounter(int& c, QLabel* l) : count(c), label(l) { l->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The prefix matches the progress texts. This file holds no voice, so the scan ends
            // with a message that begins differently and is not counted.
            if (event->type() == QEvent::Paint && label->text().startsWith(QString::fromUtf8("ファイル")))
                ++count;
            return false;
        }
    } counter(progressPaints, window().lblStatus);
    window().cmd6Click();
    // One paint for each value from 0 to 99. Unlike PaintedTexts, this counter includes repeats,
    // so rewriting an unchanged percentage would push it above 100.
    EXPECT_EQ(progressPaints, 100);
    EXPECT_GT(ticks, 150) << "messages were processed between the percentage changes";
}

} // namespace
