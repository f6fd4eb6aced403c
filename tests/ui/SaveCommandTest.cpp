// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/support/SetChanges.h"
#include "tests/support/SlowReadFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/extract/TfrmExtract.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

using sonavik::test::pcmWave;
using sonavik::test::readWholeFile;

// Runs the save command through its real dialog and compares the files it leaves with the voices
// the set was built from. The fixture writes and opens a set of five voices and keeps their bytes;
// save() then queues the dialog's input, starts the command and returns when the dialog has closed
// and the save has ended. Results are read in three places: the target folder, the status label
// and the window's last failure. The command finds its dialog through the global frmExtract, which
// has to point at the fixture's dialog for as long as a test runs.
constexpr char kDone[] = "音声の保存が完了しました";
constexpr char kFailed[] = "音声の保存に失敗しました";

class SaveCommandTest : public MainWindowFixture {
protected:
    SaveCommandTest()
    {
        frmExtract = &m_dialog;
        std::string set = "ARC0";
        // The voices get the lengths 100, 150, 200, 250 and 300, so no two are alike and a file
        // with the wrong voice is noticed. The "xx" after each voice belongs to none of them and
        // must not turn up in a saved file.
        for (std::uint32_t i = 0; i < 5; ++i) {
            m_voices.push_back(pcmWave(100 + 50 * i));
            set += m_voices.back() + "xx";
        }
        chooseFile(writeFile("set.arc", set));
        window().cmd6Click();
    }
    // The body runs before the members are destroyed, so the global pointer never refers to a
    // dialog that is gone.
    ~SaveCommandTest() override { frmExtract = nullptr; }

    // Runs the save command; in its dialog `choose` picks the voices, the folder
    // list opens the target folder, and OK is pressed.
    void save(const std::function<void(TfrmExtract&)>& choose)
    {
        // Queued before the command starts, because the command does not return while its dialog
        // is open; the call runs inside the dialog's own event loop. It may capture by reference
        // since save() is still waiting when it runs.
        QTimer::singleShot(0, &m_dialog, [&] {
            m_dialog.DirectoryListBox1->setDirectory(m_target);
            choose(m_dialog);
            m_dialog.Button1->click();
            // If OK did not close the dialog, the command would wait forever, so the failure is
            // recorded and the dialog is closed from here.
            if (m_dialog.isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                m_dialog.done(QDialog::Rejected);
            }
        });
        window().mnuExtractClick();
        QApplication::processEvents();
    }

    // The returned function keeps only the pointer, so the text must outlive it, as string
    // literals do. The number goes into Edit2, the field that holds the last voice when a range is
    // chosen.
    static std::function<void(TfrmExtract&)> oneVoice(const char* number)
    {
        return [number](TfrmExtract& d) {
            d.Radio1->click();
            d.Edit2->setText(QString::fromUtf8(number));
        };
    }
    static std::function<void(TfrmExtract&)> range(const char* first, const char* last)
    {
        return [first, last](TfrmExtract& d) {
            d.Radio2->click();
            d.Edit1->setText(QString::fromUtf8(first));
            d.Edit2->setText(QString::fromUtf8(last));
        };
    }
    static void allVoices(TfrmExtract& d) { d.Radio3->click(); }

    // The names in the target folder, hidden files included.
    std::set<std::string> saved() const
    {
        // A sorted set makes the comparison independent of the order in which the folder is read.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_target))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string savedFile(const std::string& name) const { return readWholeFile(m_target + "/" + name); }
    QString status() { return window().lblStatus->text(); }

    std::vector<std::string> m_voices;
    // Must stay declared above m_target, whose initial value is worked out from it; members are
    // initialized in the order they are declared.
    sonavik::test::TempDir m_folder;
    // The folder the voices are saved into.
    std::string m_target = std::filesystem::path(m_folder.path("")).parent_path().string();
    TfrmExtract m_dialog;
};

TEST_F(SaveCommandTest, SavesTheChosenVoicesByteForByte)
{
    // The first case leaves the dialog as it opens, which proposes the selected voice. Numbers
    // past the count are brought down to it: 100 saves voice 5, and 4 to 99 saves 4 and 5.
    const struct {
        const char* name;
        std::function<void(TfrmExtract&)> choose;
        std::set<std::string> files;
    } kCases[] = {
        {"OneVoiceAsProposed", [](TfrmExtract&) {}, {"00003.wav"}},
        {"OneVoicePastTheCount", oneVoice("100"), {"00005.wav"}},
        {"Range", range("2", "4"), {"00002.wav", "00003.wav", "00004.wav"}},
        {"RangePastTheCount", range("4", "99"), {"00004.wav", "00005.wav"}},
        {"AllVoices", allVoices, {"00001.wav", "00002.wav", "00003.wav", "00004.wav", "00005.wav"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // An empty folder for each case, so that saved() lists the files of this case alone.
        std::filesystem::remove_all(m_target);
        std::filesystem::create_directory(m_target);
        // Index 2 is voice 3, the one the first case expects to be proposed. The step wraps at the
        // end of the set, so the loop ends from wherever the last case left the selection.
        while (window().nCurrent != 2)
            window().cmd5Click();
        save(c.choose);
        EXPECT_EQ(saved(), c.files);
        // std::stoul stops at the dot: "00003.wav" gives 3, which is index 2 of m_voices.
        for (const std::string& name : c.files)
            EXPECT_TRUE(savedFile(name) == m_voices[std::stoul(name) - 1]) << name;
        EXPECT_EQ(status(), QString::fromUtf8(kDone));
    }
}

TEST_F(SaveCommandTest, ARangeWhoseFirstIsAboveItsLastSavesNothing)
{
    save(range("4", "2"));
    EXPECT_TRUE(saved().empty());
    EXPECT_EQ(status(), QString::fromUtf8("ファイル読み込み完了")) << "the status stays";
    // A first voice just one above the last counts as an empty range that was completed, so the
    // status changes although no file is written; with 4 and 2 it did not.
    save(range("4", "3"));
    EXPECT_TRUE(saved().empty());
    EXPECT_EQ(status(), QString::fromUtf8(kDone)) << "the loop ran to one past the last";
}

TEST_F(SaveCommandTest, StopsPlaybackFirst)
{
    window().cmd2Click();
    save(oneVoice("1"));
    EXPECT_EQ(window().bPlaying, 0);
    EXPECT_TRUE(window().cmd6->isEnabled());
    EXPECT_FALSE(window().Timer->isActive());
}

TEST_F(SaveCommandTest, CancelSavesNothingAndLeavesPlaybackAlone)
{
    window().cmd2Click();
    // Queued first for the same reason as in save(): the command blocks while the dialog is open.
    QTimer::singleShot(0, &m_dialog, [this] { m_dialog.Button2->click(); });
    window().mnuExtractClick();
    EXPECT_TRUE(saved().empty());
    EXPECT_EQ(window().bPlaying, 1);
}

TEST_F(SaveCommandTest, SavingAgainReplacesWhatWasThere)
{
    std::ofstream(m_target + "/00002.wav") << "an older file";
    // The first save replaces a foreign file and the second one the command's own files; neither
    // may add a name, so five remain.
    save(allVoices);
    save(allVoices);
    EXPECT_EQ(saved().size(), 5u);
    EXPECT_TRUE(savedFile("00002.wav") == m_voices[1]);
}

TEST_F(SaveCommandTest, AVoiceThatCannotBeReadEndsTheSaveThere)
{
    // The third voice's header claims more bytes than the set holds.
    chooseFile(writeFile("cut.arc", m_voices[0] + m_voices[1] + sonavik::test::riffHeader(1000)));
    window().cmd6Click();
    save(allVoices);
    // The voices before the bad one stay saved, and the third leaves neither a file nor a part of
    // one.
    EXPECT_EQ(saved(), (std::set<std::string>{"00001.wav", "00002.wav"}));
    EXPECT_EQ(status(), QString::fromUtf8(kFailed));
    const std::string why = "Voice 3: " + pathOf("cut.arc") + ": ファイルが途中で終わっています";
    EXPECT_EQ(window().lastFailure(), why);
    EXPECT_EQ(window().lblStatus->toolTip().toStdString(), why);

    // Voice 1 of the same cut set can still be read, so this save succeeds without opening another
    // set.
    save(oneVoice("1"));
    EXPECT_EQ(window().lastFailure(), "") << "a save that succeeds forgets the failure before";
    EXPECT_EQ(window().lblStatus->toolTip(), QString());
}

TEST_F(SaveCommandTest, ASetChangedOrReplacedSinceTheOpenSavesNothing)
{
    const std::string set = readWholeFile(pathOf("set.arc"));
    for (const sonavik::test::SetChange& change : sonavik::test::kSetChanges) {
        SCOPED_TRACE(change.name);
        // The change before has altered the file, so each round restores its bytes and opens it
        // again before the next change is made.
        writeFile("set.arc", set);
        window().cmd6Click();
        change.apply(pathOf("set.arc"));
        save(allVoices);
        EXPECT_EQ(saved(), std::set<std::string>{});
        EXPECT_EQ(status(), QString::fromUtf8(kFailed));
        EXPECT_EQ(window().lastFailure(), "Voice 1: " + pathOf("set.arc") + ": 音声セットが変更されました");
    }
}

TEST_F(SaveCommandTest, AFileThatCannotBeWrittenKeepsWhatWasThere)
{
    // A folder that already has the name of voice 2's file makes that voice fail, after voice 1
    // was saved and before voice 3 is reached. That is why the older 00003.wav keeps its text.
    std::filesystem::create_directory(m_target + "/00002.wav");
    std::ofstream(m_target + "/00003.wav") << "an older file";
    save(range("1", "3"));
    EXPECT_EQ(status(), QString::fromUtf8(kFailed));
    EXPECT_EQ(saved(), (std::set<std::string>{"00001.wav", "00002.wav", "00003.wav"})) << "no temporary file left";
    EXPECT_TRUE(std::filesystem::is_directory(m_target + "/00002.wav"));
    EXPECT_EQ(savedFile("00003.wav"), "an older file");
    EXPECT_EQ(window().lastFailure(), "Voice 2: " + m_target + "/00002.wav: フォルダです");
}

// Each voice is saved in 40 ms, well below the 100 ms between message
// handlings, yet the save as a whole lets the window answer and stop it.
TEST_F(SaveCommandTest, ACloseStopsASaveOfManyShortVoices)
{
    sonavik::test::FakeClock disk;
    // Time moves on only when the clock is read, by 40 ms for each reading, so the result does not
    // depend on the speed of the disk.
    window().setScanClock([&disk] { return disk.now += std::chrono::milliseconds(40); });
    save([this](TfrmExtract& d) {
        allVoices(d);
        // Queued before OK is pressed, but it runs only when the save lets the window handle its
        // messages. The two files then present are complete, and the other three voices are not
        // begun.
        QTimer::singleShot(0, &window(), [this] { window().close(); });
    });
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(saved(), (std::set<std::string>{"00001.wav", "00002.wav"}));
    EXPECT_EQ(status(), QString::fromUtf8(kFailed));
}

} // namespace
