// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"
#include "voiceset/RangeCopy.h"

#include <cstdint>
#include <string>

namespace sonavik {

// The file name of voice `index` (0-based): its 1-based number in five digits
// and ".wav": "00001.wav". Past 99999 the number keeps all its digits
// ("100000.wav"), so that no two voices share a name.
std::string voiceFileName(std::uint32_t index);

// The path of that file in folder `dir`: "dir/00001.wav"; the root "/" gives "/00001.wav".
std::string voiceFilePath(const std::string& dir, std::uint32_t index);

// Saves the `length` bytes from `start` on of the set file as the file at
// `path`, replacing a file of that name without a question. Succeeds only when
// the file was written whole; else the error tells why, with the path of the
// file it concerns (the set or the saved file). The set is checked first (it
// opens, shared with no other opener; the range lies inside it), so a voice
// that cannot be read touches no file. The bytes go to a hidden file beside
// `path` that is renamed over it once written whole; on any failure that file
// is removed and a file already at `path` stays as it was. Holds at most
// kCopyChunk bytes in memory. `progress`, if given, is called after each chunk
// and may cancel the save (Cancelled).
FileResult<void> saveVoice(const std::string& setPath, std::uint64_t start, std::uint32_t length,
                           const std::string& path, const CopyProgress& progress = {});

// The same from an open set, reading `length` bytes from its position on.
FileResult<void> saveVoice(FileHandle& set, std::uint32_t length, const std::string& path,
                           const CopyProgress& progress = {});

// The same from the range of a set that is already open, which a scan may be
// reading: the set's position is where it was afterwards.
FileResult<void> saveVoiceAt(FileHandle& set, std::uint64_t start, std::uint32_t length, const std::string& path);

} // namespace sonavik
