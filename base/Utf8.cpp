// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Utf8.h"

namespace sonavik {

namespace {

unsigned char byteAt(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]);
}

// The first continuation byte's range narrows for four leads: below it lie the
// overlong forms (E0, F0), above it the surrogates (ED) and code points past
// U+10FFFF (F4).
bool secondFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0:
        return second >= 0xA0;
    case 0xED:
        return second < 0xA0;
    case 0xF0:
        return second >= 0x90;
    case 0xF4:
        return second < 0x90;
    default:
        return true;
    }
}

} // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    const unsigned char lead = byteAt(text, at);
    const std::size_t length = lead < 0x80 ? 1
        : lead >= 0xC2 && lead < 0xE0      ? 2
        : lead >= 0xE0 && lead < 0xF0      ? 3
        : lead >= 0xF0 && lead < 0xF5      ? 4
                                           : 0;
    if (length == 0 || length > text.size() - at)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byteAt(text, at + i) & 0xC0) != 0x80)
            return 0;
    }
    return length == 1 || secondFits(lead, byteAt(text, at + 1)) ? length : 0;
}

} // namespace sonavik
