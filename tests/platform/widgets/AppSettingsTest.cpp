// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString configFile(const char* name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
        QString::fromUtf8(name);
}

TEST(AppSettingsTest, OneFileThatTakesOverTheOlderOneOnce)
{
    QFile::remove(configFile("sonavik/sonavik.conf"));
    QDir().mkpath(configFile("Sonavik"));
    {
        QSettings older(configFile("Sonavik/Sonavik.conf"), QSettings::IniFormat);
        older.setValue(QStringLiteral("open/folder"), QStringLiteral("/music"));
    }
    EXPECT_EQ(sonavik::AppSettings().value(QStringLiteral("open/folder")).toString(), QStringLiteral("/music"));
    EXPECT_EQ(sonavik::AppSettings().fileName(), configFile("sonavik/sonavik.conf"));
    EXPECT_TRUE(QFile::exists(configFile("sonavik/sonavik.conf")));

    sonavik::AppSettings().setValue(QStringLiteral("open/folder"), QStringLiteral("/voices"));
    {
        QSettings older(configFile("Sonavik/Sonavik.conf"), QSettings::IniFormat);
        EXPECT_EQ(older.value(QStringLiteral("open/folder")).toString(), QStringLiteral("/music")) << "left as it was";
        older.setValue(QStringLiteral("open/folder"), QStringLiteral("/later"));
    }
    EXPECT_EQ(sonavik::AppSettings().value(QStringLiteral("open/folder")).toString(), QStringLiteral("/voices"))
        << "read once only";
}

} // namespace
