// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace sonavik {

// The most a copy holds in memory at once, whatever the length of what it copies.
inline constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

// Takes the next bytes of a copy; false when it could not take them all.
using ChunkSink = std::function<bool(const std::byte* bytes, std::size_t count)>;

// Opens the set file for reading, shared with no other opener, checks that the
// `length` bytes from `start` on lie inside it and moves there. The handle is
// not open when the file cannot be opened or the range reaches past its end;
// nothing has been read then, so a caller can fail before it changes anything.
FileHandle openVoiceRange(const std::string& setPath, std::uint64_t start, std::uint32_t length);

// Reads `length` bytes from the file's position on, at most kCopyChunk at a
// time, and hands them to `sink` in order. False when fewer bytes come (the
// file shrank, a read failed) or the sink refuses a chunk; what the sink took
// before stays with it.
bool copyBytes(FileHandle& source, std::uint64_t length, const ChunkSink& sink);

// A sink that writes each chunk whole to `target`.
ChunkSink writerTo(FileHandle& target);

} // namespace sonavik
