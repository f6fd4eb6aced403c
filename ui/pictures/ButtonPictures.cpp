// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/ButtonPictures.h"

#include "platform/widgets/PixelArt.h"

namespace sonavik {

namespace {

// Draws the button pictures from strings, one string per pixel row and one letter per pixel. Each
// function makes a fresh image, either a ground tile or a bare keyed image, has paintRows put its
// symbol on it in the inks it lists, and returns it by value. The functions share only these
// constant inks and the three ground helpers, so they can be called in any order. An ink must
// differ from the key colour in the bottom-left pixel, or the button would draw its pixels
// transparent.
const Ink kBlack{'k', QColor(0, 0, 0)};
const Ink kWhite{'w', QColor(255, 255, 255)};
const Ink kRed{'r', QColor(224, 0, 0)};
const Ink kBlue{'b', QColor(0, 0, 255)};

// The five player buttons take their ground from here, so a change of colour reaches them
// together.
QImage transportGround()
{
    return groundTile(QColor(210, 244, 200), QColor(120, 180, 110));
}

QImage openGround()
{
    return groundTile(QColor(255, 218, 228), QColor(204, 130, 150));
}

// Shared by the continuous and repeat pictures, which differ only in symbol and ink.
QImage toggleGround()
{
    return groundTile(QColor(255, 246, 206), QColor(196, 170, 100));
}

} // namespace

QImage menuPicture()
{
    // Unlike the 16 × 16 pictures this one has no ground tile, only the word on the keyed image.
    QImage image = keyedImage(34, 9);
    // Eight strings for nine rows: the letter m starts in column 0, so the last row has to stay
    // unpainted to leave the key colour in the bottom-left pixel. Each letter has strokes two
    // pixels wide.
    paintRows(image,
              {
                  "",
                  "bbbbbbbbb...bbbb...bbbbb...bb..bb.",
                  "bbbbbbbbbb.bb..bb..bbbbbb..bb..bb.",
                  "bb..bb..bb.bb..bb..bb..bb..bb..bb.",
                  "bb..bb..bb.bbbbbb..bb..bb..bb..bb.",
                  "bb..bb..bb.bb......bb..bb..bb..bb.",
                  "bb..bb..bb.bb......bb..bb..bbbbbb.",
                  "bb..bb..bb..bbbbb..bb..bb...bbbbb.",
              },
              {kBlue});
    return image;
}

QImage previousPicture()
{
    QImage image = transportGround();
    // A bar in columns 3 and 4, then a triangle whose tip is in column 6 and whose base is in
    // column 11. nextPicture is the exact mirror image, column c becoming 15 - c, so a change to
    // one belongs in the other too.
    paintRows(image,
              {
                  "",
                  "",
                  "",
                  "...kk......k....",
                  "...kk.....kk....",
                  "...kk....kkk....",
                  "...kk...kkkk....",
                  "...kk..kkkkk....",
                  "...kk.kkkkkk....",
                  "...kk..kkkkk....",
                  "...kk...kkkk....",
                  "...kk....kkk....",
                  "...kk.....kk....",
                  "...kk......k....",
              },
              {kBlack});
    return image;
}

QImage playPicture()
{
    QImage image = transportGround();
    // A black outline with a white inside, hence two inks. The triangle is 12 rows high, an even
    // number, so its tip in column 10 takes two equal rows to keep the upper and lower halves
    // symmetric.
    paintRows(image,
              {
                  "",
                  "",
                  ".....k..........",
                  ".....kk.........",
                  ".....kwk........",
                  ".....kwwk.......",
                  ".....kwwwk......",
                  ".....kwwwwk.....",
                  ".....kwwwwk.....",
                  ".....kwwwk......",
                  ".....kwwk.......",
                  ".....kwk........",
                  ".....kk.........",
                  ".....k..........",
              },
              {kBlack, kWhite});
    return image;
}

QImage pausePicture()
{
    QImage image = transportGround();
    // Two bars of four columns, 3 to 6 and 9 to 12, leave three columns free on either side, which
    // centres the pair in the 16 columns.
    paintRows(image,
              {
                  "",
                  "",
                  "",
                  "...kkkk..kkkk...",
                  "...kwwk..kwwk...",
                  "...kwwk..kwwk...",
                  "...kwwk..kwwk...",
                  "...kwwk..kwwk...",
                  "...kwwk..kwwk...",
                  "...kwwk..kwwk...",
                  "...kwwk..kwwk...",
                  "...kwwk..kwwk...",
                  "...kkkk..kkkk...",
              },
              {kBlack, kWhite});
    return image;
}

QImage stopPicture()
{
    QImage image = transportGround();
    // The square covers columns and rows 4 to 11, so 8 of 16 pixels each way with a margin of 4
    // all round.
    paintRows(image,
              {
                  "",
                  "",
                  "",
                  "",
                  "....kkkkkkkk....",
                  "....kwwwwwwk....",
                  "....kwwwwwwk....",
                  "....kwwwwwwk....",
                  "....kwwwwwwk....",
                  "....kwwwwwwk....",
                  "....kwwwwwwk....",
                  "....kkkkkkkk....",
              },
              {kBlack, kWhite});
    return image;
}

QImage nextPicture()
{
    QImage image = transportGround();
    // The bar sits in columns 11 and 12 and the tip in column 9, one column short of it, so that
    // the two shapes stay apart.
    paintRows(image,
              {
                  "",
                  "",
                  "",
                  "....k......kk...",
                  "....kk.....kk...",
                  "....kkk....kk...",
                  "....kkkk...kk...",
                  "....kkkkk..kk...",
                  "....kkkkkk.kk...",
                  "....kkkkk..kk...",
                  "....kkkk...kk...",
                  "....kkk....kk...",
                  "....kk.....kk...",
                  "....k......kk...",
              },
              {kBlack});
    return image;
}

QImage openPicture()
{
    QImage image = openGround();
    // The triangle grows by one pixel on each side per row, from 2 to 10 wide, to match the
    // 10-pixel bar below the gap.
    paintRows(image,
              {
                  "",
                  "",
                  "",
                  ".......kk.......",
                  "......kkkk......",
                  ".....kkkkkk.....",
                  "....kkkkkkkk....",
                  "...kkkkkkkkkk...",
                  "",
                  "...kkkkkkkkkk...",
                  "...kkkkkkkkkk...",
              },
              {kBlack});
    return image;
}

QImage continuousPicture()
{
    QImage image = toggleGround();
    // The lower arrow is the upper one moved 2 columns right and 6 rows down. Their heads meet in
    // one row, which holds the last pixel of the upper head in column 7 and the first of the lower
    // in column 9.
    paintRows(image,
              {
                  "",
                  "",
                  ".......r........",
                  ".......rr.......",
                  "..rrrrrrrr......",
                  "..rrrrrrrrr.....",
                  "..rrrrrrrr......",
                  ".......rr.......",
                  ".......r.r......",
                  ".........rr.....",
                  "....rrrrrrrr....",
                  "....rrrrrrrrr...",
                  "....rrrrrrrr....",
                  ".........rr.....",
                  ".........r......",
              },
              {kRed});
    return image;
}

QImage repeatPicture()
{
    QImage image = toggleGround();
    // The loop is left open at the upper right, between the arrow's tip in column 10 and the right
    // side that starts in column 12 further down; closing that gap would hide the direction of the
    // arrow.
    paintRows(image,
              {
                  "",
                  "........b.......",
                  "........bb......",
                  ".....bbbbbb.....",
                  "....bbbbbbb.....",
                  "...bbb..bb......",
                  "..bbb...b.......",
                  "..bb............",
                  "..bb........bb..",
                  "..bb........bb..",
                  "..bb........bb..",
                  "..bbb......bbb..",
                  "...bbb....bbb...",
                  "....bbbbbbbb....",
                  ".....bbbbbb.....",
              },
              {kBlue});
    return image;
}

} // namespace sonavik
