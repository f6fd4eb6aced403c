// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace sonavik {

AutoSizeLabel::AutoSizeLabel(QWidget* parent, Anchor anchor) : QLabel(parent), m_anchor(anchor)
{
    setTextFormat(Qt::PlainText);
    setAlignment((anchor == Anchor::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

void AutoSizeLabel::setCaption(const QString& text)
{
    QLabel::setText(text);
    fitToText();
}

void AutoSizeLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A label made bold after its text was set must grow with its font.
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void AutoSizeLabel::fitToText()
{
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(text()), metrics.height());
    const int left = m_anchor == Anchor::Right ? x() + width() - size.width() : x();
    setGeometry(left, y(), size.width(), size.height());
}

} // namespace sonavik
