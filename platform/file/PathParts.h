// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sonavik {

// A path as the system's bytes, split at its last '/' by name alone: `folder`
// keeps that '/' ("dir/", "/" for the root, "" when the path has none) and
// `name` is the rest ("" when the path ends in '/'), so folder + name is the path.
struct PathParts {
    std::string folder;
    std::string name;
};

PathParts splitPath(const std::string& path);

// `name` inside `folder`, with one '/' between them; a folder that ends in '/'
// (the root) gets none added.
std::string joinPath(const std::string& folder, const std::string& name);

} // namespace sonavik
