#include "platform/widgets/ButtonPictures.h"
#include "platform/widgets/ExceptionDisplay.h"
#include "ui/extract/TfrmExtract.h"
#include "ui/jump/TfrmJump.h"
#include "ui/main/TfrmMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>
#include <memory>

namespace {

void runApplication(QApplication& application)
{
    // Declared in creation order, so they are destroyed last created first.
    auto mainWindow = std::make_unique<TfrmMain>();
    frmMain = mainWindow.get();
    auto jumpDialog = std::make_unique<TfrmJump>();
    frmJump = jumpDialog.get();
    auto extractDialog = std::make_unique<TfrmExtract>();
    frmExtract = extractDialog.get();

    frmMain->show();
    application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The name, not the display name: Qt would append a display name to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Sonavik"));
    QApplication::setWindowIcon(sonavik::applicationIcon());
    // The interface is Japanese whatever the locale, so Qt's own dialogs speak Japanese too.
    QTranslator platformTexts;
    if (platformTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&platformTexts);
    try {
        runApplication(application);
    } catch (const std::exception& error) {
        sonavik::showException(error);
    }
    return 0;
}
