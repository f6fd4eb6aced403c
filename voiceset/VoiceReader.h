#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonavik {

// Reads the `length` bytes from `start` on of the set file, opened for this
// read alone and shared with no other opener. Returns nothing when the file
// cannot be opened, a buffer of that size cannot be had, or fewer bytes come
// (the voice reaches past the end of the file, or the read fails). The file is
// closed again in every case.
std::optional<std::vector<std::byte>> readVoice(const std::string& setPath, std::uint64_t start, std::uint32_t length);

} // namespace sonavik
