// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

#include <string>
#include <vector>

namespace sonavik {

class DirectoryListBox;

// A drive box: the mounted drives (see mountedDrives), read anew each time the
// list drops down. Linked to a folder list, it shows the drive of the list's open
// folder, and choosing a drive opens that drive's root folder in the list.
class DriveComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    void setDirList(DirectoryListBox* list);
    // The drives shown, as the system's bytes.
    const std::vector<std::string>& drives() const { return m_drives; }
    void showPopup() override;

private:
    void reload();
    void showDriveOfList();
    void chooseDrive(int index);

    DirectoryListBox* m_list = nullptr;
    std::vector<std::string> m_drives;
};

} // namespace sonavik
