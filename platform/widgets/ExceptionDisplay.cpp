// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ExceptionDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace sonavik {

namespace {

std::function<void(const QString&)>& recorder()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

void showMessageBox(const QString& text)
{
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    // Over the window whose command failed, not in the middle of the screen.
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, wasActive);
    // A message is never markup, even when it holds something that looks like a tag.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (wasActive)
        wasActive->activateWindow();
}

} // namespace

QString unknownErrorText()
{
    return QCoreApplication::translate("ExceptionDisplay", kUnknownErrorMessage);
}

QString exceptionText(const std::string& message)
{
    // Every byte of a multi-byte UTF-8 character is above '.', so the last byte
    // decides as the character's first byte would.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return QString::fromStdString(message + ".");
    return QString::fromStdString(message);
}

void showException(const std::exception& error)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QString text = exceptionText(error.what());
    if (recorder())
        recorder()(text);
    else
        showMessageBox(text);
}

void setExceptionRecorder(std::function<void(const QString& text)> newRecorder)
{
    recorder() = std::move(newRecorder);
}

} // namespace sonavik
