// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace sonavik {

// Whether a mount is one a user thinks of as a drive: the root, or a real or
// network filesystem mounted outside the system's own trees (/boot, /dev, /proc,
// /run but /run/media, /snap, /sys, /tmp, /usr, /var, ...). Pseudo filesystems
// (proc, sysfs, tmpfs, cgroup, overlay, ...) and read-only squashfs images are not.
bool isDriveMount(const std::string& rootPath, const std::string& fileSystemType);

// The mounted drives as folder paths, sorted, each once; "/" is always first.
std::vector<std::string> mountedDrives();

// The drive among `drives` that holds `folder` (both normal folder paths): the
// longest one that is `folder` or one of its parents.
std::string driveOf(const std::string& folder, const std::vector<std::string>& drives);

} // namespace sonavik
