// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace sonavik::test {

// A way another program changes a set behind a reader's back.
struct SetChange {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

// Another file moved into the set's place: `mv junk.arc set.arc`.
inline void replaceByRename(const std::string& path)
{
    const std::string other = path + ".other";
    std::ofstream(other, std::ios::binary) << std::string(4096, 'x');
    std::rename(other.c_str(), path.c_str());
}

// The set's first bytes overwritten, its size kept, as `dd conv=notrunc` does.
inline void rewriteInPlace(const std::string& path)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file << std::string(std::min<std::uintmax_t>(std::filesystem::file_size(path), 4096), 'x');
}

inline const SetChange kSetChanges[] = {
    {"Replaced", replaceByRename},
    {"RewrittenInPlace", rewriteInPlace},
    {"Truncated", [](const std::string& path) { std::filesystem::resize_file(path, 100); }},
    {"Grown", [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::app) << "more"; }},
};

} // namespace sonavik::test
