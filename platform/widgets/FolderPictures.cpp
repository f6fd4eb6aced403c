// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FolderPictures.h"

#include "platform/widgets/PixelArt.h"

namespace sonavik {

namespace {

// Draws the two folder pictures from rows of characters. Each starts as a clear image, and
// paintRows then colours the pixels whose character matches one of these inks. A '.' has no ink,
// so it leaves the pixel transparent.
const Ink kOutline{'k', QColor(128, 96, 0)};
const Ink kBack{'b', QColor(224, 176, 48)};
const Ink kFront{'f', QColor(255, 224, 112)};
const Ink kPaper{'w', QColor(255, 255, 255)};

QImage transparentImage()
{
    // A new QImage of a given size has undefined pixels, so the fill is needed before painting
    // only some of them.
    QImage image(16, 14, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage openFolderPicture()
{
    QImage image = transparentImage();
    paintRows(image,
              {
                  "",
                  ".kkkk...........",
                  "kbbbbk..........",
                  "kbbbbbkkkkkkk...",
                  "kbbwwwwwwwwwbk..",
                  "kbbwwwwwwwwwbk..",
                  "kbkkkkkkkkkkkkkk",
                  "kbkffffffffffffk",
                  "kkffffffffffffk.",
                  "kkfffffffffffk..",
                  "kffffffffffffk..",
                  "kkkkkkkkkkkkk...",
              },
              {kOutline, kBack, kFront, kPaper});
    return image;
}

QImage closedFolderPicture()
{
    QImage image = transparentImage();
    // Laid out like the open folder, but with no 'w' in its rows, so kPaper is not passed.
    paintRows(image,
              {
                  "",
                  ".kkkk...........",
                  "kbbbbk..........",
                  "kbbbbbkkkkkkkk..",
                  "kffffffffffffk..",
                  "kffffffffffffk..",
                  "kffffffffffffk..",
                  "kffffffffffffk..",
                  "kffffffffffffk..",
                  "kffffffffffffk..",
                  "kffffffffffffk..",
                  "kkkkkkkkkkkkkk..",
              },
              {kOutline, kBack, kFront});
    return image;
}

} // namespace sonavik
