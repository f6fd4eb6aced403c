#pragma once

#include <QDialog>

// The dialog that asks which voices to save and into which folder.
class TfrmExtract : public QDialog {
    Q_OBJECT

public:
    explicit TfrmExtract(QWidget* parent = nullptr);
};

extern TfrmExtract* frmExtract;
