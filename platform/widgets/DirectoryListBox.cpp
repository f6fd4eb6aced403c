// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DirectoryListBox.h"

#include "platform/widgets/FolderPath.h"
#include "platform/widgets/FolderPictures.h"

#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace sonavik {

namespace {

// Shows a folder's ancestors and subfolders as one flat list that looks like a tree. Each item
// carries its full path and its depth as data; the delegate turns the depth into an indent, and
// openEntry turns the path into the next folder to show. Double-clicks, Enter and outside callers
// all end in setDirectory, which rebuilds the list and then emits directoryChanged.
constexpr int kFolderRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 8;

// Draws each entry indented by its depth below the root, at the list's entry height.
class IndentedEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indentOf(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The indent is added to the width so that a deep entry's text still counts in full; the
        // fixed height fits the uniform item sizes set by the list.
        return {QStyledItemDelegate::sizeHint(option, index).width() + indentOf(index), DirectoryListBox::kEntryHeight};
    }

private:
    static int indentOf(const QModelIndex& index) { return index.data(kLevelRole).toInt() * kIndent; }
};

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IndentedEntryDelegate(this));
    setUniformItemSizes(true);
    setIconSize({16, 14});
    // Not `activated`: some styles activate on a single click, which must only highlight.
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::openEntry);
    setDirectory(".");
}

// For /home/user the path entries have levels 0, 1 and 2, and the subfolders level 3, drawn 24
// pixels in. m_directory is set before the entries are added because addEntry compares with it to
// choose the bold one.
void DirectoryListBox::setDirectory(const std::string& path)
{
    m_directory = normalFolderPath(path);
    clear();
    const std::vector<std::string> ancestors = foldersOnPath(m_directory);
    for (std::size_t level = 0; level < ancestors.size(); ++level)
        addEntry(ancestors[level], static_cast<int>(level), true);
    for (const std::string& name : subfolderNames(m_directory))
        addEntry(childFolder(m_directory, name), static_cast<int>(ancestors.size()), false);
    // The open folder is current for the keyboard but not highlighted: a
    // highlight is what a single click leaves, and that opens nothing.
    setCurrentRow(static_cast<int>(ancestors.size()) - 1, QItemSelectionModel::NoUpdate);
    setToolTip(QFile::decodeName(QByteArray::fromStdString(m_directory)));
    // Emitted last, when the list and directory() already agree, and also when the same folder is
    // opened again.
    emit directoryChanged();
}

std::string DirectoryListBox::folderOf(const QListWidgetItem* item)
{
    return item->data(kFolderRole).toByteArray().toStdString();
}

// Enter is handled here and not passed on; without a current entry it goes to the base class like
// other keys.
void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        openEntry(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::addEntry(const std::string& folder, int level, bool onPath)
{
    // Given the list as parent, the item appends itself and is owned by the list, so clear()
    // deletes it.
    auto* item = new QListWidgetItem(QFile::decodeName(QByteArray::fromStdString(folderName(folder))), this);
    item->setIcon(QPixmap::fromImage(onPath ? openFolderPicture() : closedFolderPicture()));
    if (folder == m_directory) {
        QFont bold = font();
        bold.setBold(true);
        item->setFont(bold);
    }
    // The bytes are stored beside the decoded label, as decoding a file name for display may not
    // be reversible.
    item->setData(kFolderRole, QByteArray::fromStdString(folder));
    item->setData(kLevelRole, level);
}

// setDirectory deletes `item` when it clears the list, so the path must be a copy, which folderOf
// returns.
void DirectoryListBox::openEntry(const QListWidgetItem* item)
{
    setDirectory(folderOf(item));
}

} // namespace sonavik
