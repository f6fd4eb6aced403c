// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/extract/TfrmExtract.h"

#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/StrToInt.h"
#include "ui/main/TfrmMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

TfrmExtract* frmExtract = nullptr;

namespace {

std::int32_t voiceNumberIn(const QLineEdit* edit)
{
    return std::max(sonavik::strToInt(edit->text().toStdString()), 1);
}

} // namespace

TfrmExtract::TfrmExtract(QWidget* parent) : QDialog(parent)
{
    createComponents();
    setKeyboardOrder();
    connectHandlers();
    Radio1->setFocus();
}

void TfrmExtract::FormShow()
{
    move(frmMain->pos() + QPoint(16, 16));
    Edit1->setText(QString::number(frmMain->nFirst));
    Edit2->setText(QString::number(frmMain->nFirst));
}

void TfrmExtract::Radio1Click()
{
    if (Radio3->isChecked()) {
        Edit1->hide();
        Edit2->hide();
        Label2->hide();
    } else if (Radio1->isChecked()) {
        Edit1->hide();
        Edit2->show();
        Label2->hide();
    } else if (Radio2->isChecked()) {
        Edit1->show();
        Edit2->show();
        Label2->show();
    }
}

void TfrmExtract::Button1Click()
{
    if (Radio1->isChecked()) {
        const std::int32_t number = voiceNumberIn(Edit2);
        frmMain->nFirst = number;
        frmMain->nLast = number;
        frmMain->nSaveMode = 0;
    } else if (Radio2->isChecked()) {
        frmMain->nFirst = voiceNumberIn(Edit1);
        frmMain->nLast = voiceNumberIn(Edit2);
        frmMain->nSaveMode = 1;
    } else if (Radio3->isChecked()) {
        frmMain->nSaveMode = 2;
    }
    frmMain->bDialogOK = 1;
    frmMain->strSaveDir = DirectoryListBox1->directory();
    accept();
}

void TfrmExtract::Button2Click()
{
    frmMain->bDialogOK = 0;
    QDialog::reject();
}

void TfrmExtract::setVisible(bool visible)
{
    // The place is set before the window appears, so it never shows elsewhere first.
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void TfrmExtract::reject()
{
    Button2Click();
}

void TfrmExtract::connectHandlers()
{
    using sonavik::connectHandler;
    for (QRadioButton* radio : {Radio1, Radio2, Radio3})
        connectHandler(radio, &QRadioButton::toggled, this, [this] { Radio1Click(); });
    connectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectHandler(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}
