// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/media/PlayRefusal.h"

#include <string>

namespace sonavik {

// The window's words for a voice the player refuses, in Japanese, with the
// format tag and what is missing: "この音声の形式 (0x0270) は再生できません".
// The detail (a library's or the system's own words) stays as it came.
std::string japaneseText(const PlayRefusal& refusal);

} // namespace sonavik
