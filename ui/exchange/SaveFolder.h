// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace sonavik {

// The folder voices were last saved into, from the settings, while it still is a folder.
std::optional<std::string> rememberedSaveFolder();
// Keeps `folder` (the system's bytes) in the settings for the next run.
void rememberSaveFolder(const std::string& folder);

} // namespace sonavik
