// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FlatSpeedButton.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using sonavik::FlatSpeedButton;

// Checks the look of a flat button by grabbing its window and comparing single pixels. Four
// distinct colours tell the window's background, the picture's key colour, its ground and one mark
// apart. The fixture places an 18 × 18 button at (10, 10), and its helpers turn button or picture
// coordinates into window coordinates. The tests then change the mouse, down, checked and enabled
// states and read the pixels again.
const QRgb kBackground = qRgb(10, 20, 30);
const QRgb kKey = qRgb(1, 2, 3);
const QRgb kGround = qRgb(0, 200, 0);
const QRgb kMark = qRgb(255, 0, 0);

// 16 × 16 of kGround with kKey at the bottom-left and at (5, 5), and kMark at (8, 8).
QImage testPicture()
{
    // This format has no alpha channel, so a pixel that shows the background can owe it just to
    // the key colour.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(kGround);
    picture.setPixel(0, 15, kKey);
    // A second key pixel away from the corner shows that the colour is transparent throughout the
    // picture, not at one spot.
    picture.setPixel(5, 5, kKey);
    picture.setPixel(8, 8, kMark);
    return picture;
}

class FlatSpeedButtonTest : public ::testing::Test {
protected:
    FlatSpeedButtonTest() : m_button(&m_window)
    {
        QPalette palette = m_window.palette();
        palette.setColor(QPalette::Window, kBackground);
        m_window.setPalette(palette);
        m_window.setAutoFillBackground(true);
        m_window.resize(40, 40);
        // The button is two pixels larger than the picture each way, which leaves the margin of
        // (18 - 16) / 2 = 1 that pictureAt adds.
        m_button.setGeometry(10, 10, 18, 18);
        m_button.setPicture(testPicture());
        m_window.show();
    }

    // The colour shown at a pixel of the button.
    QRgb shownAt(int x, int y) { return m_window.grab().toImage().pixel(10 + x, 10 + y); }
    // The colour shown at a pixel of the picture, which lies centred in the button.
    QRgb pictureAt(int x, int y, int shift = 0) { return shownAt(1 + shift + x, 1 + shift + y); }

    // The button covers 10 to 27 in both directions, so (15, 15) is over it and (35, 35) is still
    // in the window but off the button.
    void hover() { moveMouse({15, 15}, true); }
    void leave() { moveMouse({35, 35}, false); }
    // On a real display the crossing arrives later than the move.
    void moveMouse(QPoint to, bool over)
    {
        QTest::mouseMove(&m_window, to);
        // Waits up to a second for the button to notice the crossing, since a grab made earlier
        // could show the old border.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_button.underMouse() == over; }, 1000));
    }

    QRgb light() const { return m_button.palette().color(QPalette::Light).rgb(); }
    QRgb dark() const { return m_button.palette().color(QPalette::Dark).rgb(); }

    QWidget m_window;
    // Declared after the window so that it is destroyed first and leaves its parent. In the other
    // order the window would delete a button that is a member and not on the heap.
    FlatSpeedButton m_button;
};

TEST_F(FlatSpeedButtonTest, PictureIsCentredWithItsKeyColourTransparent)
{
    EXPECT_EQ(pictureAt(0, 15), kBackground);
    EXPECT_EQ(pictureAt(5, 5), kBackground);
    EXPECT_EQ(pictureAt(0, 0), kGround);
    EXPECT_EQ(pictureAt(15, 14), kGround);
    EXPECT_EQ(pictureAt(8, 8), kMark);
}

TEST_F(FlatSpeedButtonTest, BorderFollowsMouseAndDownState)
{
    // One button serves all the cases in turn, so each must start from the idle state restored at
    // the end of the loop. The last column picks the expected edge colours.
    const struct {
        const char* name;
        std::function<void(FlatSpeedButton&)> setUp;
        bool hovered;
        int border; // 0 none, 1 raised, -1 sunken
    } cases[] = {
        {"Idle", [](FlatSpeedButton&) {}, false, 0},
        {"MouseOver", [](FlatSpeedButton&) {}, true, 1},
        {"MouseOverDisabled", [](FlatSpeedButton& b) { b.setEnabled(false); }, true, 0},
        {"Pressed", [](FlatSpeedButton& b) { b.setDown(true); }, true, -1},
        {"Checked",
         [](FlatSpeedButton& b) {
             // Qt ignores setChecked on a button that is not checkable, so this call has to come
             // first.
             b.setCheckable(true);
             b.setChecked(true);
         },
         false, -1},
        {"CheckedMouseOver",
         [](FlatSpeedButton& b) {
             b.setCheckable(true);
             b.setChecked(true);
         },
         true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(m_button);
        if (c.hovered)
            hover();
        // A raised border is light at the top left and dark at the bottom right; a sunken one
        // swaps the two.
        const QRgb topLeft = c.border == 0 ? kBackground : c.border > 0 ? light() : dark();
        const QRgb bottomRight = c.border == 0 ? kBackground : c.border > 0 ? dark() : light();
        EXPECT_EQ(shownAt(0, 0), topLeft);
        // Row 16 and, on the right edge, row 1 are sampled because the light and dark edges meet
        // in the corners (0, 17) and (17, 0).
        EXPECT_EQ(shownAt(0, 16), topLeft);
        EXPECT_EQ(shownAt(17, 17), bottomRight);
        EXPECT_EQ(shownAt(17, 1), bottomRight);
        // A sunken button shows its picture one pixel to the right and down.
        if (m_button.isEnabled()) {
            // The mark at (8, 8) lies at button pixel (9, 9), or at (10, 10) when sunken. A
            // disabled button is left out because its picture is recoloured.
            EXPECT_EQ(pictureAt(8, 8, c.border < 0 ? 1 : 0), kMark);
        }

        leave();
        m_button.setDown(false);
        m_button.setChecked(false);
        m_button.setEnabled(true);
    }
    EXPECT_EQ(shownAt(0, 0), kBackground);
}

TEST_F(FlatSpeedButtonTest, DisabledLookIsDerivedFromThePicture)
{
    m_button.setEnabled(false);
    // The mark must change colour and yet stay visible, while the key pixels remain transparent.
    EXPECT_NE(pictureAt(8, 8), kMark);
    EXPECT_NE(pictureAt(8, 8), kBackground);
    EXPECT_EQ(pictureAt(0, 15), kBackground);
    EXPECT_EQ(pictureAt(5, 5), kBackground);
}

} // namespace
