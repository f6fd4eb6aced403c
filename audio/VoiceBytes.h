// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "base/Result.h"
#include "platform/file/FileHandle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sonavik {

// The bytes of one wave file, read at offsets from its first byte: a whole
// file, or a voice's range of a larger one read in place. Used by one thread
// at a time.
class VoiceBytes {
public:
    VoiceBytes() = default;
    VoiceBytes(const VoiceBytes&) = delete;
    VoiceBytes& operator=(const VoiceBytes&) = delete;
    virtual ~VoiceBytes() = default;

    virtual std::uint64_t size() const = 0;
    // Reads up to `count` bytes at `offset`; fewer only at size() or on a
    // failure, whose reason failure() then gives.
    virtual std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
    // Why the last short read before size() fell short; empty when none did.
    virtual std::optional<FileError> failure() const = 0;
};

// Bytes that could be opened, or why not (CannotOpenFile with the system's reason).
using BytesResult = Result<std::unique_ptr<VoiceBytes>, PlayRefusal>;

// The whole file at `path`, opened read-only and shared with other readers.
BytesResult openFileBytes(const std::string& path);

// The whole of `file`, a file opened for reading; refused when it failed to open.
BytesResult openedFileBytes(FileResult<FileHandle> file);

// The `length` bytes from `start` on of `file`, cut at its end; holds the
// file, and with it the file's lock, until it goes.
std::unique_ptr<VoiceBytes> holdRangeBytes(FileHandle file, std::uint64_t start, std::uint64_t length);

// `bytes` as an owner of its own, for a decoder over bytes that its caller
// keeps, and which must outlive it.
std::unique_ptr<VoiceBytes> borrowBytes(VoiceBytes& bytes);

} // namespace sonavik
