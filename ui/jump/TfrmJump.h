#pragma once

#include <QDialog>

// The dialog that asks for the number of the voice to play.
class TfrmJump : public QDialog {
    Q_OBJECT

public:
    explicit TfrmJump(QWidget* parent = nullptr);
};

extern TfrmJump* frmJump;
