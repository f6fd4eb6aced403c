// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonText.h"

#include "base/Utf8.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace sonavik {

namespace {

// Builds JSON values as text, choosing the escaping of a string by whether the whole of it is
// valid UTF-8. A length of 0 marks a bad sequence and also has to end the loop, which would
// otherwise never advance.
bool isUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceLength(text, at);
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
        // Where char is signed, 0xE9 would be negative and pass for a control character.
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
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), *value);
    return error == std::errc() ? std::string(digits.data(), end) : "null";
}

std::string jsonStringOrNull(const std::string& text)
{
    return text.empty() ? "null" : jsonString(text);
}

} // namespace sonavik
