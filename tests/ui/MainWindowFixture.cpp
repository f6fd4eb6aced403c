#include "tests/ui/MainWindowFixture.h"

#include "platform/widgets/ExceptionDisplay.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "ui/main/OpenFileDialog.h"

#include <QApplication>
#include <QPushButton>

ButtonStates buttonStates(const TfrmMain& w)
{
    ButtonStates states;
    for (const QWidget* button : {w.cmd0, w.cmd1, w.cmd2, w.cmd3, w.cmd4, w.cmd5, w.cmd6, w.cmd7, w.cmd8})
        states += button->isEnabled() ? 'E' : '-';
    return states + (w.btnCancel->isVisible() ? " cancel" : "");
}

MainWindowFixture::MainWindowFixture()
{
    sonavik::setExceptionRecorder([this](const QString& text) { m_shownErrors.push_back(text); });
    recreateWindow();
}

MainWindowFixture::~MainWindowFixture()
{
    m_window.reset();
    frmMain = nullptr;
    sonavik::setExceptionRecorder({});
}

void MainWindowFixture::recreateWindow(std::unique_ptr<sonavik::MediaPlayer> player)
{
    m_window.reset();
    m_clock = nullptr;
    if (!player) {
        auto clock = std::make_unique<sonavik::ManualClock>();
        m_clock = clock.get();
        player = std::make_unique<sonavik::MediaPlayer>(std::move(clock));
    }
    m_window = std::make_unique<TfrmMain>(std::move(player));
    frmMain = m_window.get();
    m_window->OpenDialog->setChooser([this] { return m_chosen; });
    m_window->show();
    QApplication::processEvents();
}

void MainWindowFixture::chooseFile(std::optional<std::string> path)
{
    m_chosen = std::move(path);
}
