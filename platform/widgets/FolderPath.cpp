// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FolderPath.h"

#include "platform/file/PathParts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sonavik {

namespace {

// Takes folder paths apart into names and builds them up again, as plain bytes. This splitter
// resolves "." and ".." by name alone, without asking the disk, so symbolic links are not
// followed; normalFolderPath and foldersOnPath both join its names again through childFolder. Only
// workingFolder and subfolderNames touch the filesystem, and both take errors as codes instead of
// exceptions.
std::vector<std::string> namesOf(const std::string& path)
{
    std::vector<std::string> names;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        if (name == "..") {
            // A ".." at the root has nothing to remove and stays at the root: "/../a" gives "a".
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        // Steps past the slash; after the last name start is path.size() + 1, which ends the loop.
        // A trailing slash gives one more empty name, which is dropped.
        start = end + 1;
    }
    return names;
}

std::string foldedCase(const std::string& name)
{
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return folded;
}

bool sortsBefore(const std::string& a, const std::string& b)
{
    const std::string foldedA = foldedCase(a);
    const std::string foldedB = foldedCase(b);
    // Names alike but for case fall back to their bytes, so "Music" comes before "music" whatever
    // order the disk lists them in.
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
    // An empty path counts as relative and gives the working folder.
    const std::string absolute = !path.empty() && path.front() == '/' ? path : workingFolder() + "/" + path;
    std::string folder = "/";
    for (const std::string& name : namesOf(absolute))
        folder = childFolder(folder, name);
    return folder;
}

std::vector<std::string> foldersOnPath(const std::string& folder)
{
    // "/a/b" gives "/", "/a", "/a/b": each entry extends the one before.
    std::vector<std::string> folders{"/"};
    for (const std::string& name : namesOf(folder))
        folders.push_back(childFolder(folders.back(), name));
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
