// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/MediaPlayer.h"
#include "audio/PlayRefusal.h"
#include "base/Result.h"
#include "platform/file/FileResult.h"
#include "playback/TempVoiceFile.h"
#include "voiceset/RangeCopy.h"
#include "voiceset/VoiceSetFile.h"
#include "voiceset/VoiceTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace sonavik {

// Why a load failed: the set's or the temporary file's failure, or the
// player's refusal of the voice copied.
using LoadFailure = std::variant<FileError, PlayRefusal>;

// The steps of a load, for the caller to show in its own words: Loading before
// the copy, then Loaded (the player holds the voice) or Failed.
enum class LoadStep { Loading, Loaded, Failed };

// Brings `voice` of `set` into the player: copies its bytes from the set into the
// temporary file `temp`, a chunk at a time, and opens that file, named by its
// path (the player's fileName) but read through the folder `temp` holds. Reports
// Loading, then Loaded or Failed. Succeeds when the voice is loaded; else the
// error tells why. A set that cannot be opened, is no longer the file scanned,
// or no longer holds the voice where the scan found it leaves the player as it
// was; those are checked before the player is released. A read or write that
// fails during the copy, a set changed during it (Changed), a temporary file
// that cannot be created, or a cancel by `progress` (called after each chunk
// copied) leaves it holding no file.
// A refusal of the open is the failure, with only Loading reported.
Result<void, LoadFailure> loadVoice(MediaPlayer& player, TempVoiceFile& temp, const VoiceSetFile& set,
                                    const VoiceRange& voice, const std::function<void(LoadStep step)>& onStep,
                                    const CopyProgress& progress = {});

// Stops and closes the player while it holds a file; otherwise sends it nothing.
void releasePlayer(MediaPlayer& player);

} // namespace sonavik
