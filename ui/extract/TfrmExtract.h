// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sonavik {
class AutoSizeLabel;
class DirectoryListBox;
class DriveComboBox;
} // namespace sonavik

// The dialog that asks which voices to save and into which folder. It reads the
// proposed number from dialogExchange->nFirst and writes its results into the
// exchange's nFirst, nLast, nSaveMode, strSaveDir and bDialogOK. Shown modally with exec();
// hiding keeps its choices for the next showing. Interface thread only.
class TfrmExtract : public QDialog {
    Q_OBJECT

public:
    explicit TfrmExtract(QWidget* parent = nullptr);

    // Components, in the order of the dialog's design.
    sonavik::AutoSizeLabel* Label1;
    QLineEdit* Edit1;
    sonavik::AutoSizeLabel* Label2;
    QLineEdit* Edit2;
    QRadioButton* Radio1;
    QRadioButton* Radio2;
    QRadioButton* Radio3;
    QPushButton* Button1;
    QPushButton* Button2;
    sonavik::DirectoryListBox* DirectoryListBox1;
    sonavik::DriveComboBox* DriveComboBox1;

    // Event handlers. Button1Click throws EConvertError for a number field that
    // holds no number; the dialog then stays open.
    void FormShow();
    void Radio1Click();
    void Button1Click();
    void Button2Click();

    void setVisible(bool visible) override;
    // Esc and a close by the window system count as Cancel.
    void reject() override;

private:
    void createComponents();
    void createNumberFields();
    void createChoices();
    void setKeyboardOrder();
    void connectHandlers();
};

extern TfrmExtract* frmExtract;
