// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DirectoryListBox.h"

#include "platform/widgets/FolderPath.h"
#include "platform/widgets/FolderPictures.h"
#include "tests/support/TempDir.h"

#include <QTest>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

using sonavik::DirectoryListBox;
using sonavik::normalFolderPath;

// Reads the folder stored with each row, not its text, which shows just the last name. Rows keep
// their order, so comparisons with the result check the sorting too.
std::vector<std::string> foldersShown(const DirectoryListBox& list)
{
    std::vector<std::string> folders;
    for (int row = 0; row < list.count(); ++row)
        folders.push_back(DirectoryListBox::folderOf(list.item(row)));
    return folders;
}

// Takes `folders` by value, so the caller's list stays as it was.
std::vector<std::string> plus(std::vector<std::string> folders, const std::vector<std::string>& more)
{
    folders.insert(folders.end(), more.begin(), more.end());
    return folders;
}

// In viewport coordinates, which is why the mouse events go to the viewport and not to the list.
QPoint centreOf(const DirectoryListBox& list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

// The events of a real double-click: a click, then the double-click and its release.
void doubleClick(DirectoryListBox& list, int row)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, row));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, row));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(list, row));
}

// A shown list open at a fresh folder holding the subfolders "one" and "two".
class DirectoryListBoxTest : public ::testing::Test {
protected:
    DirectoryListBoxTest() : m_folder(normalFolderPath(m_dir.path("")))
    {
        // Creates "one" and "one/inner" together. The folders must exist before setDirectory()
        // below, which reads them from disk.
        std::filesystem::create_directories(m_dir.path("one/inner"));
        std::filesystem::create_directory(m_dir.path("two"));
        m_list.resize(241, 129);
        m_list.show();
        m_list.setDirectory(m_folder);
    }

    // Gives the number of rows when the folder isn't shown, one past the last valid row. A test
    // that can't be sure of the row has to compare it with count() first.
    int rowOf(const std::string& folder) const
    {
        const std::vector<std::string> shown = foldersShown(m_list);
        return static_cast<int>(std::find(shown.begin(), shown.end(), folder) - shown.begin());
    }

    // The order of these members matters: m_folder is computed from m_dir, and the list is
    // destroyed before the folder it shows.
    sonavik::test::TempDir m_dir;
    const std::string m_folder;
    DirectoryListBox m_list;
};

TEST(DirectoryListBoxStartTest, OpensTheWorkingDirectory)
{
    DirectoryListBox list;
    EXPECT_EQ(list.directory(), std::filesystem::current_path().native());
}

TEST_F(DirectoryListBoxTest, ShowsThePathFromTheRootThenTheSubfolders)
{
    // The rows are the path's folders from the root down, then the open folder's children. For
    // "/tmp/x" they would be "/", "/tmp", "/tmp/x", "/tmp/x/one" and "/tmp/x/two", with row 2
    // current, the last of the path.
    const std::vector<std::string> path = sonavik::foldersOnPath(m_folder);
    EXPECT_EQ(foldersShown(m_list), plus(path, {m_folder + "/one", m_folder + "/two"}));
    EXPECT_EQ(m_list.item(0)->text(), QStringLiteral("/"));
    EXPECT_EQ(m_list.item(m_list.count() - 1)->text(), QStringLiteral("two"));
    EXPECT_EQ(m_list.currentRow(), static_cast<int>(path.size()) - 1);
    for (int row = 0; row < m_list.count(); ++row)
        EXPECT_EQ(m_list.visualItemRect(m_list.item(row)).height(), DirectoryListBox::kEntryHeight);
}

// Three folders below the test's folder: the pictures tell the path from the rest,
// and a highlight never looks like the open folder.
TEST_F(DirectoryListBoxTest, PicturesTellTheOpenFoldersPathAndTheTooltipNamesIt)
{
    // "deepest" and "beside" are children of the folder opened below, so they are listed after it.
    // "below" is one level further down and must not appear.
    const std::string deep = m_folder + "/one/inner/deepest";
    std::filesystem::create_directories(deep + "/below");
    std::filesystem::create_directory(m_folder + "/one/inner/beside");
    m_list.setDirectory(m_folder + "/one/inner");
    const auto pictureOf = [&](int row) { return m_list.item(row)->icon().pixmap(16, 14).toImage(); };
    const int open = rowOf(m_folder + "/one/inner");
    for (int row = 0; row < m_list.count(); ++row) {
        SCOPED_TRACE(DirectoryListBox::folderOf(m_list.item(row)));
        const bool onPath = row <= open;
        // QImages of different formats are unequal even with the same pixels, so the expected
        // picture is converted first. The comparison must be true for rows up to the open folder
        // and false for each row after it.
        EXPECT_EQ(pictureOf(row) == sonavik::openFolderPicture().convertToFormat(pictureOf(row).format()), onPath);
        EXPECT_EQ(m_list.item(row)->font().bold(), row == open);
        EXPECT_FALSE(m_list.item(row)->isSelected()) << "only a click highlights";
    }
    EXPECT_EQ(m_list.currentRow(), open);
    EXPECT_EQ(m_list.toolTip().toStdString(), m_folder + "/one/inner");

    // A highlighted child keeps its plain font, and the tooltip stays on the open folder; bold
    // marks what is open, selection what was clicked.
    const int beside = rowOf(m_folder + "/one/inner/beside");
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, centreOf(m_list, beside));
    EXPECT_TRUE(m_list.item(beside)->isSelected());
    EXPECT_FALSE(m_list.item(beside)->font().bold());
    EXPECT_EQ(m_list.toolTip().toStdString(), m_folder + "/one/inner") << "the tooltip names the open folder";
}

TEST_F(DirectoryListBoxTest, TheRootIsASlashAlone)
{
    m_list.setDirectory("/");
    EXPECT_EQ(m_list.directory(), "/");
    const std::vector<std::string> shown = foldersShown(m_list);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "/");
    // Relies on the machine having a /tmp folder, since the root's children are read from the real
    // file system.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "/tmp"), shown.end());
}

// A click moves the current row but must leave directory() alone; opening takes a double-click or
// Enter.
TEST_F(DirectoryListBoxTest, ASingleClickOnlyHighlights)
{
    const int row = rowOf(m_folder + "/two");
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, centreOf(m_list, row));
    EXPECT_EQ(m_list.currentRow(), row);
    EXPECT_EQ(m_list.directory(), m_folder);
}

TEST_F(DirectoryListBoxTest, DoubleClickOrEnterOpensAnEntryDownAndUp)
{
    doubleClick(m_list, rowOf(m_folder + "/one"));
    EXPECT_EQ(m_list.directory(), m_folder + "/one");
    EXPECT_EQ(foldersShown(m_list), plus(sonavik::foldersOnPath(m_folder + "/one"), {m_folder + "/one/inner"}));

    // Goes back up through the keyboard: the parent is still a row on the path, so making it
    // current and pressing Enter opens it. Its subfolders must then be listed again, "two"
    // included.
    m_list.setCurrentRow(rowOf(m_folder));
    QTest::keyClick(&m_list, Qt::Key_Return);
    EXPECT_EQ(m_list.directory(), m_folder);
    EXPECT_EQ(foldersShown(m_list), plus(sonavik::foldersOnPath(m_folder), {m_folder + "/one", m_folder + "/two"}));
}

TEST_F(DirectoryListBoxTest, AFolderThatCannotBeListedShowsNoSubfolders)
{
    // The list was filled before this removal, so the row for "two" is still there to be
    // double-clicked. The list moves to the missing folder all the same and shows its path without
    // children.
    std::filesystem::remove(m_dir.path("two"));
    doubleClick(m_list, rowOf(m_folder + "/two"));
    EXPECT_EQ(m_list.directory(), m_folder + "/two");
    EXPECT_EQ(foldersShown(m_list), sonavik::foldersOnPath(m_folder + "/two"));

    // A path that names a regular file is handled like the missing folder: it becomes the
    // directory, with nothing listed below it.
    const std::string file = m_dir.write("file.txt", "x");
    m_list.setDirectory(file);
    EXPECT_EQ(m_list.directory(), file);
    EXPECT_EQ(foldersShown(m_list), sonavik::foldersOnPath(file));
}

TEST_F(DirectoryListBoxTest, AFolderWhoseNameIsNotUtf8Opens)
{
    // The first byte, 0x82, can only continue a UTF-8 sequence, never begin one, so this name has
    // no exact form as Unicode text.
    const std::string shiftJisName = "\x82\xa0\x82\xa2";
    std::filesystem::create_directories(m_folder + "/" + shiftJisName + "/inner");
    // Setting the same directory again reads it anew, which brings in the folder just created.
    m_list.setDirectory(m_folder);
    const int row = rowOf(m_folder + "/" + shiftJisName);
    // Stops here if the name was altered on its way into the list, as rowOf() would then give a
    // row that doesn't exist.
    ASSERT_LT(row, m_list.count());
    EXPECT_FALSE(m_list.item(row)->text().isEmpty());

    doubleClick(m_list, row);
    EXPECT_EQ(m_list.directory(), m_folder + "/" + shiftJisName);
    // Finding "inner" shows that the folder was opened by its original bytes. A path rebuilt from
    // the row's text would name another folder and list nothing.
    EXPECT_EQ(DirectoryListBox::folderOf(m_list.item(m_list.count() - 1)), m_list.directory() + "/inner");
}

} // namespace
