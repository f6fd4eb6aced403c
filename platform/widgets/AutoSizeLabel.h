// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace sonavik {

// A one-line label that is always exactly as large as its text in its font. When
// the text or the font changes it keeps its left edge (Anchor::Left) or its right
// edge (Anchor::Right) where it is and its top where it is. The text is set only
// through setCaption: QLabel's own setters, which would keep the old size and
// clip, are not reachable through this class.
class AutoSizeLabel : public QLabel {
    Q_OBJECT

public:
    enum class Anchor { Left, Right };

    AutoSizeLabel(QWidget* parent, Anchor anchor);

    Anchor anchor() const { return m_anchor; }
    // Sets the text and fits the label to it.
    void setCaption(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    using QLabel::clear;
    using QLabel::setNum;
    using QLabel::setText;

    void fitToText();

    Anchor m_anchor;
};

} // namespace sonavik
