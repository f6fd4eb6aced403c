// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "audio/VoiceDetails.h"

#include <string>

namespace sonavik {

// The window's words for a voice the player refuses, in Japanese, with the
// format tag and what is missing: "この音声の形式 (0x0270) は再生できません".
// The detail (a library's or the system's own words) stays as it came.
std::string japaneseText(const PlayRefusal& refusal);

// The window's words for a failure of the set's file: Japanese for a set that
// changed since its scan, else the file layer's reason as it gives it.
std::string japaneseText(const FileError& error);

// Why a voice does not play, in the window's words: a refusal of the player
// or a failure of the set's file as japaneseText tells them, any other reason
// as it came.
std::string unplayableText(const VoiceDetails& details);

} // namespace sonavik
