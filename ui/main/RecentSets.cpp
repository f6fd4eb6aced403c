// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/RecentSets.h"

#include "platform/widgets/AppSettings.h"

#include <QByteArray>
#include <QVariantList>

#include <filesystem>
#include <system_error>

namespace sonavik {

namespace {

// Bytes, not text: a name that is not UTF-8 comes back as it was.
constexpr char kRecentKey[] = "recentSets/files";

// A key not yet stored gives an invalid QVariant, whose toList() is empty, so a first run yields
// an empty list.
std::vector<std::string> storedSets()
{
    std::vector<std::string> paths;
    for (const QVariant& value : AppSettings().value(kRecentKey).toList())
        if (const QByteArray path = value.toByteArray(); !path.isEmpty())
            paths.push_back(path.toStdString());
    return paths;
}

void storeSets(const std::vector<std::string>& paths)
{
    QVariantList values;
    for (const std::string& path : paths)
        values.push_back(QByteArray::fromStdString(path));
    AppSettings().setValue(kRecentKey, values);
}

bool isThere(const std::string& path)
{
    // With an error_code the test doesn't throw: a path that cannot be examined counts as not
    // there.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string fullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // Normalising works on the text alone: "/a/../b.arc" and "/b.arc" become one entry, while
    // symbolic links stay as named.
    return error ? path : full.lexically_normal().string();
}

} // namespace

std::vector<std::string> recentSets()
{
    std::vector<std::string> paths = storedSets();
    // Filtering comes before the cut, so missing files take up none of the places. The stored list
    // is left as it is.
    std::erase_if(paths, [](const std::string& path) { return !isThere(path); });
    if (paths.size() > kRecentSetLimit)
        paths.resize(kRecentSetLimit);
    return paths;
}

void rememberSet(const std::string& path)
{
    const std::string full = fullPath(path);
    std::vector<std::string> paths = recentSets();
    // Removing an equal path first moves a known set to the front instead of listing it twice.
    // With eight others held, the insertion makes nine and the cut drops the oldest.
    std::erase(paths, full);
    paths.insert(paths.begin(), full);
    if (paths.size() > kRecentSetLimit)
        paths.resize(kRecentSetLimit);
    storeSets(paths);
}

void forgetRecentSets()
{
    AppSettings().remove(kRecentKey);
}

} // namespace sonavik
