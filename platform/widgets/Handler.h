// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace sonavik {

// Runs an event handler and hands any exception that leaves it to the exception
// display, so that none unwinds through Qt's frames. The rest of the handler is
// skipped; the program goes on with the next event.
void runGuarded(const std::function<void()>& handler);

// Connects `signal` of `sender` to `handler`, which takes no arguments and runs
// through runGuarded in the thread of `context`.
template<typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, QObject* context, Handler handler,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(
        sender, signal, context, [guarded = std::function<void()>(std::move(handler))] { runGuarded(guarded); }, type);
}

} // namespace sonavik
