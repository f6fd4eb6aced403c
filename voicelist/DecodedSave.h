// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceExport.h"
#include "voiceset/VoiceSetFile.h"
#include "voiceset/VoiceTable.h"

#include <cstdint>
#include <string>

namespace sonavik {

// The file name of voice `index` (0-based) decoded into `container`, numbered
// as a saved voice: "00001.wav", "00001.flac".
std::string decodedFileName(std::uint32_t index, ExportContainer container);

// The path of that file in folder `dir`.
std::string decodedFilePath(const std::string& dir, std::uint32_t index, ExportContainer container);

// Removes from `dir` the hidden files that killed saves of voices, plain or
// decoded, left, as sweepStaleVoiceFiles does.
void sweepStaleDecodedFiles(const std::string& dir);

// Saves the voice at `range` of the set decoded as exportVoice() writes it, as
// the file at `path`, with the guarantees of saveVoice(): the set is checked
// before and after, the file is written under a hidden name and takes `path`
// only when whole, and on any failure, cancelling included, a file already at
// `path` stays as it was and nothing of the new one is left.
Result<void, ExportFailure> saveDecodedVoice(const VoiceSetFile& set, const VoiceRange& range, const std::string& path,
                                             const ExportFormat& format, const ExportProgress& progress = {});

} // namespace sonavik
