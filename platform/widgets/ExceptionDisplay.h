// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace sonavik {

// The text for an error whose cause nothing tells, in the half-width letters of
// the player the window stands in for.
inline constexpr char kUnknownErrorMessage[] = QT_TRANSLATE_NOOP("ExceptionDisplay", "原因不明のｴﾗｰ");
// That text in the window's language.
QString unknownErrorText();

// The text shown for an exception message (UTF-8): the message with a "." appended
// when it is not empty and its last character sorts after "." by its first byte.
QString exceptionText(const std::string& message);

// The application's exception display: releases a mouse capture, then shows
// exceptionText(error.what()) in an application-modal message box captioned with
// the application's display name, with the critical icon and one OK button,
// placed over the active window.
// Returns when the box is closed. Interface thread only.
void showException(const std::exception& error);

// Hands every text that showException would show to `recorder` instead of a
// message box; an empty function brings the message box back. For tests.
void setExceptionRecorder(std::function<void(const QString& text)> recorder);

} // namespace sonavik
