// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sonavik {

// The conversion error of strToInt; its message names the rejected text.
class EConvertError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// Converts a typed number. Accepted: leading spaces, then an optional "+" or "-",
// then either decimal digits or a hexadecimal prefix ("$", "x", "X", "0x", "0X")
// directly followed by hexadecimal digits in either case, and nothing after the
// last digit. A sign applies to a hexadecimal number too ("-$A" is -10). The value
// must fit a signed 32-bit integer ("$80000000" does not, "-$80000000" does).
// Anything else throws EConvertError("'<text>' は数値ではありません").
std::int32_t strToInt(const std::string& text);

} // namespace sonavik
