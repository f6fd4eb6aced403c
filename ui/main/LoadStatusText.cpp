// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/LoadStatusText.h"

#include "base/TimeText.h"

#include <QCoreApplication>

namespace sonavik {

// Turns one loading step into a line of UTF-8 text, reading the player for the Loaded step alone;
// the other two steps need nothing from it.
std::string loadStatusText(LoadStep step, std::uint32_t number, const MediaPlayer& player)
{
    const std::string name = "Voice " + std::to_string(number);
    switch (step) {
    case LoadStep::Loading:
        return QCoreApplication::translate("LoadStatusText", "Voice %1を読み込み中...").arg(number).toStdString();
    case LoadStep::Loaded:
        // The length is dereferenced untested, so the player must already hold the voice.
        return name + "(" + timeText(*player.length()) + ")";
    case LoadStep::Failed:
        break;
    }
    return QCoreApplication::translate("LoadStatusText", "音声の読み込みに失敗しました").toStdString();
}

} // namespace sonavik
