// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/OpenFileDialog.h"

#include "platform/widgets/AppSettings.h"
#include "ui/main/RecentSets.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

#include <string>
#include <vector>

namespace sonavik {

namespace {

// The visible texts are the filter's own; the pattern after them is what is matched.
// "*.*" means every file, and the matching ignores case, so "VOICE.ARC" is an ARC file.
const char* const kFilters[] = {
    QT_TRANSLATE_NOOP("OpenFileDialog", "全てのファイル(*.*) (*)"),
    QT_TRANSLATE_NOOP("OpenFileDialog", "ARCファイル(*.arc) (*.arc)"),
};

// Where the folder of the last file chosen is kept across runs.
constexpr char kFolderKey[] = "OpenDialog/folder";

// Qt's own dialog cuts long names at its first width; its detail columns then fit the names.
void fitColumns(QFileDialog& dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(800, 440);
    if (auto* view = dialog.findChild<QTreeView*>())
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

} // namespace

OpenFileDialog::OpenFileDialog(QWidget* owner) : m_owner(owner)
{
}

bool OpenFileDialog::execute()
{
    const std::optional<std::string> chosen = m_chooser ? m_chooser() : runDialog();
    if (!chosen)
        return false;
    m_fileName = *chosen;
    return true;
}

std::optional<std::string> OpenFileDialog::runDialog()
{
    QFileDialog dialog(m_owner);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const char* filter : kFilters)
        filters << QCoreApplication::translate("OpenFileDialog", filter);
    dialog.setNameFilters(filters);
    // The folder of the newest recent set, else that of the last file chosen.
    AppSettings settings;
    const std::vector<std::string> recent = recentSets();
    const QString folder = recent.empty()
        ? settings.value(kFolderKey).toString()
        : QFileInfo(QFile::decodeName(QByteArray::fromStdString(recent.front()))).absolutePath();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    fitColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    settings.setValue(kFolderKey, QFileInfo(chosen).absolutePath());
    return QFile::encodeName(chosen).toStdString();
}

} // namespace sonavik
