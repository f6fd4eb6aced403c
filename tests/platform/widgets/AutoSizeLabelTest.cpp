// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"

#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using sonavik::AutoSizeLabel;

// Holds if even one of the three QLabel setters can be called from outside, so a class must hide
// them all to fail it.
template<typename Label>
concept TextCanBeSetAround = requires(Label& label)
{
    label.setText(QString());
}
|| requires(Label& label)
{
    label.setNum(1);
}
|| requires(Label& label)
{
    label.clear();
};

// Setting the text past setCaption would keep the old size and clip the new text.
static_assert(TextCanBeSetAround<QLabel>);
// The check on QLabel above gives this one its meaning: it shows that the concept does recognise a
// reachable setter.
static_assert(!TextCanBeSetAround<AutoSizeLabel>);

// The size a label must have for its current text and font. Empty text gives width 0 but keeps the
// font's full height.
QSize textSize(const QLabel& label)
{
    const QFontMetrics metrics(label.font());
    return {metrics.horizontalAdvance(label.text()), metrics.height()};
}

TEST(AutoSizeLabelTest, KeepsItsAnchoredEdgeAsTheTextChanges)
{
    const struct {
        const char* name;
        AutoSizeLabel::Anchor anchor;
    } anchors[] = {{"Left", AutoSizeLabel::Anchor::Left}, {"Right", AutoSizeLabel::Anchor::Right}};
    for (const auto& a : anchors) {
        SCOPED_TRACE(a.name);
        QWidget window;
        AutoSizeLabel label(&window, a.anchor);
        // The left edge is at 102 and the right one at 102 + 22 = 124; the anchored one must
        // survive every text, longer, shorter or empty.
        label.setGeometry(102, 12, 22, 12);
        for (const char* text : {"---", "12345", "7", "", "65536"}) {
            SCOPED_TRACE(text);
            label.setCaption(QString::fromUtf8(text));
            EXPECT_EQ(label.text(), QString::fromUtf8(text));
            EXPECT_EQ(label.size(), textSize(label));
            EXPECT_EQ(label.y(), 12);
            if (a.anchor == AutoSizeLabel::Anchor::Right)
                EXPECT_EQ(label.x() + label.width(), 124);
            else
                EXPECT_EQ(label.x(), 102);
        }
    }
}

// No caption is set after the font, so the new size has to come from the font change itself. The
// right edge stays at 70 + 22 = 92.
TEST(AutoSizeLabelTest, RefitsWhenItsFontChanges)
{
    QWidget window;
    AutoSizeLabel label(&window, AutoSizeLabel::Anchor::Right);
    label.setGeometry(70, 44, 22, 12);
    label.setCaption(QStringLiteral("88888"));
    const int plainWidth = label.width();

    QFont bold = label.font();
    bold.setBold(true);
    bold.setPixelSize(24);
    label.setFont(bold);

    EXPECT_GT(label.width(), plainWidth);
    EXPECT_EQ(label.size(), textSize(label));
    EXPECT_EQ(label.x() + label.width(), 92);
}

} // namespace
