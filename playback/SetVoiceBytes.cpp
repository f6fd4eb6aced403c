// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/SetVoiceBytes.h"

#include <algorithm>

namespace sonavik {

namespace {

// A set whose size cannot be had keeps the voice's length; its reads then tell why.
std::uint64_t voiceSize(FileHandle& set, std::uint64_t start, std::uint64_t length)
{
    const FileResult<std::int64_t> setSize = set.size();
    if (!setSize)
        return length;
    const auto end = static_cast<std::uint64_t>(*setSize);
    return std::min(length, end - std::min(end, start));
}

} // namespace

SetVoiceBytes::SetVoiceBytes(FileHandle& set, std::uint64_t start, std::uint64_t length)
    : m_set(set), m_start(start), m_size(voiceSize(set, start, length))
{
}

std::size_t SetVoiceBytes::readAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    if (offset >= m_size)
        return 0;
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - offset));
    const auto at = static_cast<std::int64_t>(m_start + offset);
    const FileResult<std::int64_t> moved = m_set.seek(at, SeekFrom::Begin);
    if (!moved) {
        m_failure = moved.error().reason();
        return 0;
    }
    auto* to = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    // A read cut short by a failure tells the failure on the next one.
    while (done < wanted) {
        const FileResult<std::size_t> got = m_set.read(to + done, wanted - done);
        if (!got)
            m_failure = got.error().reason();
        else if (*got == 0)
            m_failure = "the file ended before the voice did";
        if (!got || *got == 0)
            break;
        done += *got;
    }
    return done;
}

} // namespace sonavik
