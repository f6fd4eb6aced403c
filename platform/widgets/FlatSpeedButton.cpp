// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FlatSpeedButton.h"

#include <QBitmap>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace sonavik {

FlatSpeedButton::FlatSpeedButton(QWidget* parent) : QAbstractButton(parent)
{
    // Reached with Tab only: a click leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
}

void FlatSpeedButton::setPicture(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // A null picture clears the one shown before; the mask step is then skipped, as there is no
    // pixel to sample.
    m_picture = QPixmap::fromImage(image);
    if (!image.isNull()) {
        const QRgb key = image.pixel(0, image.height() - 1);
        // As a bitmap mask, the pixels that match the key are the transparent ones.
        m_picture.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    }
    updateGeometry();
    update();
}

QSize FlatSpeedButton::sizeHint() const
{
    // One pixel for the border on each side: a 16 × 14 picture asks for 18 × 16.
    return m_picture.size() + QSize(2, 2);
}

void FlatSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isChecked() && !isDown()) {
        // A button that stays down shows a dotted face, so it reads as held.
        painter.fillRect(rect(), QBrush(palette().color(QPalette::Light), Qt::Dense4Pattern));
    }
    const QPixmap picture = shownPicture();
    const QPoint shift = isSunken() ? QPoint(1, 1) : QPoint(0, 0);
    const QPoint topLeft((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    painter.drawPixmap(topLeft + shift, picture);
    // Last, so that a picture shifted by a press does not cover the border.
    paintBorder(painter);
    paintFocusFrame(painter);
}

// As the style draws it for other buttons: only once the keyboard has moved the focus.
void FlatSpeedButton::paintFocusFrame(QPainter& painter) const
{
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Button);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void FlatSpeedButton::paintBorder(QPainter& painter) const
{
    const bool raised = underMouse() && isEnabled() && !isSunken();
    if (!raised && !isSunken())
        return;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor topLeft = raised ? light : dark;
    const QColor bottomRight = raised ? dark : light;
    const QRect r = rect();
    painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    // Starts one pixel down, so the top-right corner keeps the colour of the top line. The bottom
    // line, painted after the left one, takes the bottom-left corner.
    painter.fillRect(r.right(), r.top() + 1, 1, r.height() - 1, bottomRight);
}

QPixmap FlatSpeedButton::shownPicture() const
{
    if (isEnabled() || m_picture.isNull())
        return m_picture;
    QStyleOption option;
    option.initFrom(this);
    return style()->generatedIconPixmap(QIcon::Disabled, m_picture, &option);
}

void FlatSpeedButton::enterEvent(QEnterEvent* event)
{
    // Without this repaint the raised border would not follow the mouse.
    update();
    QAbstractButton::enterEvent(event);
}

void FlatSpeedButton::leaveEvent(QEvent* event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace sonavik
