// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/media/VoiceBytes.h"

#include <cstdint>

namespace sonavik {

// One voice of an open set, read in place through the set's handle, which must
// stay open while this lives and is not read by anyone else meanwhile. Its
// size is the voice's length, cut at the set's end.
class SetVoiceBytes final : public VoiceBytes {
public:
    SetVoiceBytes(FileHandle& set, std::uint64_t start, std::uint64_t length);

    std::uint64_t size() const override { return m_size; }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) override;
    std::string failure() const override { return m_failure; }

private:
    FileHandle& m_set;
    std::uint64_t m_start;
    std::uint64_t m_size;
    std::string m_failure;
};

} // namespace sonavik
