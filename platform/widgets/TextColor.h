// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace sonavik {

// The pure colours the windows' labels use.
inline const QColor kMaroon(128, 0, 0);
inline const QColor kBlue(0, 0, 255);

// Draws the widget's text in `color`.
inline void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace sonavik
