// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

namespace sonavik {

// The program's one settings file, ~/.config/sonavik/sonavik.conf. While it
// holds nothing yet, what an older version kept in ~/.config/Sonavik/Sonavik.conf
// is copied into it; the older file stays as it was.
class AppSettings : public QSettings {
public:
    AppSettings();
};

} // namespace sonavik
