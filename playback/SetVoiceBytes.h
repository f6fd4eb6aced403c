// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceBytes.h"
#include "platform/file/FileHandle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sonavik {

// One voice of an open set, read in place through the set's handle, which must
// stay open while this lives; each read leaves the handle's position where it
// was, so that a scan of the set can go on around it. The size is the voice's
// length, cut at the set's end. The voice's first bytes, where its header
// lies, are read once and kept.
class SetVoiceBytes final : public VoiceBytes {
public:
    SetVoiceBytes(FileHandle& set, std::uint64_t start, std::uint64_t length);
    // The same where the caller knows the set's size and holds the voice's
    // first bytes already (as a scan does); they must outlive this.
    SetVoiceBytes(FileHandle& set, std::uint64_t setSize, std::uint64_t start, std::uint64_t length,
                  std::span<const std::byte> held);

    std::uint64_t size() const override { return m_size; }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) override;
    std::optional<FileError> failure() const override { return m_failure; }

private:
    std::size_t readFromSet(std::uint64_t offset, unsigned char* buffer, std::size_t count);
    std::size_t readThroughHandle(std::uint64_t offset, unsigned char* buffer, std::size_t count);

    FileHandle& m_set;
    std::uint64_t m_start;
    std::uint64_t m_size;
    std::vector<std::byte> m_readHead;
    std::span<const std::byte> m_head;
    bool m_headRead = false;
    std::optional<FileError> m_failure;
};

} // namespace sonavik
