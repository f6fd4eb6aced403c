// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exchange/DialogExchange.h"

#include <QWidget>

namespace sonavik {

DialogExchange* dialogExchange = nullptr;

namespace {

// Where a dialog opens, relative to the outer frame of the window that shows it.
constexpr QPoint kDialogOffset{16, 16};

} // namespace

QPoint DialogExchange::dialogPlace() const
{
    return m_window->pos() + kDialogOffset;
}

} // namespace sonavik
