#include "tests/ui/MainWindowFixture.h"

#include "platform/widgets/ExceptionDisplay.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "tests/support/TestPlayer.h"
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

void MainWindowFixture::recreateWindow()
{
    m_window.reset();
    m_window = std::make_unique<TfrmMain>(sonavik::test::makeTestPlayer());
    frmMain = m_window.get();
    m_window->OpenDialog->setChooser([this] { return m_chosen; });
    m_window->show();
    QApplication::processEvents();
}

void MainWindowFixture::chooseFile(std::optional<std::string> path)
{
    m_chosen = std::move(path);
}
