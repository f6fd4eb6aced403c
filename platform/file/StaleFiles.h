// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace sonavik {

// Removes the files in `folder` whose names pass `chosen` and that a killed
// process of this user's left: each only if it is a regular file owned by
// this user, carries the extended attribute `mark`, and no process holds it
// under any lock (flock, or fcntl's or lockf's record locks, of a process or
// of an open file description). Works through the folder's descriptor and
// never follows a symbolic link; a name is removed only while it still names
// the file judged. Reports nothing: a file it cannot judge stays.
void removeStaleMarkedFiles(const std::string& folder, const std::string& mark,
                            const std::function<bool(const std::string&)>& chosen);

} // namespace sonavik
