// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/extract/TfrmExtract.h"

#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/StrToInt.h"
#include "ui/exchange/DialogExchange.h"
#include "ui/exchange/SaveFolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>

// Runs the save dialog around the shared dialogExchange: FormShow() fills the number fields from
// it before the window appears, and Button1Click() writes the choice back on OK. The radio buttons
// decide which number fields show and which are read. Cancel, Esc and a close by the window system
// all end in Button2Click(). dialogExchange has to be set before the first showing.
TfrmExtract* frmExtract = nullptr;

using sonavik::dialogExchange;

namespace {

// Zero and negative numbers become 1, so "0" and "-5" both give voice 1. Text that holds no number
// throws out of strToInt().
std::int32_t voiceNumberIn(const QLineEdit* edit)
{
    return std::max(sonavik::strToInt(edit->text().toStdString()), 1);
}

} // namespace

TfrmExtract::TfrmExtract(QWidget* parent) : QDialog(parent)
{
    createComponents();
    // The folder saved into at the last run, rather than the working directory.
    if (const std::optional<std::string> folder = sonavik::rememberedSaveFolder())
        DirectoryListBox1->setDirectory(*folder);
    setKeyboardOrder();
    connectHandlers();
    Radio1->setFocus();
}

void TfrmExtract::FormShow()
{
    move(dialogExchange->dialogPlace());
    // Listed afresh: a folder made since the last show is there.
    DirectoryListBox1->setDirectory(DirectoryListBox1->directory());
    Edit1->setText(QString::number(dialogExchange->nFirst));
    Edit2->setText(QString::number(dialogExchange->nFirst));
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
        dialogExchange->nFirst = number;
        dialogExchange->nLast = number;
        dialogExchange->nSaveMode = 0;
    } else if (Radio2->isChecked()) {
        dialogExchange->nFirst = voiceNumberIn(Edit1);
        dialogExchange->nLast = voiceNumberIn(Edit2);
        dialogExchange->nSaveMode = 1;
    } else if (Radio3->isChecked()) {
        // The number fields are not read here, so their text cannot stop OK; nFirst and nLast keep
        // their earlier values.
        dialogExchange->nSaveMode = 2;
    }
    // Set only after the fields are read: when one of them throws, neither this line nor accept()
    // is reached.
    dialogExchange->bDialogOK = 1;
    dialogExchange->strSaveDir = DirectoryListBox1->directory();
    accept();
}

void TfrmExtract::Button2Click()
{
    dialogExchange->bDialogOK = 0;
    // Qualified because the override of reject() calls this method; a plain reject() would recurse
    // without end.
    QDialog::reject();
}

// A repeated show of a visible dialog skips FormShow(), which would overwrite the numbers typed so
// far.
void TfrmExtract::setVisible(bool visible)
{
    // The place is set before the window appears, so it never shows elsewhere first.
    if (visible && !isVisible())
        sonavik::runGuarded([this] { FormShow(); });
    QDialog::setVisible(visible);
}

void TfrmExtract::reject()
{
    sonavik::runGuarded([this] { Button2Click(); });
}

void TfrmExtract::connectHandlers()
{
    using sonavik::connectHandler;
    for (QRadioButton* radio : {Radio1, Radio2, Radio3})
        connectHandler(radio, &QRadioButton::toggled, this, [this] { Radio1Click(); });
    connectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectHandler(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}
