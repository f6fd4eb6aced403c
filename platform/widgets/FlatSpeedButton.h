// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

namespace sonavik {

// A flat button that shows a picture and no caption. The picture is centred; every
// pixel of the colour of its bottom-left pixel is transparent. A raised border shows
// while the mouse is over the enabled button, a sunken one while it is pressed or
// down (checked); otherwise no border shows. A disabled button shows the style's
// disabled rendering of the picture. Tab reaches it, and while it holds the
// focus that the keyboard gave it, it shows the style's focus frame.
class FlatSpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit FlatSpeedButton(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool isSunken() const { return isDown() || isChecked(); }
    void paintBorder(QPainter& painter) const;
    void paintFocusFrame(QPainter& painter) const;
    QPixmap shownPicture() const;

    QPixmap m_picture;
};

} // namespace sonavik
