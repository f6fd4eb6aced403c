// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace sonavik {
class AutoSizeLabel;
} // namespace sonavik

// The dialog that asks for the number of the voice to play. It takes its proposal
// from dialogExchange->nFirst and hands back the chosen number in nFirst and the
// outcome in bDialogOK (1 for OK, 0 for Cancel). Esc and a close by the
// window system count as Cancel. Interface thread only.
class TfrmJump : public QDialog {
    Q_OBJECT

public:
    explicit TfrmJump(QWidget* parent = nullptr);

    sonavik::AutoSizeLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button2Click();
    // Throws EConvertError, keeping the dialog open, when Edit1 holds no number.
    void Button1Click();
    void FormShow();

    void setVisible(bool visible) override;
    void reject() override;

private:
    void createComponents();
    void connectHandlers();
};

extern TfrmJump* frmJump;
