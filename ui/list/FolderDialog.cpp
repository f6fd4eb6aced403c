// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/FolderDialog.h"

#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/DriveComboBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonavik {

// Builds a modal folder picker and hands back its answer. The constructor parents the widgets to
// the dialog, which then owns them, and wires the two buttons to accept() and reject(). choose()
// blocks in exec() until the dialog ends and reads the folder from the list only after acceptance.
FolderDialog::FolderDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("保存先のフォルダ"));
    folders = new DirectoryListBox(this);
    drives = new DriveComboBox(this);
    drives->setDirList(folders);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    cancelButton = new QPushButton(QString::fromUtf8("キャンセル"), this);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folders);
    layout->addWidget(drives);
    layout->addLayout(buttons);
    resize(260, 280);
}

std::optional<std::string> FolderDialog::choose(const std::string& start)
{
    if (!start.empty())
        folders->setDirectory(start);
    folders->setFocus();
    // Escape and the window's close button end exec() as a rejection too, so they also give
    // nullopt.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return folders->directory();
}

} // namespace sonavik
