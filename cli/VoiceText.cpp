// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VoiceText.h"

#include "cli/JsonText.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace sonavik {

namespace {

// Wide enough for the names of the player's encodings and "format 0x0161".
constexpr int kCodecWidth = 13;
constexpr int kRateWidth = 6;
constexpr int kChannelsWidth = 2;
constexpr int kBitsWidth = 2;
constexpr int kFramesWidth = 10;
constexpr int kDurationWidth = 10;

int digitsOf(std::uint64_t value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

template<class Integer> std::string textOf(const std::optional<Integer>& value)
{
    return value ? std::to_string(*value) : "-";
}

std::string durationText(std::optional<double> seconds)
{
    if (!seconds)
        return "-";
    const auto milliseconds = static_cast<std::uint64_t>(std::llround(*seconds * 1000));
    std::vector<char> text(32);
    std::snprintf(text.data(), text.size(), "%llu:%02llu.%03llu", static_cast<unsigned long long>(milliseconds / 60000),
                  static_cast<unsigned long long>(milliseconds / 1000 % 60),
                  static_cast<unsigned long long>(milliseconds % 1000));
    return text.data();
}

std::string padded(const std::string& text, int width, bool left = false)
{
    const auto gap = static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size())));
    return left ? text + std::string(gap, ' ') : std::string(gap, ' ') + text;
}

} // namespace

std::string plainRow(std::uint64_t number, const VoiceHit& hit)
{
    return std::to_string(number) + " " + std::to_string(hit.start) + " " + std::to_string(hit.length) + "\n";
}

RowWidths rowWidths(std::uint64_t setSize)
{
    const int widest = digitsOf(setSize);
    return {widest, widest, std::min(widest, digitsOf(UINT32_MAX))};
}

std::string longRow(std::uint64_t number, const VoiceHit& hit, const VoiceDetails& details, RowWidths widths)
{
    const std::string codec = details.codec.empty() ? "-" : details.codec;
    return padded(std::to_string(number), widths.number) + "  " + padded(std::to_string(hit.start), widths.start) +
        "  " + padded(std::to_string(hit.length), widths.length) + "  " + padded(codec, kCodecWidth, true) + "  " +
        padded(textOf(details.sampleRate), kRateWidth) + "  " + padded(textOf(details.channels), kChannelsWidth) +
        "  " + padded(textOf(details.bitsPerSample), kBitsWidth) + "  " + padded(textOf(details.frames), kFramesWidth) +
        "  " + padded(durationText(details.seconds), kDurationWidth) + "  " +
        (details.playable ? "yes" : details.error) + "\n";
}

std::string voiceJson(std::uint64_t number, const VoiceHit& hit, const VoiceDetails& details)
{
    return "{\"number\": " + std::to_string(number) + ", \"offset\": " + std::to_string(hit.start) +
        ", \"length\": " + std::to_string(hit.length) + ", \"format_tag\": " + jsonInteger(details.formatTag) +
        ", \"codec\": " + jsonStringOrNull(details.codec) + ", \"sample_rate\": " + jsonInteger(details.sampleRate) +
        ", \"channels\": " + jsonInteger(details.channels) +
        ", \"bits_per_sample\": " + jsonInteger(details.bitsPerSample) +
        ", \"frames\": " + jsonInteger(details.frames) + ", \"seconds\": " + jsonDouble(details.seconds) +
        ", \"playable\": " + (details.playable ? "true" : "false") + ", \"error\": " + jsonStringOrNull(details.error) +
        "}";
}

} // namespace sonavik
