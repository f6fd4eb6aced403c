// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"
#include "voiceset/RangeCopy.h"
#include "voiceset/VoiceSetFile.h"

#include <cstdint>
#include <string>

namespace sonavik {

// The file name of voice `index` (0-based): its 1-based number in five digits
// and ".wav": "00001.wav". Past 99999 the number keeps all its digits
// ("100000.wav"), so that no two voices share a name.
std::string voiceFileName(std::uint32_t index);

// The path of that file in folder `dir`: "dir/00001.wav"; the root "/" gives "/00001.wav".
std::string voiceFilePath(const std::string& dir, std::uint32_t index);

// Removes from `dir` the hidden files of voice saves (".sonavik-00001.wav.XXXXXX",
// marked as Sonavik's) that killed processes left, as sweepStalePendingFiles;
// a save run calls it once before its first voice.
void sweepStaleVoiceFiles(const std::string& dir);

// Saves the `length` bytes from `start` on of the set file as the file at
// `path`, replacing a file of that name without a question. Succeeds only when
// the file was written whole; else the error tells why, with the path of the
// file it concerns (the set or the saved file). The set is checked first (it
// opens, as no writer holds it; it is still the file scanned; the voice lies
// inside it and begins with its signature), so a voice that cannot be read
// touches no file, and once more after the copy, so that a set changed during
// it saves nothing (Changed). The bytes go to a PendingFile that takes the
// name `path` once written whole; on any failure, and whatever ends the
// process, no part of it stays and a file already at `path` stays as it was. Holds at most kCopyChunk bytes
// in memory. `progress`, if given, is called after each chunk and may cancel
// the save (Cancelled).
FileResult<void> saveVoice(const VoiceSetFile& set, std::uint64_t start, std::uint64_t length, const std::string& path,
                           const CopyProgress& progress = {});

// The same from the set's open file, reading `length` bytes from its position on.
FileResult<void> saveVoice(FileHandle& file, const VoiceSetFile& set, std::uint64_t length, const std::string& path,
                           const CopyProgress& progress = {});

// The same from the range of a set that is already open, which a scan may be
// reading: the set's position is where it was afterwards.
FileResult<void> saveVoiceAt(FileHandle& file, const VoiceSetFile& set, std::uint64_t start, std::uint64_t length,
                             const std::string& path);

} // namespace sonavik
