// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/PathParts.h"

namespace sonavik {

PathParts splitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Without a '/', the name starts at 0 and the folder is empty; in "a/b" the slash is at 1, so
    // the name starts at 2.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return {path.substr(0, nameStart), path.substr(nameStart)};
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    return folder + (folder.ends_with('/') ? "" : "/") + name;
}

} // namespace sonavik
