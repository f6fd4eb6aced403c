// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/jump/TfrmJump.h"

#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/StrToInt.h"
#include "platform/widgets/TextColor.h"
#include "platform/widgets/UiFont.h"
#include "ui/exchange/DialogExchange.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>

TfrmJump* frmJump = nullptr;

using sonavik::dialogExchange;

TfrmJump::TfrmJump(QWidget* parent) : QDialog(parent)
{
    createComponents();
    connectHandlers();
}

void TfrmJump::createComponents()
{
    setWindowTitle(tr("指定Voiceを再生"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(256, 20);
    setFont(sonavik::uiFont());

    Label1 = new sonavik::AutoSizeLabel(this, sonavik::AutoSizeLabel::Anchor::Left);
    Label1->move(4, 4);
    sonavik::setTextColor(Label1, sonavik::kBlue);
    Label1->setCaption(tr("再生するVoiceの番号"));

    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(116, 0, 40, 20);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(156, 0, 32, 20);
    Button1->setDefault(true);

    Button2 = new QPushButton(tr("キャンセル"), this);
    Button2->setGeometry(188, 0, 68, 20);

    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
}

void TfrmJump::connectHandlers()
{
    sonavik::connectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    sonavik::connectHandler(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TfrmJump::Button2Click()
{
    dialogExchange->bDialogOK = 0;
    QDialog::reject();
}

void TfrmJump::Button1Click()
{
    const std::int32_t number = sonavik::strToInt(Edit1->text().toStdString());
    dialogExchange->nFirst = std::max(number, 1);
    dialogExchange->bDialogOK = 1;
    accept();
}

void TfrmJump::FormShow()
{
    move(dialogExchange->dialogPlace());
    Edit1->setText(QString::number(dialogExchange->nFirst));
    // Typing replaces the proposal, at every showing.
    Edit1->setFocus();
    Edit1->selectAll();
}

// Esc and a close by the window system land here; both count as Cancel.
void TfrmJump::reject()
{
    sonavik::runGuarded([this] { Button2Click(); });
}

void TfrmJump::setVisible(bool visible)
{
    // Before the window exists: a move of a created but never shown window
    // would place its client area, not its frame, as the frame's size is not known yet.
    if (visible && !isVisible())
        sonavik::runGuarded([this] { FormShow(); });
    QDialog::setVisible(visible);
}
