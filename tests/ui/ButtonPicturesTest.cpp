// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/ButtonPictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the drawn pictures by their sizes and pixel counts instead of against stored images.
// keyOf takes a picture's background from its bottom left pixel, and countOf then tells how much
// of the picture is background or symbol. Colours are compared exactly, alpha included, so a half
// transparent or blended pixel counts as neither.
int countOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

QRgb keyOf(const QImage& image)
{
    return image.pixel(0, image.height() - 1);
}

TEST(ButtonPicturesTest, ButtonRowPicturesKeepTheirGroundVisible)
{
    const struct {
        const char* name;
        QImage picture;
        QRgb symbol;
    } cases[] = {
        {"previous", sonavik::previousPicture(), qRgb(0, 0, 0)},
        {"play", sonavik::playPicture(), qRgb(0, 0, 0)},
        {"pause", sonavik::pausePicture(), qRgb(0, 0, 0)},
        {"stop", sonavik::stopPicture(), qRgb(0, 0, 0)},
        {"next", sonavik::nextPicture(), qRgb(0, 0, 0)},
        {"open", sonavik::openPicture(), qRgb(0, 0, 0)},
        {"continuous", sonavik::continuousPicture(), qRgb(224, 0, 0)},
        {"repeat", sonavik::repeatPicture(), qRgb(0, 0, 255)},
    };
    std::set<std::string> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage& picture = c.picture;
        ASSERT_EQ(picture.size(), QSize(16, 16));
        // Only the four corners are transparent: the ground shows as a rounded tile.
        EXPECT_EQ(countOf(picture, keyOf(picture)), 4);
        // The fourth corner, (0, 15), is left out because keyOf reads that very pixel. With the
        // count of 4 above, these matches leave no background pixel inside the tile.
        for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(15, 15)})
            EXPECT_EQ(picture.pixel(corner), keyOf(picture));
        EXPECT_GT(countOf(picture, c.symbol), 12);
        // The raw pixel bytes are the set's key, so insert reports false when two buttons would
        // look the same.
        EXPECT_TRUE(
            seen.insert(std::string(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes())).second)
            << "same pixels as another picture";
    }
}

TEST(ButtonPicturesTest, MenuIsBlueLettersOnTransparency)
{
    const QImage picture = sonavik::menuPicture();
    ASSERT_EQ(picture.size(), QSize(34, 9));
    const int letters = countOf(picture, qRgb(0, 0, 255));
    EXPECT_GT(letters, 60);
    // Letters and background must add up to 306 pixels, which leaves no room for a third colour.
    EXPECT_EQ(countOf(picture, keyOf(picture)) + letters, 34 * 9);
}

TEST(ButtonPicturesTest, IconComesInBothSizesWithCircleAndTriangle)
{
    const QIcon icon = sonavik::applicationIcon();
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
        // Integer division gives limits of 25 pixels at size 16 and 102 at size 32.
        EXPECT_GT(countOf(image, qRgb(0, 255, 255)), size * size / 10);
        EXPECT_GT(countOf(image, qRgb(255, 0, 0)), size * size / 10);
    }
}

} // namespace
