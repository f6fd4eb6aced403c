// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/SpeedButtonGroup.h"

#include "platform/widgets/FlatSpeedButton.h"

namespace sonavik {

SpeedButtonGroup::SpeedButtonGroup(QObject* parent) : QObject(parent)
{
}

void SpeedButtonGroup::add(FlatSpeedButton* button)
{
    button->setCheckable(true);
    m_buttons.emplace_back(button);
    // The button's own toggling gives "a click on the down button raises it";
    // the group only has to raise the others when one goes down.
    connect(button, &QAbstractButton::toggled, this, [this, button](bool down) {
        if (down)
            raiseAllBut(button);
    });
    if (button->isChecked())
        raiseAllBut(button);
}

void SpeedButtonGroup::raiseAllBut(const FlatSpeedButton* down)
{
    for (const QPointer<FlatSpeedButton>& button : m_buttons) {
        if (button && button != down)
            button->setChecked(false);
    }
}

} // namespace sonavik
