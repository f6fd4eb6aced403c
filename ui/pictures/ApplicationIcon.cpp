// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/ButtonPictures.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>

namespace sonavik {

// Drawn from a 32-pixel design, without antialiasing so that it keeps the few flat
// colours of a small icon; the outline grows with the size, as the design's pixel does.
QImage applicationIconImage(int size)
{
    const auto at = [size](int designPixel) { return designPixel * size / 32; };
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 0), std::max(1, size / 32)));

    painter.setBrush(QColor(0, 255, 255));
    painter.drawEllipse(QRect(at(8), at(2), at(22), at(22)));

    painter.setBrush(QColor(255, 0, 0));
    const QPolygon triangle({QPoint(at(1), at(30)), QPoint(at(1), at(3)), QPoint(at(28), at(30))});
    painter.drawPolygon(triangle);
    return image;
}

QIcon applicationIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(applicationIconImage(16)));
    icon.addPixmap(QPixmap::fromImage(applicationIconImage(32)));
    return icon;
}

} // namespace sonavik
