// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sonavik {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later takes that number and receives what is
// meant for the standard streams. Call first thing in main. False when one
// of them cannot be opened.
bool openStandardDescriptors();

} // namespace sonavik
