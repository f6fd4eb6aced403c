// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DriveComboBox.h"

#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/DriveList.h"
#include "platform/widgets/FolderPath.h"
#include "tests/support/TempDir.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace sonavik;

// Checks which mounts count as drives, how a folder is matched to its drive, and how the combo box
// and a directory list keep in step. The rules are tested with fixed tables and lists, while
// mountedDrives asks the machine it runs on, so just its order and uniqueness are checked. The
// last test joins a box to a list and drives the link both ways: a folder set on the list moves
// the box, and a drive activated in the box moves the list.
TEST(DriveListTest, OnlyTheRootAndUserMountsAreDrives)
{
    // Both columns matter: overlay is a drive at "/" but not under /var/lib/docker, and tmpfs is
    // none even under /mnt. ext4 at /etc/hosts or /run/lock is refused because of its place, not
    // its type.
    const struct {
        const char* root;
        const char* type;
        bool drive;
    } cases[] = {
        {"/", "ext4", true},
        {"/", "overlay", true},
        {"/home", "btrfs", true},
        {"/mnt/data", "ext4", true},
        {"/mnt/share", "nfs4", true},
        {"/media/ann/STICK", "vfat", true},
        {"/media/ann/DISC", "iso9660", true},
        {"/run/media/ann/STICK", "exfat", true},
        {"/proc", "proc", false},
        {"/sys", "sysfs", false},
        {"/sys/fs/cgroup", "cgroup2", false},
        {"/dev/pts", "devpts", false},
        {"/dev/shm", "tmpfs", false},
        {"/tmp", "tmpfs", false},
        {"/run/user/1000", "tmpfs", false},
        {"/run/user/1000/doc", "fuse.portal", false},
        {"/mnt/scratch", "tmpfs", false},
        {"/snap/core22/1380", "squashfs", false},
        {"/var/lib/docker/overlay2/abc/merged", "overlay", false},
        {"/boot/efi", "vfat", false},
        {"/etc/hosts", "ext4", false},
        {"/run/lock", "ext4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(isDriveMount(c.root, c.type), c.drive);
    }
}

TEST(DriveListTest, TheDriveOfAFolderIsTheLongestDriveAboveIt)
{
    const std::vector<std::string> drives = {"/", "/media/a", "/media/ab"};
    // A drive must match whole folder names. "/media/abc" begins with the text of both "/media/a"
    // and "/media/ab" but lies in neither, so it falls back to "/".
    EXPECT_EQ(driveOf("/media/ab/x", drives), "/media/ab");
    EXPECT_EQ(driveOf("/media/a", drives), "/media/a");
    EXPECT_EQ(driveOf("/media/abc", drives), "/");
    EXPECT_EQ(driveOf("/", drives), "/");
}

TEST(DriveListTest, MountedDrivesStartWithTheRootEachOnce)
{
    const std::vector<std::string> drives = mountedDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
    // The list is sorted, so equal entries would be neighbours and adjacent_find is enough to
    // prove there are no duplicates.
    EXPECT_EQ(std::adjacent_find(drives.begin(), drives.end()), drives.end());
}

TEST(DriveComboBoxTest, FollowsTheListAndOpensAChosenDrive)
{
    test::TempDir dir;
    DirectoryListBox list;
    DriveComboBox box;
    box.setDirList(&list);
    ASSERT_EQ(box.count(), static_cast<int>(box.drives().size()));

    const std::string folder = normalFolderPath(dir.path(""));
    list.setDirectory(folder);
    // The temporary folder may lie on any mount, so the expected drive is worked out from the
    // box's own list.
    EXPECT_EQ(box.drives()[static_cast<std::size_t>(box.currentIndex())], driveOf(folder, box.drives()));

    const int rootIndex = 0;
    // Setting the index in code does not emit activated, so the signal is emitted by hand to stand
    // for a user's choice. Index 0 is the root because the drives are sorted.
    emit box.activated(rootIndex);
    EXPECT_EQ(list.directory(), "/");
    EXPECT_EQ(box.currentIndex(), rootIndex);
    EXPECT_EQ(box.currentText(), QStringLiteral("/"));
}

} // namespace
