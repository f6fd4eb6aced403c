// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

namespace sonavik {

// The file-name part of a path (what follows its last "/", or the whole path)
// as text to show. A name that is not UTF-8 is read as Shift-JIS, the usual
// encoding of names from older Japanese archives; a name that is neither shows
// its undecodable bytes as replacement characters.
QString fileNameText(const std::string& path);

} // namespace sonavik
