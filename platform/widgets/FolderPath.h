// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace sonavik {

// Folder paths as the system's bytes (UTF-8 for valid names, any other bytes kept
// as they are). The root is "/"; any other folder has no trailing "/".

// `path` made absolute (a relative path is taken from the working directory) with
// "." and ".." resolved by name and repeated or trailing "/" dropped.
std::string normalFolderPath(const std::string& path);

// The folders from the root down to `folder` (a normal path), `folder` last.
std::vector<std::string> foldersOnPath(const std::string& folder);

// The path of the folder `name` inside `folder` (a normal path).
std::string childFolder(const std::string& folder, const std::string& name);

// The last name of `folder` (a normal path); "/" for the root.
std::string folderName(const std::string& folder);

// The names of the folders directly inside `folder` (symbolic links to folders
// count), without names starting with ".", sorted by name with ASCII letters in
// either case alike; only those listed before an error, none when `folder` cannot
// be listed.
std::vector<std::string> subfolderNames(const std::string& folder);

} // namespace sonavik
