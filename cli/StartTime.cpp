// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StartTime.h"

#include <limits>

namespace sonavik {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits of `text` from `at` on, at most `most` of them and at least one; moves `at` past them.
std::optional<std::uint64_t> digitsAt(const std::string& text, std::size_t& at, std::size_t most)
{
    const std::size_t from = at;
    std::uint64_t value = 0;
    while (at < text.size() && isDigit(text[at]) && at - from < most)
        value = value * 10 + static_cast<std::uint64_t>(text[at++] - '0');
    if (at == from)
        return std::nullopt;
    return value;
}

// Up to three digits after a point, as milliseconds; nothing without a point.
std::optional<std::uint64_t> fractionAt(const std::string& text, std::size_t& at)
{
    if (at == text.size())
        return 0;
    if (text[at] != '.')
        return std::nullopt;
    const std::size_t from = ++at;
    const std::optional<std::uint64_t> digits = digitsAt(text, at, 3);
    if (!digits)
        return std::nullopt;
    std::uint64_t milliseconds = *digits;
    for (std::size_t width = at - from; width < 3; ++width)
        milliseconds *= 10;
    return milliseconds;
}

} // namespace

std::optional<std::int32_t> parseStartTime(const std::string& text)
{
    // Nine digits bound the minutes or seconds well inside 64 bits.
    std::size_t at = 0;
    const std::optional<std::uint64_t> first = digitsAt(text, at, 9);
    if (!first)
        return std::nullopt;
    std::uint64_t seconds = *first;
    if (at < text.size() && text[at] == ':') {
        const std::size_t from = ++at;
        const std::optional<std::uint64_t> rest = digitsAt(text, at, 2);
        if (!rest || at - from != 2 || *rest >= 60)
            return std::nullopt;
        seconds = *first * 60 + *rest;
    }
    const std::optional<std::uint64_t> fraction = fractionAt(text, at);
    if (!fraction || at != text.size())
        return std::nullopt;
    const std::uint64_t milliseconds = seconds * 1000 + *fraction;
    if (milliseconds > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(milliseconds);
}

} // namespace sonavik
