// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

#include <string>

namespace sonavik {

// A folder list: the folders from the root down to the open folder, each with an
// open-folder picture, then the open folder's subfolders with a closed one, one
// 16-pixel entry each; the open folder is bold, never merely highlighted, and its
// whole path is the tooltip. A double-click or Enter on an entry opens that
// folder; a single click only highlights it. A folder that cannot be listed
// shows no subfolders. Opens the working directory when created.
class DirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kEntryHeight = 16;

    explicit DirectoryListBox(QWidget* parent = nullptr);

    // The open folder as the system's bytes: "/" for the root, else no trailing "/".
    const std::string& directory() const { return m_directory; }
    // Opens `path` (see normalFolderPath) and lists it anew.
    void setDirectory(const std::string& path);
    // The folder of an entry, as the system's bytes.
    static std::string folderOf(const QListWidgetItem* item);

signals:
    void directoryChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addEntry(const std::string& folder, int level, bool onPath);
    void openEntry(const QListWidgetItem* item);

    std::string m_directory;
};

} // namespace sonavik
