// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/MediaPlayer.h"
#include "playback/VoiceLoader.h"

#include <cstdint>
#include <string>

namespace sonavik {

// The status line's text for a step of loading voice `number` (1-based) into
// `player`: "Voice 3を読み込み中...", then "Voice 3(0:05)" with the length the
// player holds, or "音声の読み込みに失敗しました".
std::string loadStatusText(LoadStep step, std::uint32_t number, const MediaPlayer& player);

} // namespace sonavik
