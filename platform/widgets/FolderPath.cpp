// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FolderPath.h"

#include "base/AsciiCase.h"
#include "platform/file/PathParts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sonavik {

namespace {

bool sortsBefore(const std::string& a, const std::string& b)
{
    const std::string foldedA = lowerAscii(a);
    const std::string foldedB = lowerAscii(b);
    return foldedA != foldedB ? foldedA < foldedB : a < b;
}

std::string workingFolder()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string("/") : current.native();
}

} // namespace

std::string normalFolderPath(const std::string& path)
{
    const std::string absolute = !path.empty() && path.front() == '/' ? path : workingFolder() + "/" + path;
    std::string folder = std::filesystem::path(absolute).lexically_normal().native();
    // A trailing "/" stands for an empty last name; the root keeps its own.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::vector<std::string> foldersOnPath(const std::string& folder)
{
    std::vector<std::string> folders{"/"};
    for (const std::filesystem::path& name : std::filesystem::path(folder).relative_path()) {
        if (!name.empty())
            folders.push_back(childFolder(folders.back(), name.native()));
    }
    return folders;
}

std::string childFolder(const std::string& folder, const std::string& name)
{
    return joinPath(folder, name);
}

std::string folderName(const std::string& folder)
{
    return folder == "/" ? folder : splitPath(folder).name;
}

std::vector<std::string> subfolderNames(const std::string& folder)
{
    // Listed with the standard library, not QDir: Qt cannot give back a name whose
    // bytes are not UTF-8, and such a folder must still open.
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        // Kept apart from the loop's error, so an entry whose type cannot be read is skipped
        // without ending the listing.
        std::error_code typeError;
        const std::string name = entries->path().filename().native();
        if (name.front() != '.' && entries->is_directory(typeError))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), sortsBefore);
    return names;
}

} // namespace sonavik
