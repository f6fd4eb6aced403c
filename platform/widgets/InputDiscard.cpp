// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/InputDiscard.h"

#include <QCoreApplication>
#include <QEvent>

namespace sonavik {

namespace {

// Drops user input for the length of one processEvents call. processEventsWithoutInput installs a
// temporary filter on the application object, which sees events before their receivers do, and
// this function decides which types are swallowed.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

bool InputDiscard::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so its receiver never gets it.
    if (isUserInput(event->type()))
        return true;
    return QObject::eventFilter(watched, event);
}

void processEventsWithoutInput()
{
    InputDiscard discard;
    QCoreApplication::instance()->installEventFilter(&discard);
    QCoreApplication::processEvents();
    // Taken off again at once, so input arriving after this call is delivered as usual.
    QCoreApplication::instance()->removeEventFilter(&discard);
}

} // namespace sonavik
