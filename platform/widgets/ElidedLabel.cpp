// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace sonavik {

namespace {

// Room for a few letters and the ellipsis at the least.
constexpr int kMinimumLetters = 4;

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_text = text;
    updateGeometry();
    showFitted();
}

void ElidedLabel::setFullToolTip(const QString& tip)
{
    m_tip = tip;
    showFitted();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_text) + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * kMinimumLetters + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showFitted();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showFitted();
}

void ElidedLabel::showFitted()
{
    // Measured as sizeHint measures it: elidedText may find a text of exactly that width a pixel too wide.
    const int room = contentsRect().width();
    const QString shown =
        fontMetrics().horizontalAdvance(m_text) <= room ? m_text : fontMetrics().elidedText(m_text, m_mode, room);
    setText(shown);
    setToolTip(!m_tip.isEmpty() ? m_tip : shown != m_text ? m_text : QString());
}

} // namespace sonavik
