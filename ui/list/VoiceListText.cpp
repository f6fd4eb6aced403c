// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/VoiceListText.h"

#include "base/TimeText.h"
#include "ui/texts/RefusalText.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace sonavik {

namespace {

// Indexed by the value of VoiceColumn, so the order here must be that of the enum. The macro
// merely marks a title for translation; columnTitle() looks it up when asked. "ch" is unmarked and
// reads the same in every language.
constexpr std::array<const char*, kVoiceColumns> kTitles = {
    QT_TRANSLATE_NOOP("VoiceList", "番号"),   QT_TRANSLATE_NOOP("VoiceList", "開始"),
    QT_TRANSLATE_NOOP("VoiceList", "長さ"),   QT_TRANSLATE_NOOP("VoiceList", "形式"),
    QT_TRANSLATE_NOOP("VoiceList", "周波数"), "ch",
    QT_TRANSLATE_NOOP("VoiceList", "ビット"), QT_TRANSLATE_NOOP("VoiceList", "時間"),
    QT_TRANSLATE_NOOP("VoiceList", "再生")};

// A fact that is not known shows blank, which keeps it apart from a known 0, shown as "0".
template<typename Number> QString numberOrBlank(const std::optional<Number>& value)
{
    return value ? QString::number(*value) : QString();
}

// %1 is the seconds word.
const char* const kFilterTip =
    QT_TRANSLATE_NOOP("VoiceList",
                      "形式の名前 (PCM, ADPCM, MP3, AAC, WMA ...) か、時間の範囲 (%1>10, %1<=2.5) で"
                      "絞り込みます。空白で区切ると全部に合う音声だけが残ります。"
                      "Ctrl+F でここへ、Esc で消去します。");
const char* const kNoMatch = QT_TRANSLATE_NOOP(
    "VoiceList", "一致する音声はありません: 形式の名前 (PCM, MP3 ...) か時間の範囲 (%1>10) で絞り込めます");

} // namespace

// VoiceListProxy hands the same word to its VoiceFilter, so what the tip tells the user to type is
// what the filter understands.
std::string secondsWord()
{
    return QCoreApplication::translate("VoiceList", "秒").toStdString();
}

QString filterTip()
{
    // The tip holds %1 twice, and a single arg() replaces both.
    return QCoreApplication::translate("VoiceList", kFilterTip).arg(QString::fromStdString(secondsWord()));
}

QString noMatchText()
{
    return QCoreApplication::translate("VoiceList", kNoMatch).arg(QString::fromStdString(secondsWord()));
}

QString columnTitle(VoiceColumn column)
{
    // The context must be the "VoiceList" of the marked texts, or the lookup finds no translation
    // and gives the source text back.
    return QCoreApplication::translate("VoiceList", kTitles[static_cast<std::size_t>(column)]);
}

Qt::Alignment columnAlignment(VoiceColumn column)
{
    const bool words = column == VoiceColumn::Encoding || column == VoiceColumn::Playable;
    return Qt::AlignVCenter | (words ? Qt::AlignLeft : Qt::AlignRight);
}

QString factText(const VoiceDetails& details, VoiceColumn column)
{
    switch (column) {
    case VoiceColumn::Encoding:
        return QString::fromStdString(details.codec);
    case VoiceColumn::Rate:
        return numberOrBlank(details.sampleRate);
    case VoiceColumn::Channels:
        return numberOrBlank(details.channels);
    case VoiceColumn::Bits:
        return numberOrBlank(details.bitsPerSample);
    case VoiceColumn::Duration:
        return details.seconds ? durationText(*details.seconds) : QString();
    case VoiceColumn::Playable:
        return details.playable ? QString::fromUtf8("○") : QString::fromStdString(unplayableText(details));
    // The place columns end here with a blank; VoiceListModel::displayText() answers them from the
    // table before it asks for facts.
    default:
        return {};
    }
}

// Works in whole tenths, cut by the cast: 2.57 seconds become 25 tenths and show as "0:02.5". For
// 0.042 seconds the tenths are 0, so 4.2 hundredths are rounded up to 5 and show as "0:00.05".
QString durationText(double seconds)
{
    // A negative duration counts as 0, since converting a negative double to an unsigned integer
    // is undefined.
    const double positive = std::max(seconds, 0.0);
    const auto tenths = static_cast<std::uint64_t>(positive * 10.0);
    // A voice shorter than a tenth is no voice of none: hundredths, rounded up, show it.
    if (tenths == 0 && positive > 0.0)
        return QString::fromStdString(minutesText(static_cast<std::uint64_t>(std::ceil(positive * 100.0)), 2));
    return QString::fromStdString(minutesText(tenths, 1));
}

} // namespace sonavik
