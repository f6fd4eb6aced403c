// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace sonavik {

// Which file an open file is, and as of when: two equal identities are the
// same file, neither changed nor replaced in between (as far as the file
// system's clock tells a write apart).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0; // the position of its end
    std::int64_t modifiedNs = 0; // the time of its last write, in ns since 1970

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

} // namespace sonavik
