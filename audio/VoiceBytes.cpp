// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/VoiceBytes.h"

#include <algorithm>

namespace sonavik {

namespace {

// A range of a file that it holds open.
class FileRangeBytes final : public VoiceBytes {
public:
    FileRangeBytes(FileHandle file, std::uint64_t start, std::uint64_t size)
        : m_file(std::move(file)), m_start(start), m_size(size)
    {
    }

    std::uint64_t size() const override { return m_size; }

    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        // An offset at or past the end gives 0 without setting m_failure, so reaching the end is
        // not a failure. It also keeps the subtraction below from wrapping.
        if (offset >= m_size)
            return 0;
        // Compared in 64 bits, then narrowed to a value no larger than `count`: 4096 bytes asked
        // for at offset 900 of a 1000-byte range become 100.
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - offset));
        // Seeks before each read, so the result does not depend on where an earlier read left the
        // file.
        const FileResult<std::int64_t> moved =
            m_file.seek(static_cast<std::int64_t>(m_start + offset), SeekFrom::Begin);
        if (!moved)
            return failed(moved.error());
        const FileResult<std::size_t> got = m_file.read(buffer, wanted);
        if (!got)
            return failed(got.error());
        // `wanted` is already cut to the range, so getting less counts as a failure; the bytes
        // that did arrive are still returned.
        if (*got < wanted)
            m_failure = FileError(FileErrorKind::ShortFile, {});
        return *got;
    }

    std::optional<FileError> failure() const override { return m_failure; }

private:
    std::size_t failed(const FileError& error)
    {
        m_failure = error;
        return 0;
    }

    FileHandle m_file;
    std::uint64_t m_start;
    std::uint64_t m_size;
    // Kept once set: a later read that succeeds does not clear it, so a caller may check once
    // after many reads.
    std::optional<FileError> m_failure;
};

class BorrowedBytes final : public VoiceBytes {
public:
    explicit BorrowedBytes(VoiceBytes& bytes) : m_bytes(bytes) {}

    std::uint64_t size() const override { return m_bytes.size(); }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        return m_bytes.readAt(offset, buffer, count);
    }
    std::optional<FileError> failure() const override { return m_bytes.failure(); }

private:
    // Failures stay in the borrowed object, so exportVoice() sees those of its decoder's reads
    // through its own `voice`.
    VoiceBytes& m_bytes;
};

} // namespace

BytesResult openFileBytes(const std::string& path)
{
    return openedFileBytes(FileHandle::openExistingForReading(path));
}

BytesResult openedFileBytes(FileResult<FileHandle> file)
{
    // A failed open is passed on as a failed size, so both end in the same refusal.
    const FileResult<std::uint64_t> size = file ? file->size() : FileResult<std::uint64_t>(file.error());
    if (!size)
        return PlayRefusal(RefusalReason::CannotOpenFile, size.error());
    return BytesResult(std::make_unique<FileRangeBytes>(std::move(*file), 0, *size));
}

std::unique_ptr<VoiceBytes> holdRangeBytes(FileHandle file, std::uint64_t start, std::uint64_t length)
{
    const FileResult<std::uint64_t> size = file.size();
    const std::uint64_t end = size ? *size : 0;
    // The inner min stops the subtraction at zero. In a 1000-byte file, start 900 with length 300
    // gives 100 bytes; start 1200, or a size that could not be read, gives an empty range.
    const std::uint64_t cut = std::min(length, end - std::min(end, start));
    return std::make_unique<FileRangeBytes>(std::move(file), start, cut);
}

std::unique_ptr<VoiceBytes> borrowBytes(VoiceBytes& bytes)
{
    return std::make_unique<BorrowedBytes>(bytes);
}

} // namespace sonavik
