#pragma once

#include "platform/file/FileHandle.h"

#include <cstdint>
#include <string>

namespace sonavik {

// The temporary voice file: svk_tmp.wav in the directory of the running program's file.
std::string tempVoicePath();

// Deletes the file at `path`, creates it anew and copies into it the `length`
// bytes from the set's position on, a chunk at a time. False when the file
// cannot be created or fewer bytes reach it (a read or a write failed); a
// partly written file is deleted again.
bool rewriteTempVoiceFile(FileHandle& set, std::uint32_t length, const std::string& path);

} // namespace sonavik
