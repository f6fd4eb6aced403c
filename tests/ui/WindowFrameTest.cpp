// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window manager puts the frames of the windows: a real X server with
// openbox, since only a window manager gives a window its frame.
#include "platform/widgets/ElidedLabel.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/audio/ManualClock.h"
#include "tests/ui/X11Session.h"
#include "ui/exchange/DialogExchange.h"
#include "ui/extract/TfrmExtract.h"
#include "ui/jump/TfrmJump.h"
#include "ui/list/VoiceListWindow.h"
#include "ui/main/TfrmMain.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace {

using sonavik::test::FramePosition;

sonavik::test::X11Session* session = nullptr;

// The frame's place once the window manager has framed the window and it stands still.
std::optional<FramePosition> settledFrame(const QWidget& window)
{
    std::optional<FramePosition> last;
    for (int tries = 0; tries < 150; ++tries) {
        QTest::qWait(20);
        const std::optional<FramePosition> now = sonavik::test::framePosition(window.winId());
        if (now && now == last)
            return now;
        last = now;
    }
    return std::nullopt;
}

class WindowFrameTest : public ::testing::Test {
protected:
    WindowFrameTest()
    {
        frmMain = &m_main;
        sonavik::dialogExchange = &m_main;
    }
    ~WindowFrameTest() override
    {
        frmMain = nullptr;
        sonavik::dialogExchange = nullptr;
    }

    void SetUp() override
    {
        if (!session->isRunning())
            GTEST_SKIP() << session->whyNot();
        m_main.show();
    }

    // Moves the main window's frame to `frame`, then shows `dialog` modally and
    // returns where its frame stood; `cancel` closes it.
    std::optional<FramePosition> dialogFrameBelow(FramePosition frame, QDialog& dialog, QPushButton* cancel)
    {
        m_main.move(frame.x, frame.y);
        EXPECT_EQ(settledFrame(m_main), frame) << "the main window stands where it was put";
        std::optional<FramePosition> shown;
        QTimer::singleShot(0, &dialog, [&] {
            shown = settledFrame(dialog);
            cancel->click();
        });
        dialog.exec();
        return shown;
    }

    TfrmMain m_main{std::make_unique<sonavik::MediaPlayer>(std::make_unique<sonavik::ManualClock>())};
};

TEST_F(WindowFrameTest, TheJumpDialogOpensBelowTheMainFrameAtEveryShowing)
{
    TfrmJump dialog;
    EXPECT_EQ(dialogFrameBelow({191, 106}, dialog, dialog.Button2), (FramePosition{207, 122})) << "first showing";
    EXPECT_EQ(dialogFrameBelow({300, 250}, dialog, dialog.Button2), (FramePosition{316, 266})) << "second showing";
}

TEST_F(WindowFrameTest, TheSaveDialogOpensBelowTheMainFrameAtEveryShowing)
{
    TfrmExtract dialog;
    EXPECT_EQ(dialogFrameBelow({191, 106}, dialog, dialog.Button2), (FramePosition{207, 122})) << "first showing";
    EXPECT_EQ(dialogFrameBelow({300, 250}, dialog, dialog.Button2), (FramePosition{316, 266})) << "second showing";
}

} // namespace

TEST_F(WindowFrameTest, TheVoiceListKeepsItsWidthAfterAFailedSaveWithALongPath)
{
    sonavik::test::TempDir dir;
    std::ofstream(dir.path("set.arc"), std::ios::binary) << "ARC0" + sonavik::test::wave(40) + sonavik::test::wave(60);
    m_main.openVoiceSet(dir.path("set.arc"));
    m_main.mnuListClick();
    sonavik::VoiceListWindow& list = *m_main.frmList;
    list.resize(560, 300);
    ASSERT_TRUE(settledFrame(list));
    const int width = list.width();
    const std::string missing = dir.path(std::string(200, 'd')) + "/missing";
    list.setFolderChooser([&](const std::string&) { return std::optional<std::string>(missing); });
    list.voiceView->selectAll();
    list.saveSelection();
    ASSERT_TRUE(settledFrame(list));
    EXPECT_EQ(list.width(), width);
    EXPECT_TRUE(list.statusLabel->fullText().contains(QString::fromUtf8("2個は失敗しました")));
    list.close();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The settings of a run are its own, never the user's.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Listing the tests (as the build does) needs no X server.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    sonavik::test::X11Session x11;
    session = &x11;
    qputenv("QT_QPA_PLATFORM", x11.isRunning() ? "xcb" : "offscreen");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
