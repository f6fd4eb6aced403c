// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace sonavik {

namespace {

// The length of the UTF-8 sequence that starts `text` at `at`, or 0 when none does.
std::size_t sequenceLength(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // Bytes 0x80 to 0xC1 start nothing: they are continuation bytes, or leads that could only
    // begin an overlong two-byte form.
    const std::size_t length = lead < 0x80 ? 1
        : lead >= 0xC2 && lead < 0xE0      ? 2
        : lead >= 0xE0 && lead < 0xF0      ? 3
        : lead >= 0xF0 && lead < 0xF5      ? 4
                                           : 0;
    // A sequence cut off by the end of the text is invalid; this check also keeps the loop below
    // inside the text.
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    const auto second = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
    // For example, ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

bool isUtf8(const std::string& text)
{
    // Steps by whole sequences, so a continuation byte met here has no lead and fails. Empty text
    // counts as valid.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

void appendEscape(std::string& out, unsigned char byte)
{
    std::array<char, 8> escape{};
    std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
    out += escape.data();
}

} // namespace

std::string jsonString(const std::string& text)
{
    const bool latin1 = !isUtf8(text);
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F || (latin1 && byte >= 0x80)) {
            appendEscape(out, byte);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonDouble(std::optional<double> value)
{
    if (!value)
        return "null";
    // The shortest form of a finite double takes at most 24 characters, as in
    // -1.7976931348623157e+308, so it fits.
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), *value);
    return error == std::errc() ? std::string(digits.data(), end) : "null";
}

std::string jsonStringOrNull(const std::string& text)
{
    return text.empty() ? "null" : jsonString(text);
}

} // namespace sonavik
