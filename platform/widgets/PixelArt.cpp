// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/PixelArt.h"

#include <QPainter>

namespace sonavik {

namespace {

// Builds small pictures pixel by pixel over a ground of this key colour, which stays visible
// wherever nothing is painted.
const QColor kKeyColour(255, 0, 255);

} // namespace

QImage keyedImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kKeyColour);
    return image;
}

QImage groundTile(const QColor& ground, const QColor& edge)
{
    QImage image = keyedImage(16, 16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(1, 1, 14, 14, ground);
    // The edge lines run from 1 to 14 and leave the corners alone; the bottom-left one is the
    // pixel FlatSpeedButton::setPicture samples as its key.
    painter.fillRect(1, 0, 14, 1, edge);
    painter.fillRect(1, 15, 14, 1, edge);
    painter.fillRect(0, 1, 1, 14, edge);
    painter.fillRect(15, 1, 1, 14, edge);
    return image;
}

void paintRows(QImage& image, std::initializer_list<const char*> rows, std::initializer_list<Ink> inks)
{
    int y = 0;
    for (const char* row : rows) {
        // A row shorter than the image leaves the rest of its line unchanged; a longer one is cut
        // at the width.
        for (int x = 0; x < image.width() && row[x] != '\0'; ++x) {
            for (const Ink& ink : inks) {
                if (ink.symbol == row[x])
                    image.setPixelColor(x, y, ink.colour);
            }
        }
        ++y;
    }
}

} // namespace sonavik
