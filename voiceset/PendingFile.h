// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"

#include <cstddef>
#include <functional>
#include <string>

namespace sonavik {

// Gives the random part of a hidden file's name, six letters or digits.
using NameSource = std::function<std::string()>;

// Six random letters and digits.
std::string randomNameSuffix();

// A file being written for `finalPath`: it lives under a hidden unique name in
// the same folder (".NAME.XXXXXX"), created new (never an existing file), with
// mode 0666 less the umask, and exclusively locked. It takes the final name
// only when committed, replacing any file of that name; until then a file of
// the final name stays as it was. Dropped uncommitted, it is removed.
class PendingFile {
public:
    // Makes the hidden file, trying another name from `names` while the one
    // tried is taken, up to 100 names. Fails with the reason of the last
    // creation, e.g. the folder is missing (FolderMissing) or read-only, told
    // of `finalPath`.
    static FileResult<PendingFile> create(std::string finalPath, const NameSource& names = randomNameSuffix);

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // The hidden file's path while it is there.
    const std::string& path() const { return m_path; }

    // Appends the bytes whole. Failures here and in commit name the final path.
    FileResult<void> write(const std::byte* bytes, std::size_t count);

    // Closes the file and renames it over the final name. Fails when the data
    // could not be flushed or closed, or the rename failed (a folder of that
    // name, say); the file is then removed by the destructor.
    FileResult<void> commit();

private:
    PendingFile(std::string finalPath, std::string path, FileHandle file);
    // A failure of the hidden file, told of the final path the user asked for.
    FileResult<void> named(FileResult<void> result) const;

    std::string m_finalPath;
    std::string m_path;
    FileHandle m_file;
};

} // namespace sonavik
