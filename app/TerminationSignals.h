// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace sonavik {

// Turns SIGTERM, SIGINT and SIGHUP (a kill, Ctrl-C, the end of a session) into
// a call of `onSignal` on the interface thread, from the event loop: the signal
// handler only writes a byte to a pipe. A second signal ends the program at
// once, in case the first never reaches the event loop, and removes the files
// held for removal on a signal first (RemovedOnSignal). One
// object per program, made after the application object.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    void takeSignal();

    std::function<void()> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace sonavik
