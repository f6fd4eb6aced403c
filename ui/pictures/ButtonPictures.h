// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

namespace sonavik {

// The pictures of the main window's speed buttons, drawn pixel by pixel. In each,
// the bottom-left pixel holds a key colour used for nothing else, so that
// FlatSpeedButton draws exactly the pixels of that colour transparent.

// 34 × 9: the word "menu" in blue lower-case letters.
QImage menuPicture();

// 16 × 16, on a pale green ground.
QImage previousPicture();
QImage playPicture();
QImage pausePicture();
QImage stopPicture();
QImage nextPicture();

// 16 × 16: an eject symbol on a pale pink ground.
QImage openPicture();
// 16 × 16: red arrows on a pale cream ground.
QImage continuousPicture();
// 16 × 16: a blue looped arrow on a pale cream ground.
QImage repeatPicture();

// The program's icon in 16 × 16 and 32 × 32: a cyan circle overlapped by a red
// right-angled triangle.
QIcon applicationIcon();
// The icon's picture at any size, for the desktop's icon theme.
QImage applicationIconImage(int size);

} // namespace sonavik
