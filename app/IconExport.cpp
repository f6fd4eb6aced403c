// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon into an icon theme folder, one PNG a size:
// THEME/NxN/apps/sonavik.png. Run by the build for the installed hicolor theme.
#include "ui/pictures/ButtonPictures.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool writeIcon(const QString& theme, int size)
{
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
    return QDir().mkpath(folder) && sonavik::applicationIconImage(size).save(folder + "/sonavik.png", "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: sonavik-icons THEME-FOLDER\n", stderr);
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    for (const int size : kSizes) {
        if (!writeIcon(theme, size)) {
            std::fprintf(stderr, "sonavik-icons: cannot write the %dx%d icon into %s\n", size, size, argv[1]);
            return 1;
        }
    }
    return 0;
}
