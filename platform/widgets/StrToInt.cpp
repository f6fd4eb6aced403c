// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/StrToInt.h"

#include <QCoreApplication>

#include <limits>

namespace sonavik {

namespace {

// Turns typed text into a signed 32-bit number in one pass from left to right. strToInt skips the
// spaces, notes a sign, lets takeBase move the shared position past a hexadecimal prefix, and then
// gathers digits through digitValue. The sum is kept in 64 bits and without its sign; the sign is
// applied last, followed by a second range check. Bad input leaves through rejectText, which
// throws and never returns.
constexpr std::int64_t kLargestMagnitude = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());

int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isHexMark(char c)
{
    return c == 'x' || c == 'X';
}

// Steps over a hexadecimal prefix at `pos`, if there is one, and returns the base.
int takeBase(const std::string& text, std::size_t& pos)
{
    if (pos < text.size() && (text[pos] == '$' || isHexMark(text[pos]))) {
        pos += 1;
        return 16;
    }
    if (pos + 1 < text.size() && text[pos] == '0' && isHexMark(text[pos + 1])) {
        pos += 2;
        return 16;
    }
    return 10;
}

[[noreturn]] void rejectText(const std::string& text)
{
    throw EConvertError(QCoreApplication::translate("StrToInt", "'%1' は数値ではありません")
                            .arg(QString::fromStdString(text))
                            .toStdString());
}

} // namespace

std::int32_t strToInt(const std::string& text)
{
    std::size_t pos = text.find_first_not_of(' ');
    // Empty text and text of spaces alone both end here, so text[pos] below is in range.
    if (pos == std::string::npos)
        rejectText(text);
    const bool negative = text[pos] == '-';
    if (negative || text[pos] == '+')
        ++pos;
    const int base = takeBase(text, pos);
    // A sign or prefix with no digit after it, such as "-" or "0x", stops here; otherwise the loop
    // would not run and the result would be 0.
    if (pos == text.size())
        rejectText(text);

    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos], base);
        if (digit < 0)
            rejectText(text);
        magnitude = magnitude * base + digit;
        // Checking on every digit keeps a long run of digits from overflowing.
        if (magnitude > kLargestMagnitude)
            rejectText(text);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The loop lets 2147483648 through because "-2147483648" is valid; without the minus it is one
    // above the maximum and is refused here.
    if (value > std::numeric_limits<std::int32_t>::max())
        rejectText(text);
    return static_cast<std::int32_t>(value);
}

} // namespace sonavik
