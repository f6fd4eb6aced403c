// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

namespace sonavik {

class FlatSpeedButton;

// Toggle buttons of which at most one is down (checked) and which may all be up:
// a click on a button that is up puts it down and raises the others; a click on
// the button that is down raises it. The group does not own its buttons.
class SpeedButtonGroup : public QObject {
    Q_OBJECT

public:
    explicit SpeedButtonGroup(QObject* parent = nullptr);

    // Makes `button` checkable and a member of the group.
    void add(FlatSpeedButton* button);

private:
    void raiseAllBut(const FlatSpeedButton* down);

    std::vector<QPointer<FlatSpeedButton>> m_buttons;
};

} // namespace sonavik
