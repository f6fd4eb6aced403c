// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"
#include "voiceset/VoiceSetFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace sonavik {

// The most a copy holds in memory at once, whatever the length of what it copies.
inline constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

// Takes the next bytes of a copy whole, or fails with the reason.
using ChunkSink = std::function<FileResult<void>(const std::byte* bytes, std::size_t count)>;

// Told after each chunk how many bytes a copy has moved so far; returns false
// to cancel the copy, which then fails as Cancelled.
using CopyProgress = std::function<bool(std::uint64_t copied)>;

// The sink, followed by a call of `progress` after each chunk it took; the
// sink itself when `progress` is empty.
ChunkSink withProgress(ChunkSink sink, const CopyProgress& progress);

// Opens the set file for reading, shared only with other readers, and moves
// to `start` once it has checked that the file is still the one its scan read
// (else Changed), that the `length` bytes from `start` on lie inside it (else
// ShortFile), and that they still begin with the signature of a voice of that
// length (else Changed). Nothing of the voice has been read on failure, so a
// caller can fail before it changes anything.
FileResult<FileHandle> openVoiceRange(const VoiceSetFile& set, std::uint64_t start, std::uint64_t length);

// Fails (Changed) unless the open file is still the set as its scan found it
// and the set's path still names it: the check after a copy, so that a set
// written to or replaced during it spoils nothing.
FileResult<void> checkUnchanged(FileHandle& file, const VoiceSetFile& set);

// The same checks and move on the set's file that is already open.
FileResult<void> moveToVoiceRange(FileHandle& file, const VoiceSetFile& set, std::uint64_t start, std::uint64_t length);

// Reads `length` bytes from the file's position on, at most kCopyChunk at a
// time, and hands them to `sink` in order. Fails when fewer bytes come
// (ShortFile: the file shrank), a read fails, or the sink fails a chunk, with
// the sink's error; what the sink took before stays with it.
FileResult<void> copyBytes(FileHandle& source, std::uint64_t length, const ChunkSink& sink);

// Copies the `length` bytes from `start` on of `source` to the position of
// `target`, at most kCopyChunk at a time, calling `progress` after each, and
// leaves the source's position alone. The kernel copies them where that is
// the faster way (FileHandle::copyTo), else they go through `buffer`, a chunk
// at most its size at a time. Fails as copyBytes, and as Cancelled when
// `progress` cancels.
FileResult<void> copyRange(FileHandle& source, std::uint64_t start, std::uint64_t length, FileHandle& target,
                           std::span<std::byte> buffer, const CopyProgress& progress = {});

// Checks, without moving the open set's position, that the voice of `length`
// bytes at `start` lies inside the set as its scan found it (else ShortFile)
// and still begins with the signature of a voice of that length (else
// Changed). Whether the set is still that file is checkUnchanged's to tell.
FileResult<void> checkVoiceAt(FileHandle& file, const VoiceSetFile& set, std::uint64_t start, std::uint64_t length);

// A sink that writes each chunk whole to `target`.
ChunkSink writerTo(FileHandle& target);

} // namespace sonavik
