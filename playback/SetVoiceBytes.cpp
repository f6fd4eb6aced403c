// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/SetVoiceBytes.h"

#include <algorithm>
#include <cstring>

namespace sonavik {

namespace {

// Enough for the RIFF header and the chunks before the samples of most voices.
constexpr std::size_t kHeadBytes = 4096;

// The inner min keeps the unsigned subtraction from wrapping when a voice starts past the end. In
// a set of 1000 bytes, start 900 with length 300 gives 100, and start 1200 gives 0.
std::uint64_t voiceSize(std::uint64_t setSize, std::uint64_t start, std::uint64_t length)
{
    return std::min(length, setSize - std::min(setSize, start));
}

// A set whose size cannot be had keeps the voice's length; its reads then tell why.
std::uint64_t voiceSize(FileHandle& set, std::uint64_t start, std::uint64_t length)
{
    const FileResult<std::uint64_t> setSize = set.size();
    return setSize ? voiceSize(*setSize, start, length) : length;
}

} // namespace

SetVoiceBytes::SetVoiceBytes(FileHandle& set, std::uint64_t start, std::uint64_t length)
    : m_set(set), m_start(start), m_size(voiceSize(set, start, length))
{
}

// The held bytes are cut to the voice's size, which works because m_size is declared, and so
// initialised, before m_head. Marking the head as read keeps readAt from fetching it again; reads
// reaching past the held bytes go to the set.
SetVoiceBytes::SetVoiceBytes(FileHandle& set, std::uint64_t setSize, std::uint64_t start, std::uint64_t length,
                             std::span<const std::byte> held)
    : m_set(set), m_start(start), m_size(voiceSize(setSize, start, length)),
      m_head(held.first(static_cast<std::size_t>(std::min<std::uint64_t>(held.size(), m_size)))), m_headRead(true)
{
}

std::size_t SetVoiceBytes::readAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    // Reading at or past the end gives 0 and records no failure. It also keeps the subtraction
    // below from wrapping.
    if (offset >= m_size)
        return 0;
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - offset));
    auto* to = static_cast<unsigned char*>(buffer);
    // The first read that starts within the head fetches all of it, however few bytes were asked
    // for, so the small header reads that follow need no file access.
    if (!m_headRead && offset < kHeadBytes) {
        m_readHead.resize(static_cast<std::size_t>(std::min<std::uint64_t>(m_size, kHeadBytes)));
        // The second resize keeps only the bytes that really came. A short head still counts as
        // read, and later reads beyond it go to the set.
        m_readHead.resize(readFromSet(0, reinterpret_cast<unsigned char*>(m_readHead.data()), m_readHead.size()));
        m_head = m_readHead;
        m_headRead = true;
    }
    // Only a read lying wholly in the head is served from it: with 4096 bytes held, 200 bytes at
    // offset 4000 are read from the set instead.
    if (offset + wanted <= m_head.size()) {
        std::memcpy(to, m_head.data() + offset, wanted);
        return wanted;
    }
    return readFromSet(offset, to, wanted);
}

std::size_t SetVoiceBytes::readFromSet(std::uint64_t offset, unsigned char* buffer, std::size_t count)
{
    // Without a known position there is no way to put the handle back, so nothing is read at all.
    const FileResult<std::int64_t> back = m_set.position();
    if (!back) {
        m_failure = back.error();
        return 0;
    }
    const std::size_t done = readThroughHandle(offset, buffer, count);
    // Runs after a failed read too. If the return fails, the bytes already read are still handed
    // over and the failure is recorded.
    if (const FileResult<std::int64_t> returned = m_set.seek(*back, SeekFrom::Begin); !returned)
        m_failure = returned.error();
    return done;
}

std::size_t SetVoiceBytes::readThroughHandle(std::uint64_t offset, unsigned char* buffer, std::size_t count)
{
    // Offsets count from the voice's start, so the voice's place in the set is added here.
    const FileResult<std::int64_t> moved = m_set.seek(static_cast<std::int64_t>(m_start + offset), SeekFrom::Begin);
    if (!moved) {
        m_failure = moved.error();
        return 0;
    }
    std::size_t done = 0;
    // A read cut short by a failure tells the failure on the next one.
    while (done < count) {
        // A read may bring less than asked for, so the loop goes on until the count is met.
        // Getting nothing means the set ended too early and is recorded as ShortFile; the bytes
        // gathered before a failure still count.
        const FileResult<std::size_t> got = m_set.read(buffer + done, count - done);
        if (!got)
            m_failure = got.error();
        else if (*got == 0)
            m_failure = FileError(FileErrorKind::ShortFile, {});
        if (!got || *got == 0)
            break;
        done += *got;
    }
    return done;
}

} // namespace sonavik
