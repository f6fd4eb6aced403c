// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileError.h"

#include <string>

namespace sonavik {

// A name as a shell would take it back and as GNU ls quotes it
// (--quoting-style=shell-escape): as it is when nothing in it is special to a
// shell; else in single quotes, with a control character, a byte that is not
// UTF-8 and a C1 control as $'\n', $'\033' or $'\302\205', so that no name
// reaches a terminal raw. `always` quotes every name (shell-escape-always).
std::string quotedName(const std::string& name, bool always = false);

// The failure's path, quoted so, and its reason: "'a b.arc': permission denied".
std::string quotedDescription(const FileError& error);

} // namespace sonavik
