// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/MainWindowFixture.h"

#include "platform/widgets/AppSettings.h"
#include "platform/widgets/ExceptionDisplay.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/support/WaveFixture.h"
#include "ui/exchange/DialogExchange.h"
#include "ui/main/OpenFileDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>

// Builds a real main window that tests can drive without the user's settings, a live playback
// clock or a file dialog. The constructor redirects settings and error texts before the first
// window exists, and recreateWindow() wires a player, the window and the globals together. Tests
// then call the window's own command handlers: chooseFile() stores the answer that cmd6Click()
// picks up, openSet() relies on both, and playFor() moves the clock before it runs the timer
// handler.
ButtonStates buttonStates(const TfrmMain& w)
{
    ButtonStates states;
    for (const QWidget* button : {w.cmd0, w.cmd1, w.cmd2, w.cmd3, w.cmd4, w.cmd5, w.cmd6, w.cmd7, w.cmd8})
        states += button->isEnabled() ? 'E' : '-';
    return states + (w.btnCancel->isVisible() ? " cancel" : "");
}

MainWindowFixture::MainWindowFixture()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(m_settingsFolder.root().string()));
    sonavik::setExceptionRecorder([this](const QString& text) { m_shownErrors.push_back(text); });
    // Each test starts with no settings from the one before.
    sonavik::AppSettings().clear();
    recreateWindow();
}

MainWindowFixture::~MainWindowFixture()
{
    m_window.reset();
    frmMain = nullptr;
    sonavik::dialogExchange = nullptr;
    sonavik::setExceptionRecorder({});
}

void MainWindowFixture::recreateWindow(std::unique_ptr<sonavik::MediaPlayer> player)
{
    // The old window goes before its successor is built. m_clock points into the old window's
    // player, so it is cleared too, and it stays null when a player is passed in: clock(),
    // playFor() and opens() must not be used then.
    m_window.reset();
    m_clock = nullptr;
    if (!player) {
        auto clock = std::make_unique<sonavik::ManualClock>();
        m_clock = clock.get();
        player = std::make_unique<sonavik::MediaPlayer>(std::move(clock));
    }
    m_window = std::make_unique<TfrmMain>(std::move(player));
    frmMain = m_window.get();
    sonavik::dialogExchange = frmMain;
    m_window->OpenDialog->setChooser([this] { return m_chosen; });
    m_window->show();
    QApplication::processEvents();
}

void MainWindowFixture::chooseFile(std::optional<std::string> path)
{
    m_chosen = std::move(path);
}

void MainWindowFixture::openSet(std::uint32_t voices, std::uint32_t current)
{
    std::string set = "ARC0";
    // Voice 0 gets 1 * 100 * 8 = 800 frames, which is 100 ms at 8 frames a millisecond; voice 2
    // gets 2400.
    for (std::uint32_t i = 0; i < voices; ++i)
        set += sonavik::test::pcmWave(static_cast<std::uint32_t>((i + 1) * 100 * kFramesPerMs), 1000 * kFramesPerMs);
    chooseFile(writeFile("set.arc", set));
    window().cmd6Click();
    // A failed assertion leaves only this method, so select() does not go looking for a voice that
    // was not loaded.
    ASSERT_EQ(window().nVoices, voices);
    select(current);
}

void MainWindowFixture::select(std::uint32_t voice)
{
    while (window().nCurrent != voice)
        window().cmd5Click();
}

void MainWindowFixture::playFor(std::size_t ms)
{
    clock().advance(ms * kFramesPerMs);
    window().TimerTimer();
}

std::size_t MainWindowFixture::opens()
{
    std::size_t count = 0;
    for (const std::string& request : clock().requests())
        count += request.rfind("open", 0) == 0;
    return count;
}
