// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AppSettings.h"

#include <QStringList>

namespace sonavik {

namespace {

// Fills an empty settings store with the keys and values of the older one, as part of constructing
// an AppSettings. Once the store holds any key, later constructions leave it alone, so changed
// values are not overwritten.
void takeOverOlderSettings(QSettings& settings)
{
    if (!settings.allKeys().isEmpty())
        return;
    const QSettings older(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sonavik"),
                          QStringLiteral("Sonavik"));
    const QStringList keys = older.allKeys();
    for (const QString& key : keys)
        settings.setValue(key, older.value(key));
    // Writes the copied keys out now instead of at a later automatic sync.
    if (!keys.isEmpty())
        settings.sync();
}

} // namespace

AppSettings::AppSettings()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("sonavik"), QStringLiteral("sonavik"))
{
    takeOverOlderSettings(*this);
}

} // namespace sonavik
