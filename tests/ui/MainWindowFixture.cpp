#include "tests/ui/MainWindowFixture.h"

#include "platform/widgets/ExceptionDisplay.h"
#include "tests/support/TestPlayer.h"
#include "ui/main/OpenFileDialog.h"

#include <QApplication>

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
