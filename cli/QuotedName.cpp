// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/QuotedName.h"

#include "base/Utf8.h"

#include <cstdio>
#include <string_view>

namespace sonavik {

namespace {

constexpr std::string_view kShellSpecial = " !\"$&'()*;<=>?[\\]^`|";
constexpr std::string_view kSpecialInDoubleQuotes = "\"$`\\!";

// The length of the printable character at the start of `rest`: 1 for
// printable ASCII, the length of a valid UTF-8 sequence past the C1 controls;
// 0 for a byte that must be escaped.
std::size_t printableLength(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead < 0x80)
        return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    const std::size_t length = utf8SequenceLength(rest, 0);
    // U+0080 to U+009F, C2 80 to C2 9F: the C1 controls.
    const bool c1Control = length == 2 && lead == 0xc2 && static_cast<unsigned char>(rest[1]) < 0xa0;
    return c1Control ? 0 : length;
}

std::string escaped(unsigned char byte)
{
    switch (byte) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case '\v':
        return "\\v";
    default: {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", byte);
        return octal;
    }
    }
}

bool hasUnprintable(std::string_view name)
{
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = printableLength(name.substr(i));
        if (length == 0)
            return true;
        i += length;
    }
    return false;
}

bool needsQuotes(std::string_view name)
{
    return name.empty() || name.front() == '~' || name.front() == '#' ||
        name.find_first_of(kShellSpecial) != std::string_view::npos || hasUnprintable(name);
}

// Single quotes, leaving them for $'...' around each run of escaped bytes.
std::string singleQuoted(std::string_view name)
{
    std::string out = "'";
    bool inEscape = false;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = printableLength(name.substr(i));
        if (length == 0) {
            out += inEscape ? "" : "'$'";
            inEscape = true;
            out += escaped(static_cast<unsigned char>(name[i++]));
            continue;
        }
        out += inEscape ? "''" : "";
        inEscape = false;
        out += name[i] == '\'' ? std::string("'\\''") : std::string(name.substr(i, length));
        i += length;
    }
    return out + "'";
}

} // namespace

std::string quotedName(const std::string& name, bool always)
{
    if (!always && !needsQuotes(name))
        return name;
    // As ls does: a quote in a name with nothing else for a shell to expand reads best in double quotes.
    if (name.find('\'') != std::string::npos && name.find_first_of(kSpecialInDoubleQuotes) == std::string::npos &&
        !hasUnprintable(name))
        return '"' + name + '"';
    return singleQuoted(name);
}

std::string quotedDescription(const FileError& error)
{
    return error.path().empty() ? error.reason() : quotedName(error.path()) + ": " + error.reason();
}

} // namespace sonavik
