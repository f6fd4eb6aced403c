// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/TerminationSignals.h"
#include "platform/file/RemovedOnSignal.h"
#include "platform/file/StandardDescriptors.h"
#include "platform/widgets/ExceptionDisplay.h"
#include "ui/exchange/DialogExchange.h"
#include "ui/extract/TfrmExtract.h"
#include "ui/jump/TfrmJump.h"
#include "ui/main/TfrmMain.h"
#include "ui/pictures/ButtonPictures.h"
#include "ui/texts/Language.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace {

// Signals besides those TerminationSignals takes that end a process by default
// and that another program or a closed pipe may send: a save's hidden file is
// removed before they end the program.
void removeHeldFilesOnOtherEndingSignals()
{
    struct sigaction action {};
    action.sa_handler = sonavik::removeHeldFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2})
        ::sigaction(signal, &action, nullptr);
}

void runApplication(QApplication& application, const std::optional<std::string>& file)
{
    // A kill or a logout ends the program as the close box does; quitting also ends an open
    // dialog. Taken before the window exists, so that no signal meets the default action then.
    sonavik::TerminationSignals terminationSignals([] {
        frmMain->close();
        QApplication::quit();
    });
    // Declared in creation order, so they are destroyed last created first.
    auto mainWindow = std::make_unique<TfrmMain>();
    frmMain = mainWindow.get();
    sonavik::dialogExchange = frmMain;
    auto jumpDialog = std::make_unique<TfrmJump>();
    frmJump = jumpDialog.get();
    auto extractDialog = std::make_unique<TfrmExtract>();
    frmExtract = extractDialog.get();

    frmMain->show();
    if (file)
        frmMain->queueOpen(*file);
    application.exec();
}

// Answers --version, --help and a wrong argument; nothing when the window is to run.
std::optional<int> answerWithoutWindow(const sonavik::CommandLine& line)
{
    using Action = sonavik::CommandLine::Action;
    switch (line.action) {
    case Action::ShowVersion:
        std::printf("sonavik %s\n", SONAVIK_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case Action::ShowHelp:
        std::fputs(sonavik::kUsageText, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case Action::ShowUsageError:
        std::fputs(sonavik::kUsageText, stderr);
        return 2;
    case Action::Run:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (!sonavik::openStandardDescriptors())
        return 1;
    const sonavik::CommandLine line = sonavik::parseCommandLine({argv + 1, argv + argc});
    if (const std::optional<int> status = answerWithoutWindow(line))
        return *status;
    // Qt sees no argument of ours, so that it takes no file name for one of its options.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    removeHeldFilesOnOtherEndingSignals();
    // The name, not the display name: Qt would append a display name to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Sonavik"));
    QApplication::setDesktopFileName(QStringLiteral("sonavik"));
    QApplication::setWindowIcon(sonavik::applicationIcon());
    // Japanese unless the desktop speaks another language or SONAVIK_LANG chooses;
    // Qt's own dialogs speak the window's language too.
    const sonavik::Translations texts(sonavik::chooseLanguage());
    try {
        runApplication(application, line.file);
    } catch (const std::exception& error) {
        sonavik::showException(error);
    }
    return 0;
}
