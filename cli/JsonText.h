// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace sonavik {

// `text` as a JSON string, quotes included. Valid UTF-8 stays as it is, with
// quotes, backslashes and control characters escaped; text that is not valid
// UTF-8 is taken as Latin-1, each byte from 0x80 on written as \u00XX, so that
// the output is valid JSON whatever a file name holds.
std::string jsonString(const std::string& text);

// The value as JSON: a number, or null.
template<class Integer> std::string jsonInteger(const std::optional<Integer>& value)
{
    return value ? std::to_string(*value) : "null";
}

// The shortest decimal that reads back as the same double, or null.
std::string jsonDouble(std::optional<double> value);

// A string, or null for an empty one.
std::string jsonStringOrNull(const std::string& text);

} // namespace sonavik
