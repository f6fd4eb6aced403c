// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

#include <initializer_list>

namespace sonavik {

// One colour of a picture drawn from rows of characters.
struct Ink {
    char symbol;
    QColor colour;
};

// A picture of the given size filled with the key colour, a colour that no
// picture uses for anything else, so that only its pixels become transparent.
QImage keyedImage(int width, int height);

// A 16 × 16 ground: a square of `ground` inside a one-pixel `edge` line, whose four
// corner pixels keep the key colour, so the ground shows as a rounded tile.
QImage groundTile(const QColor& ground, const QColor& edge);

// Paints `rows` from the top-left corner of `image`, one character a pixel, each in
// the colour of its ink; a character without an ink leaves its pixel as it is.
void paintRows(QImage& image, std::initializer_list<const char*> rows, std::initializer_list<Ink> inks);

} // namespace sonavik
