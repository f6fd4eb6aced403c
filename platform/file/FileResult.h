// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "platform/file/FileError.h"

namespace sonavik {

// A value, or the FileError that kept it from being made.
template<class T> using FileResult = Result<T, FileError>;

} // namespace sonavik
