// SPDX-License-Identifier: GPL-3.0-or-later
// The main of GoogleTest programs whose tests need widgets: one QApplication for
// the whole run, named as the program is.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Headless unless the caller chose a platform, e.g. xcb under Xvfb.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings of a run are its own, never the user's.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Sonavik"));
    return RUN_ALL_TESTS();
}
