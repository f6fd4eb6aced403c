#include "ui/jump/TfrmJump.h"

#include "platform/widgets/UiFont.h"

TfrmJump* frmJump = nullptr;

TfrmJump::TfrmJump(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("指定Voiceを再生"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(256, 20);
    setFont(sonavik::uiFont());
}
