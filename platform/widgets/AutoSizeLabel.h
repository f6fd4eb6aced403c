#pragma once

#include <QLabel>

namespace sonavik {

// A one-line label that is always exactly as large as its text in its font. When
// the text or the font changes it keeps its left edge (Anchor::Left) or its right
// edge (Anchor::Right) where it is and its top where it is.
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
    void fitToText();

    Anchor m_anchor;
};

} // namespace sonavik
