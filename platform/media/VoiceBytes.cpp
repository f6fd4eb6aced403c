// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/VoiceBytes.h"

#include <algorithm>

namespace sonavik {

FileResult<VoiceBytes> VoiceBytes::openFile(const std::string& path)
{
    FileResult<FileHandle> file = FileHandle::openSharedForReading(path);
    if (!file)
        return file.error();
    const FileResult<std::int64_t> size = file->size();
    if (!size)
        return size.error();
    return VoiceBytes(std::move(*file), 0, static_cast<std::uint64_t>(*size));
}

VoiceBytes::VoiceBytes(FileHandle file, std::uint64_t start, std::uint64_t length)
    : m_file(std::move(file)), m_start(start), m_length(length)
{
    const FileResult<std::int64_t> size = m_file.size();
    const std::uint64_t fileBytes = size ? static_cast<std::uint64_t>(*size) : 0;
    m_length = std::min(m_length, fileBytes - std::min(fileBytes, m_start));
}

FileResult<std::size_t> VoiceBytes::readAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    if (offset >= m_length)
        return std::size_t{0};
    const FileResult<std::int64_t> moved = m_file.seek(static_cast<std::int64_t>(m_start + offset), SeekFrom::Begin);
    if (!moved)
        return moved.error();
    return m_file.read(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(count, m_length - offset)));
}

bool VoiceBytes::readWhole(std::uint64_t offset, void* buffer, std::size_t count)
{
    const FileResult<std::size_t> got = readAt(offset, buffer, count);
    return got && *got == count;
}

} // namespace sonavik
