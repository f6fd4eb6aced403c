// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QEvent;

namespace sonavik {

// Handles the pending messages of the interface thread, except that what the
// user types, clicks, scrolls or drops is thrown away rather than kept for
// later: long work that lets the window repaint, move and close takes no
// command in the middle, and no command piles up for its end. A close by the
// window system, timers and socket notifiers are handled as usual.
void processEventsWithoutInput();

// The event filter behind it, while installed on the application.
class InputDiscard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace sonavik
