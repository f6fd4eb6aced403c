// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exchange/SaveFolder.h"

#include "platform/widgets/AppSettings.h"

#include <filesystem>
#include <system_error>

namespace sonavik {

namespace {

// Bytes, not text: a folder's name need not be UTF-8.
const QString kSaveFolderKey = QStringLiteral("save/folder");

} // namespace

std::optional<std::string> rememberedSaveFolder()
{
    const std::string folder = AppSettings().value(kSaveFolderKey).toByteArray().toStdString();
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

void rememberSaveFolder(const std::string& folder)
{
    AppSettings().setValue(kSaveFolderKey, QByteArray::fromStdString(folder));
}

} // namespace sonavik
