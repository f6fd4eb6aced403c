// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "audio/VoiceDetails.h"
#include "audio/VoiceExport.h"

#include <string>

namespace sonavik {

// The window's words for a voice the player refuses, in Japanese, with the
// format tag and what is missing: "この音声の形式 (0x0270) は再生できません".
// A file's failure is told in Japanese; any other detail (a library's or the
// sound system's own words) follows ours as it came.
std::string japaneseText(const PlayRefusal& refusal);

// The window's words for why a file failed, without the path: each kind of the
// file layer and each common system failure in Japanese ("ディスクがいっぱいです"),
// a rare system failure with the system's English words after ours.
std::string japaneseText(const FileError& error);
// The same after the path, as the file layer's describe() gives it: "/a/b.wav: フォルダがありません".
std::string japaneseDescription(const FileError& error);

// Why a voice was not saved decoded, in the window's words: a refusal as
// japaneseText tells it, a file's failure after its path when it has one.
std::string japaneseText(const ExportFailure& failure);

// Why a voice does not play, in the window's words: a refusal of the player
// or a failure of the set's file as japaneseText tells them, any other reason
// as it came.
std::string unplayableText(const VoiceDetails& details);

} // namespace sonavik
