// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

namespace sonavik::test {

// A range of bytes held in memory, as a voice of a set is read in place. Reads
// that reach `failFrom` fail there with a reason.
class StringBytes final : public VoiceBytes {
public:
    StringBytes(std::string set, std::size_t start, std::size_t length,
                std::size_t failFrom = std::numeric_limits<std::size_t>::max())
        : m_set(std::move(set)), m_start(start), m_length(length), m_failFrom(failFrom)
    {
    }

    std::uint64_t size() const override { return m_length; }

    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        const std::size_t end = std::min<std::size_t>({offset + count, m_length, m_failFrom});
        if (offset + count > m_failFrom)
            m_failure = FileError::fromSystem(EIO, {});
        if (offset >= end)
            return 0;
        std::memcpy(buffer, m_set.data() + m_start + offset, end - offset);
        return end - offset;
    }

    std::optional<FileError> failure() const override { return m_failure; }

private:
    std::string m_set;
    std::size_t m_start;
    std::size_t m_length;
    std::size_t m_failFrom;
    std::optional<FileError> m_failure;
};

} // namespace sonavik::test
