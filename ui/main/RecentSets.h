// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sonavik {

// How many sets the recent list holds.
inline constexpr std::size_t kRecentSetLimit = 8;

// The sets opened last, newest first, as full paths byte for byte as the file
// system names them, kept in the settings file across runs. Those no longer
// there are left out.
std::vector<std::string> recentSets();

// Puts `path` first in the list, once, and keeps at most kRecentSetLimit
// sets; those no longer there leave the list then.
void rememberSet(const std::string& path);

// Empties the list.
void forgetRecentSets();

} // namespace sonavik
