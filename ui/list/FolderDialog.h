// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QPushButton;

namespace sonavik {

class DirectoryListBox;
class DriveComboBox;

// Asks for a folder with a folder list and a drive box, as the save dialog does.
class FolderDialog : public QDialog {
    Q_OBJECT

public:
    explicit FolderDialog(QWidget* parent = nullptr);

    // Opens at `start` (the working folder when empty); the chosen folder, or nullopt on Cancel.
    std::optional<std::string> choose(const std::string& start);

    DirectoryListBox* folders;
    DriveComboBox* drives;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

} // namespace sonavik
