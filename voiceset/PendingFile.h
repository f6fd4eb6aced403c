// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"

#include <cstddef>
#include <string>

namespace sonavik {

// A file being written for `finalPath`: it lives under a hidden unique name in
// the same folder (".NAME.XXXXXX"), created new (never an existing file), with
// mode 0666 less the umask, and exclusively locked. It takes the final name
// only when committed, replacing any file of that name; until then a file of
// the final name stays as it was. Dropped uncommitted, it is removed.
class PendingFile {
public:
    explicit PendingFile(std::string finalPath);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // False when no such file could be made, e.g. the folder is missing or read-only.
    bool isOpen() const { return m_file.isOpen(); }

    // Appends the bytes whole; false when the file could not take them all.
    bool write(const std::byte* bytes, std::size_t count);

    // Closes the file and renames it over the final name. False when the data
    // could not be flushed or closed, or the rename failed (a folder of that
    // name, say); the file is then removed by the destructor.
    bool commit();

private:
    std::string m_finalPath;
    std::string m_path;
    FileHandle m_file;
};

} // namespace sonavik
