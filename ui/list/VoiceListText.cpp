// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/VoiceListText.h"

#include <array>

namespace sonavik {

namespace {

constexpr std::array<const char*, kVoiceColumns> kTitles = {"番号", "開始", "長さ", "形式", "周波数",
                                                            "ch",   "ビット", "時間", "再生"};

QString numberOrBlank(std::uint32_t value)
{
    return value == 0 ? QString() : QString::number(value);
}

} // namespace

QString columnTitle(VoiceColumn column)
{
    return QString::fromUtf8(kTitles[static_cast<std::size_t>(column)]);
}

Qt::Alignment columnAlignment(VoiceColumn column)
{
    const bool words = column == VoiceColumn::Encoding || column == VoiceColumn::Playable;
    return Qt::AlignVCenter | (words ? Qt::AlignLeft : Qt::AlignRight);
}

QString factText(const VoiceFacts& facts, VoiceColumn column)
{
    switch (column) {
    case VoiceColumn::Encoding:
        return QString::fromStdString(facts.encoding);
    case VoiceColumn::Rate:
        return numberOrBlank(facts.rate);
    case VoiceColumn::Channels:
        return numberOrBlank(facts.channels);
    case VoiceColumn::Bits:
        return numberOrBlank(facts.bits);
    case VoiceColumn::Duration:
        return facts.durationMs ? durationText(*facts.durationMs) : QString();
    case VoiceColumn::Playable:
        return facts.unplayable.empty() ? QString::fromUtf8("○") : QString::fromStdString(facts.unplayable);
    default:
        return {};
    }
}

QString durationText(std::uint64_t ms)
{
    const std::uint64_t tenths = ms / 100;
    const std::uint64_t seconds = tenths / 10;
    return QStringLiteral("%1:%2.%3")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

} // namespace sonavik
