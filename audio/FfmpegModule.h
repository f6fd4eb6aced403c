// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/FfmpegModuleApi.h"
#include "audio/PlayRefusal.h"
#include "base/Result.h"

#include <cstdint>
#include <string>

namespace sonavik {

// The calls of the FFmpeg module, loaded at the first call and kept for the
// process; FFmpeg's libraries come with it. A failed load is tried again at
// the next call. A failed load is refused naming `format` and what is
// missing: the module (NoFfmpegModule) or FFmpeg's libraries
// (NoFfmpegLibraries). Never null. Safe on any thread.
Result<const SonavikFfmpegApi*, PlayRefusal> ffmpegModule(std::uint16_t format);

// Whether the module has been loaded in this process.
bool isFfmpegModuleLoaded();

// Loads the module from `path` alone from now on, as tests do to try a
// missing module; call before the first use.
void setFfmpegModulePath(std::string path);

} // namespace sonavik
