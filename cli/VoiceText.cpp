// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VoiceText.h"

#include "base/TimeText.h"
#include "cli/JsonText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace sonavik {

namespace {

// Wide enough for the names of the player's encodings ("MPEG Layer III") and "format 0x0161".
constexpr int kCodecWidth = 14;
// These widths are minimums: appendRight and appendLeft never cut, so a longer value pushes the
// rest of its row to the right instead of losing digits.
constexpr int kRateWidth = 6;
constexpr int kChannelsWidth = 2;
constexpr int kBitsWidth = 2;
constexpr int kFramesWidth = 10;
// Holds times up to 999:59.999.
constexpr int kDurationWidth = 10;
constexpr std::string_view kGap = "  ";

// Starts at 1 so that 0 counts as one digit; 1234 shrinks to 123, 12 and 1, which gives 4.
int digitsOf(std::uint64_t value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Right-aligned in `width`, or as wide as it is.
void appendRight(std::string& out, std::string_view text, int width)
{
    // Without the max, a text wider than the column would give a negative count, which the cast
    // would turn into an enormous one.
    out.append(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), ' ');
    out.append(text);
}

void appendLeft(std::string& out, std::string_view text, int width)
{
    out.append(text);
    out.append(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), ' ');
}

void appendNumber(std::string& out, std::uint64_t value, int width = 0)
{
    // A 64-bit value has at most 20 digits, so to_chars has room enough and its error code is not
    // looked at.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    appendRight(out, {digits.data(), static_cast<std::size_t>(end - digits.data())}, width);
}

// The value becomes a std::uint64_t in appendNumber, so it must not be negative.
template<class Integer>
void appendNumberOr(std::string& out, const std::optional<Integer>& value, int width, std::string_view none)
{
    if (value)
        appendNumber(out, *value, width);
    else
        appendRight(out, none, width);
}

void appendDuration(std::string& out, std::optional<double> seconds)
{
    if (!seconds) {
        appendRight(out, "-", kDurationWidth);
        return;
    }
    // Rounds to the nearest millisecond instead of cutting: 1.9996 seconds become 2000. The cast
    // needs a duration that is not negative.
    const auto milliseconds = static_cast<std::uint64_t>(std::llround(*seconds * 1000));
    appendRight(out, minutesText(milliseconds, 3), kDurationWidth);
}

// Writes the comma before the name, so it serves each field but an object's first. The name goes
// in unescaped and must hold nothing that JSON would escape.
void appendField(std::string& out, std::string_view name)
{
    out.append(", \"").append(name).append("\": ");
}

} // namespace

void appendPlainRow(std::string& out, std::uint64_t number, const VoiceRange& hit)
{
    appendNumber(out, number);
    out += ' ';
    appendNumber(out, hit.start);
    out += ' ';
    appendNumber(out, hit.length);
    out += '\n';
}

RowWidths rowWidths(std::uint64_t setSize)
{
    // A start or length within the set has no more digits than the set's size. The length column
    // is also held to the ten digits of a 32-bit value: a set of 5000000000000 bytes gives widths
    // 13, 13 and 10.
    const int widest = digitsOf(setSize);
    return {widest, widest, std::min(widest, digitsOf(UINT32_MAX))};
}

void appendLongRow(std::string& out, std::uint64_t number, const VoiceRange& hit, const VoiceDetails& details,
                   RowWidths widths)
{
    appendNumber(out, number, widths.number);
    out.append(kGap);
    appendNumber(out, hit.start, widths.start);
    out.append(kGap);
    appendNumber(out, hit.length, widths.length);
    out.append(kGap);
    // Text is aligned left and numbers right; a codec without a name shows as "-".
    appendLeft(out, details.codec.empty() ? "-" : details.codec, kCodecWidth);
    out.append(kGap);
    appendNumberOr(out, details.sampleRate, kRateWidth, "-");
    out.append(kGap);
    appendNumberOr(out, details.channels, kChannelsWidth, "-");
    out.append(kGap);
    appendNumberOr(out, details.bitsPerSample, kBitsWidth, "-");
    out.append(kGap);
    appendNumberOr(out, details.frames, kFramesWidth, "-");
    out.append(kGap);
    appendDuration(out, details.seconds);
    // The last column gets no padding, as nothing has to line up after it.
    out.append(kGap).append(details.playable ? "yes" : details.error).append("\n");
}

// Adds no separator after the object either, so a caller that writes several must put the commas
// between them.
void appendVoiceJson(std::string& out, std::uint64_t number, const VoiceRange& hit, const VoiceDetails& details)
{
    out.append("{\"number\": ");
    appendNumber(out, number);
    appendField(out, "offset");
    appendNumber(out, hit.start);
    appendField(out, "length");
    appendNumber(out, hit.length);
    appendField(out, "format_tag");
    // Width 0 turns the padding off, here and for the other optional numbers of the object.
    appendNumberOr(out, details.formatTag, 0, "null");
    appendField(out, "codec");
    out.append(jsonStringOrNull(details.codec));
    appendField(out, "sample_rate");
    appendNumberOr(out, details.sampleRate, 0, "null");
    appendField(out, "channels");
    appendNumberOr(out, details.channels, 0, "null");
    appendField(out, "bits_per_sample");
    appendNumberOr(out, details.bitsPerSample, 0, "null");
    appendField(out, "frames");
    appendNumberOr(out, details.frames, 0, "null");
    appendField(out, "seconds");
    out.append(jsonDouble(details.seconds));
    appendField(out, "playable");
    out.append(details.playable ? "true" : "false");
    appendField(out, "error");
    out.append(jsonStringOrNull(details.error)).append("}");
}

} // namespace sonavik
