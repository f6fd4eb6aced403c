// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace sonavik {

// Room for this many voices in a voice set; a scan records no more.
inline constexpr std::size_t kVoiceCapacity = 65536;

} // namespace sonavik
