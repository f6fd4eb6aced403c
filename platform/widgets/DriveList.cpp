// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DriveList.h"

#include "platform/widgets/FolderPath.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <string_view>

namespace sonavik {

namespace {

// Filesystems of the kernel, of memory, of containers and of read-only images.
constexpr std::array<std::string_view, 28> kPseudoFileSystems = {
    "autofs",     "binfmt_misc", "bpf",       "cgroup",          "cgroup2",     "configfs", "debugfs",
    "devpts",     "devtmpfs",    "efivarfs",  "fuse.gvfsd-fuse", "fuse.portal", "fusectl",  "hugetlbfs",
    "mqueue",     "none",        "nsfs",      "overlay",         "proc",        "pstore",   "ramfs",
    "rpc_pipefs", "securityfs",  "selinuxfs", "squashfs",        "sysfs",       "tmpfs",    "tracefs",
};

// Trees the system keeps for itself; removable media under /run/media are the exception.
constexpr std::array<std::string_view, 10> kSystemTrees = {
    "/boot", "/dev", "/etc", "/proc", "/run", "/snap", "/sys", "/tmp", "/usr", "/var",
};

// Compares whole path names, not bare prefixes: "/dev" holds "/dev" and "/dev/shm" but not
// "/devices", where the character after the prefix is 'i'. With the tree "/" it holds only "/"
// itself, because path[1] of "/home" is 'h'.
bool isInside(std::string_view path, std::string_view tree)
{
    return path.starts_with(tree) && (path.size() == tree.size() || path[tree.size()] == '/');
}

} // namespace

bool isDriveMount(const std::string& rootPath, const std::string& fileSystemType)
{
    // Tested before the filesystem type, so a root mounted as overlay or tmpfs still counts.
    if (rootPath == "/")
        return true;
    if (std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), fileSystemType) != kPseudoFileSystems.end())
        return false;
    // Has to come before the test of kSystemTrees, since "/run" there would refuse it.
    if (isInside(rootPath, "/run/media"))
        return true;
    return std::none_of(kSystemTrees.begin(), kSystemTrees.end(),
                        [&](std::string_view tree) { return isInside(rootPath, tree); });
}

std::vector<std::string> mountedDrives()
{
    std::vector<std::string> drives{"/"};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const std::string root = normalFolderPath(QFile::encodeName(volume.rootPath()).toStdString());
        if (volume.isValid() && isDriveMount(root, volume.fileSystemType().toStdString()))
            drives.push_back(root);
    }
    // The seeded "/" keeps its place; a second "/" from the volume list sorts right behind it, so
    // unique can drop it.
    std::sort(drives.begin() + 1, drives.end());
    drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
    return drives;
}

std::string driveOf(const std::string& folder, const std::vector<std::string>& drives)
{
    // The starting value is also the fallback, as isInside never matches "/" for a deeper folder.
    // With "/mnt" and "/mnt/usb" mounted, "/mnt/usb/music" gives "/mnt/usb".
    std::string best = "/";
    for (const std::string& drive : drives) {
        if (drive.size() > best.size() && isInside(folder, drive))
            best = drive;
    }
    return best;
}

} // namespace sonavik
