// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

namespace sonavik {

// A one-line label of plain text that never asks its window for more room than
// a few letters: a text wider than the label is cut with "…" where `mode`
// says, and the whole text is then its tooltip. A tooltip set with
// setFullToolTip shows instead, whether the text fits or not.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent, Qt::TextElideMode mode = Qt::ElideRight);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_text; }
    void setFullToolTip(const QString& tip);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using QLabel::setText;
    using QLabel::setToolTip;

    void showFitted();

    Qt::TextElideMode m_mode;
    QString m_text;
    QString m_tip;
};

} // namespace sonavik
