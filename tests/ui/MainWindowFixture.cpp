#include "tests/ui/MainWindowFixture.h"

#include "platform/widgets/ExceptionDisplay.h"
#include "tests/support/TestPlayer.h"
#include "ui/main/OpenFileDialog.h"

#include <QApplication>

#include <fstream>

MainWindowFixture::MainWindowFixture()
    : m_folder(std::filesystem::temp_directory_path()
               / ("sonavik-ui-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
{
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    sonavik::setExceptionRecorder([this](const QString& text) { m_shownErrors.push_back(text); });
    recreateWindow();
}

MainWindowFixture::~MainWindowFixture()
{
    m_window.reset();
    frmMain = nullptr;
    sonavik::setExceptionRecorder({});
    std::filesystem::remove_all(m_folder);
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

std::string MainWindowFixture::writeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = pathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
