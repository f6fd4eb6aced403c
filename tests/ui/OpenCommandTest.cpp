// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/SetPaths.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"

#include "playback/TempVoiceFile.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using sonavik::test::junk;
using sonavik::test::wave;

// Exercises the open command from the chosen path to the finished voice table, status text and
// button states. A test stores a path with chooseFile() and calls cmd6Click(), which returns only
// when the scan has ended. The scan processes events while it runs, so anything that must happen
// in the middle, such as a cancel, a close or a look at the buttons, is queued as a zero timer
// just before the click. Other tests cover failed reads, a full table and how file names are
// shown.
class OpenCommandTest : public MainWindowFixture {
protected:
    // A set of three voices between junk bytes, opened at once.
    void openThreeVoices()
    {
        chooseFile(writeFile("three.arc", "ARC0junk" + wave(200) + "xx" + wave(100) + wave(20) + "tail"));
        window().cmd6Click();
        ASSERT_EQ(window().nVoices, 3u);
    }

    // Must be called before cmd6Click() with no event processing in between; otherwise the click
    // is spent before the scan begins.
    void clickCancelAtFirstProgress() { QTimer::singleShot(0, window().btnCancel, &QPushButton::click); }

    QString status() { return window().lblStatus->text(); }
};

TEST_F(OpenCommandTest, FoundVoicesBecomeTheVoiceSet)
{
    // Set beforehand so that the check for 0 below shows that a successful open resets it.
    window().bLoaded = 1;
    openThreeVoices();
    const TfrmMain& w = window();
    EXPECT_EQ(w.strVoiceSet, pathOf("three.arc"));
    // "ARC0junk" takes 8 bytes. Each wave is its data plus 44 header bytes, so the first is 244
    // long and, with the two bytes "xx" after it, the second starts at 254. The third follows
    // without a gap at 254 + 144 = 398.
    const std::uint32_t first = 8, second = 8 + 244 + 2, third = second + 144;
    EXPECT_EQ(w.dwStart[0], first);
    EXPECT_EQ(w.dwLength[0], 244u);
    EXPECT_EQ(w.dwStart[1], second);
    EXPECT_EQ(w.dwLength[1], 144u);
    EXPECT_EQ(w.dwStart[2], third);
    EXPECT_EQ(w.dwLength[2], 64u);
    EXPECT_EQ(w.nCurrent, 0u);
    EXPECT_EQ(w.bLoaded, 0);
    EXPECT_EQ(status(), QString::fromUtf8("ファイル読み込み完了"));
    EXPECT_EQ(w.lblVoiceSet->text(), QStringLiteral("three.arc"));
    EXPECT_EQ(w.lblVoiceSet->toolTip().toStdString(), w.strVoiceSet) << "the whole path";
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("3"));
    EXPECT_EQ(w.lblVoice->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblTime->text(), QStringLiteral("00:00"));
    EXPECT_EQ(buttonStates(w), kFound);
}

// Records each text that lblStatus paints, as the user sees them during a scan.
class PaintedTexts : public QObject {
public:
    // The filter has to be installed before the scan starts, or the first percentages would be
    // missed.
    explicit PaintedTexts(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    std::vector<QString> texts;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A repaint of an unchanged text adds nothing, so the list holds the sequence of texts and
        // not the number of paints.
        if (event->type() == QEvent::Paint && !m_label->text().isEmpty() &&
            (texts.empty() || texts.back() != m_label->text()))
            texts.push_back(m_label->text());
        // Returning false passes the event on, so the label still paints itself.
        return false;
    }

private:
    QLabel* m_label;
};

TEST_F(OpenCommandTest, ScanShowsProgressWithOnlyCancelUsable)
{
    // 300 blocks of 8192 bytes give about three blocks for each percentage point, enough for every
    // value to turn up. The voice at the very end makes the scan succeed.
    chooseFile(writeFile("large.arc", std::string(300 * 8192, 'x') + wave(40)));
    ButtonStates during;
    QTimer::singleShot(0, [&] { during = buttonStates(window()); });
    PaintedTexts painted(window().lblStatus);
    window().cmd6Click();

    EXPECT_EQ(during, kScanning);
    // The values run from 0 to 99, and 100% is not painted. The final text is not in the list
    // either: it is set by the time cmd6Click() returns, but no paint event for it has been
    // handled yet.
    ASSERT_EQ(painted.texts.size(), 100u);
    for (int percent = 0; percent < 100; ++percent)
        EXPECT_EQ(painted.texts[percent], QString::fromUtf8("ファイル読み込み中...%1%").arg(percent));
    EXPECT_EQ(status(), QString::fromUtf8("ファイル読み込み完了"));
}

TEST_F(OpenCommandTest, EndsWithoutVoices)
{
    // A file of nullopt stands for a path that is never written, while an empty string writes a
    // file of zero bytes; the two end with different messages.
    const struct {
        const char* name;
        bool setLoaded;
        std::optional<std::string> file;
        const char* status;
    } cases[] = {
        {"NoVoicesInFile", false, "junk", "音声がありません"},
        {"EmptyFile", false, "", "音声がありません"},
        {"MissingFile", false, std::nullopt, "ファイルを開けません"},
        {"NoVoicesWhileASetIsLoaded", true, "junk", "音声がありません"},
        {"MissingFileWhileASetIsLoaded", true, std::nullopt, "ファイルを開けません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recreateWindow();
        if (c.setLoaded)
            openThreeVoices();
        // Set to 1 so that the check below shows that an open without voices leaves it alone,
        // whereas a successful one sets it to 0.
        window().bLoaded = 1;
        chooseFile(c.file ? writeFile(c.name, *c.file) : pathOf("missing"));
        window().cmd6Click();

        EXPECT_EQ(status(), QString::fromUtf8(c.status));
        EXPECT_EQ(buttonStates(window()), kNothing);
        // After a failed open the earlier set's count and name remain, yet the buttons go to
        // kNothing. The two are checked separately because they do not go together here.
        EXPECT_EQ(window().nVoices, c.setLoaded ? 3u : 0u);
        EXPECT_EQ(window().bLoaded, 1);
        EXPECT_EQ(window().lblTotal->text(), c.setLoaded ? QStringLiteral("3") : QStringLiteral("---"));
        EXPECT_EQ(window().lblVoiceSet->text(), c.setLoaded ? QStringLiteral("three.arc") : QString());
    }
}

TEST_F(OpenCommandTest, CancelKeepsWhatWasLoaded)
{
    for (const bool setLoaded : {false, true}) {
        SCOPED_TRACE(setLoaded ? "set loaded" : "first scan");
        recreateWindow();
        if (setLoaded)
            openThreeVoices();
        // With a set loaded, voice 2 is selected, so a cancel that wrongly went back to the first
        // voice would show as 0.
        window().nCurrent = setLoaded ? 2 : 0;
        chooseFile(writeFile("other.arc", wave(20)));
        clickCancelAtFirstProgress();
        window().cmd6Click();

        EXPECT_EQ(window().bCancel, 1);
        EXPECT_EQ(status(), QString::fromUtf8("読み込みを中止しました"));
        // Unlike an open that finds nothing, a cancelled one gives the buttons of the loaded set
        // back.
        EXPECT_EQ(buttonStates(window()), setLoaded ? kFound : kNothing);
        EXPECT_EQ(window().nVoices, setLoaded ? 3u : 0u);
        EXPECT_EQ(window().nCurrent, setLoaded ? 2u : 0u);
        EXPECT_EQ(window().strVoiceSet, setLoaded ? pathOf("three.arc") : std::string());
    }
}

TEST_F(OpenCommandTest, SaysWhenTheTableIsFull)
{
    std::string set;
    // The loop includes 65536 and so writes 65537 headers, one more than the table takes. Each
    // header is 16 bytes long, so the last entry, 65535, starts at 65535 * 16 = 1048560.
    for (int i = 0; i <= 65536; ++i)
        set += sonavik::test::riffHeader(8);
    chooseFile(writeFile("full.arc", set));
    window().cmd6Click();
    EXPECT_EQ(window().nVoices, 65536u);
    EXPECT_EQ(window().dwStart[65535], 65535u * 16);
    EXPECT_EQ(status(), QString::fromUtf8("音声数が上限に達しました"));
    EXPECT_EQ(window().lblTotal->text(), QStringLiteral("65536"));
    const QLabel& label = *window().lblStatus;
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width()) << "the text fits";
}

class OpenSetPathTest : public OpenCommandTest, public ::testing::WithParamInterface<sonavik::test::SetKind> {};

TEST_P(OpenSetPathTest, ScansWhatOpensAndEndsTheRestAsAFileThatCannotBeOpened)
{
    const sonavik::test::SetPath set(GetParam());
    if (set.path().empty())
        GTEST_SKIP() << "this machine gives no " << sonavik::test::setKindName(GetParam()) << " to read";
    chooseFile(set.path());
    window().cmd6Click();
    // set.opens() tells which outcome to expect for this kind of path, so one test body serves
    // both the readable and the refused kinds.
    if (set.opens()) {
        EXPECT_EQ(status(), QString::fromUtf8("ファイル読み込み完了"));
        ASSERT_EQ(window().nVoices, 1u);
        EXPECT_EQ(window().dwStart[0], sonavik::test::kSetPathVoiceStart);
        EXPECT_EQ(window().dwLength[0], sonavik::test::kSetPathVoiceLength);
        EXPECT_EQ(buttonStates(window()), kFound);
    } else {
        EXPECT_EQ(status(), QString::fromUtf8("ファイルを開けません"));
        EXPECT_EQ(window().nVoices, 0u);
        EXPECT_EQ(buttonStates(window()), kNothing);
        EXPECT_TRUE(window().lastFailure().starts_with(set.path() + ": ")) << window().lastFailure();
        EXPECT_EQ(window().lblStatus->toolTip().toStdString(), window().lastFailure()) << "the reason where one looks";
    }
}

INSTANTIATE_TEST_SUITE_P(SetKinds, OpenSetPathTest, ::testing::ValuesIn(sonavik::test::kSetKinds),
                         [](const auto& info) { return sonavik::test::setKindName(info.param); });

TEST_F(OpenCommandTest, AReadFailingHalfWayEndsAsAFailedReadWithTheVoicesBeforeIt)
{
    // The first wave ends at byte 144 and the second starts at 20144, while the third lies beyond
    // 60000. A failure at 30000 therefore falls in the junk after two whole voices, and one at 0
    // comes before any.
    const std::string content = wave(100) + junk(20000) + wave(7) + junk(40000) + wave(9);
    const struct {
        const char* name;
        std::int64_t failAt;
        std::uint32_t voices;
    } cases[] = {{"AfterTwoVoices", 30000, 2}, {"BeforeAnyVoice", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recreateWindow();
        // The opener replaces the real file access, so bad.arc is never written. It holds
        // references to the content and to this case, so the scan has to run within the same pass
        // of the loop.
        window().setSetOpener([&](const std::string&) {
            return sonavik::FileHandle(
                std::make_unique<sonavik::test::SplitTransferFile>(content, std::vector<std::size_t>{4096}, c.failAt));
        });
        chooseFile(pathOf("bad.arc"));
        window().cmd6Click();
        EXPECT_EQ(window().nVoices, c.voices);
        EXPECT_EQ(status(), QString::fromUtf8("ファイルの読み込みに失敗しました"));
        // Voices found before the failure stay usable, so the buttons depend on the count and not
        // on the error.
        EXPECT_EQ(buttonStates(window()), c.voices ? kFound : kNothing);
        EXPECT_NE(window().lastFailure().find("ディスクの読み書きに失敗しました"), std::string::npos)
            << window().lastFailure();
    }
}

TEST_F(OpenCommandTest, AFileNameWithMarkupShowsAsItIs)
{
    // The tags are left unclosed because a closing tag needs a slash, which a file name cannot
    // contain.
    const QString name = QStringLiteral("<h2><u>BIG.arc");
    chooseFile(writeFile(name.toStdString(), wave(40)));
    window().cmd6Click();
    const QLabel& label = *window().lblVoiceSet;
    EXPECT_EQ(label.text(), name);
    // Read as rich text, the heading would be larger than one line of the label's font, so the
    // height reveals whether the tags were interpreted.
    EXPECT_EQ(label.sizeHint().height(), QFontMetrics(label.font()).height()) << "drawn in the label's own font";
}

TEST_F(OpenCommandTest, ALongNameLosesItsMiddleToAnEllipsis)
{
    const std::string name = "a-very-long-name-of-an-archive-of-voices-from-a-game.arc";
    chooseFile(writeFile(name, wave(40)));
    window().cmd6Click();
    const QLabel& label = *window().lblVoiceSet;
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("a-very")));
    EXPECT_TRUE(label.text().endsWith(QStringLiteral(".arc")));
    EXPECT_TRUE(label.text().contains(QChar(0x2026)));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.width());
    EXPECT_EQ(label.toolTip().toStdString(), pathOf(name));
}

TEST_F(OpenCommandTest, ClosingTheWindowDuringAScanCancelsIt)
{
    chooseFile(writeFile("large.arc", std::string(300 * 8192, 'x') + wave(40)));
    // Gives the close handling a file to remove, so that its having run can be seen from outside.
    std::ofstream(window().tempVoice().path()) << "voice";
    QTimer::singleShot(0, &window(), &QWidget::close);
    window().cmd6Click();
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(std::filesystem::exists(window().tempVoice().path())) << "the close handling ran at once";
    EXPECT_EQ(window().nVoices, 0u) << "the scan stopped at the close, before the voice at the end";
    EXPECT_EQ(status(), QString::fromUtf8("読み込みを中止しました"));
}

TEST_F(OpenCommandTest, CancelledDialogChangesNothing)
{
    openThreeVoices();
    // Empties the finished message of the first open, so that any text written by the cancelled
    // command would be noticed.
    window().lblStatus->clear();
    chooseFile(std::nullopt);
    window().cmd6Click();
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(buttonStates(window()), kFound);
    EXPECT_EQ(window().strVoiceSet, pathOf("three.arc"));
}

TEST_F(OpenCommandTest, NextScanStartsWithoutTheEarlierCancel)
{
    chooseFile(writeFile("one.wav", wave(40)));
    clickCancelAtFirstProgress();
    window().cmd6Click();
    // The queued cancel was used up by the first scan and the chosen path is still stored, so this
    // opens the same file again, now undisturbed.
    window().cmd6Click();
    EXPECT_EQ(window().nVoices, 1u);
    EXPECT_EQ(window().bCancel, 0);
}

} // namespace
