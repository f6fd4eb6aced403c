// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceExport.h"
#include "platform/file/FileHandle.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sonavik {

// Saves voices of the set into folder `dir` as the save command names them
// (00001.wav, ..., 99999.wav, 100000.wav): with no number all voices, with one
// number that voice, with two the range between them. Numbers are 1-based; one
// past the count selects the last voice, and a first number above the last
// is a usage error. Every voice counts, by the wide rule of the scan when `wide`;
// each is saved as the scan finds it, so memory stays bounded. Stops at the
// first voice that cannot be saved; the files before it stay. Shows a progress
// bar on stderr when stderr is a terminal. Returns the exit
// status: 0 when every chosen voice was written, kUsageError when FIRST is
// greater than LAST, or 1 with the reason on stderr,
// also when the scan ended on a failed read and the voices chosen reach the
// last one found: voices past it may lie beyond that read. A write past the
// process's file-size limit fails as on a full disk while SIGXFSZ is ignored,
// as sonavik-cli's main sets it.
//
// With `decode`, each voice is saved decoded (saveDecodedVoice) as 00001.wav
// or 00001.flac instead; a voice that cannot be decoded is named on stderr
// with its reason and the others are still saved, and the last line then
// counts the voices saved and failed (exit status 1). A failure of the files
// themselves (the folder, the disk, the set) still stops the run.
// The exit status of a command given wrongly.
inline constexpr int kUsageError = 2;

int runExtract(const std::string& setPath, const std::string& dir, const std::vector<std::string>& numbers,
               bool wide = false, const std::optional<ExportFormat>& decode = {});

// As runExtract by the narrow rule, scanning a set that is already open, which
// `setPath` names in messages.
int runExtract(FileHandle& set, const std::string& setPath, const std::string& dir,
               const std::vector<std::string>& numbers);

// What extract's options ask for.
struct ExtractOptions {
    bool wide = false;
    std::optional<ExportFormat> decode;
};

// The option words extract knows: "--wide", "--decode", "--decode=wav",
// "--decode=flac", "--bits=16", "--bits=24", "--bits=32f".
const std::set<std::string>& extractOptionWords();

// The options of those words; nothing when two choose a container or a width,
// or --bits comes without --decode.
std::optional<ExtractOptions> extractOptions(const std::set<std::string>& words);

} // namespace sonavik
