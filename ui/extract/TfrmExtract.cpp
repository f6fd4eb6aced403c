#include "ui/extract/TfrmExtract.h"

#include "platform/widgets/UiFont.h"

TfrmExtract* frmExtract = nullptr;

TfrmExtract::TfrmExtract(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("音声をファイルに保存"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(250, 267);
    setFont(sonavik::uiFont());
}
