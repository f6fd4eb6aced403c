// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceDetails.h"
#include "voicelist/VoiceListing.h"

#include <QString>

#include <cstdint>
#include <string>

namespace sonavik {

// The word that bounds a duration in the filter, in the window's language: "秒" of "秒>10".
std::string secondsWord();
// What the filter field takes, for its tip.
QString filterTip();
// What the count line says when the filter lets no voice through, with a hint of what it takes.
QString noMatchText();
// The voice list's column headings: "番号", "開始", ... "再生".
QString columnTitle(VoiceColumn column);
// Numbers right, words left.
Qt::Alignment columnAlignment(VoiceColumn column);
// What a details column shows of a voice: "PCM", "22050", "0:02.5", "○" or why it cannot be played.
QString factText(const VoiceDetails& details, VoiceColumn column);
// A duration as minutes, two-digit seconds and tenths cut, not rounded: "0:02.5", "12:04.0";
// one shorter than a tenth in hundredths rounded up, "0:00.05", so that only a voice of none shows "0:00.0".
QString durationText(double seconds);

} // namespace sonavik
