// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sonavik {

// The exit status once all that was written to stdout has reached it: 1, with
// the reason on stderr, when a write failed (a full disk, a closed pipe end);
// `status` otherwise.
int checkOutput(int status);

} // namespace sonavik
