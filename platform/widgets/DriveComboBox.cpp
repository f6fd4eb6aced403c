// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DriveComboBox.h"

#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/DriveList.h"

#include <QFile>

#include <algorithm>

namespace sonavik {

// Offers the mounted drives and keeps the choice in step with a linked DirectoryListBox. Choosing
// a drive runs chooseDrive, which opens it in the list; the list's directoryChanged then runs
// showDriveOfList, which selects the drive holding the open folder. This does not loop, because
// QComboBox emits `activated` only for a user's choice. Entries and m_drives share their indexes,
// so reload refills both together.
DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &DriveComboBox::chooseDrive);
    reload();
}

void DriveComboBox::setDirList(DirectoryListBox* list)
{
    // Drops the old list's signals, so that it no longer moves the selection.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (m_list)
        connect(m_list, &DirectoryListBox::directoryChanged, this, &DriveComboBox::showDriveOfList);
    showDriveOfList();
}

void DriveComboBox::showPopup()
{
    // Drives come and go while the program runs (a stick plugged in, a share mounted).
    reload();
    QComboBox::showPopup();
}

void DriveComboBox::reload()
{
    m_drives = mountedDrives();
    clear();
    for (const std::string& drive : m_drives)
        addItem(QFile::decodeName(QByteArray::fromStdString(drive)));
    // Refilling lost the selection, so it is found again from the list's folder.
    showDriveOfList();
}

void DriveComboBox::showDriveOfList()
{
    if (!m_list)
        return;
    const std::string drive = driveOf(m_list->directory(), m_drives);
    setCurrentIndex(static_cast<int>(std::find(m_drives.begin(), m_drives.end(), drive) - m_drives.begin()));
}

void DriveComboBox::chooseDrive(int index)
{
    if (m_list && index >= 0 && index < static_cast<int>(m_drives.size()))
        m_list->setDirectory(m_drives[static_cast<std::size_t>(index)]);
}

} // namespace sonavik
