// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace sonavik {

// The length (1 to 4) of the well-formed UTF-8 sequence that starts `text` at
// `at`, or 0 when none does: a stray continuation byte, a cut sequence, an
// overlong form, a surrogate, a code point past U+10FFFF or `at` past the end.
// Every ASCII byte, controls too, is a sequence of 1.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

} // namespace sonavik
