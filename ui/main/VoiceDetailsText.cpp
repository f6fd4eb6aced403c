// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/VoiceDetailsText.h"

#include "base/TimeText.h"
#include "ui/texts/RefusalText.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>

namespace sonavik {

namespace {

std::string encodingLine(const VoiceDetails& details)
{
    // The codec name always opens the line; a header without a bit depth leaves it standing alone.
    std::string line = details.codec;
    // In pieces: g++ 12 at -O3 warns falsely (-Wrestrict) of " " + a temporary.
    if (details.bitsPerSample)
        line.append(" ").append(std::to_string(*details.bitsPerSample)).append(" bit");
    return line;
}

std::string rateLine(const VoiceDetails& details)
{
    std::string line;
    if (details.sampleRate)
        line = std::to_string(*details.sampleRate) + " Hz";
    // The comma goes in only after a rate, so channels alone read "2 ch"; with neither value the
    // line stays empty and appendLine drops it.
    if (details.channels)
        line += (line.empty() ? "" : ", ") + std::to_string(*details.channels) + " ch";
    return line;
}

// Minutes, seconds and hundredths: "0:01.20".
std::string durationLine(double seconds)
{
    // Rounding to whole hundredths comes before the split, so 1.999 s becomes 200 and carries over
    // into 2 full seconds. The unsigned cast needs a duration that is not negative.
    return minutesText(static_cast<std::uint64_t>(std::llround(seconds * 100)), 2);
}

void appendLine(std::string& text, const std::string& line)
{
    // An empty part adds no newline either, so a missing rate leaves no blank row in the tooltip.
    if (line.empty())
        return;
    text += (text.empty() ? "" : "\n") + line;
}

} // namespace

std::string voiceDetailsText(const VoiceDetails& details)
{
    std::string text;
    appendLine(text, encodingLine(details));
    appendLine(text, rateLine(details));
    if (details.seconds)
        appendLine(text, durationLine(*details.seconds));
    if (!details.playable)
        appendLine(text,
                   QCoreApplication::translate("VoiceDetailsText", "再生できません: %1")
                       .arg(QString::fromStdString(unplayableText(details)))
                       .toStdString());
    return text;
}

} // namespace sonavik
