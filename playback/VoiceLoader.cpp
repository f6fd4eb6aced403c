// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/VoiceLoader.h"

#include "platform/file/FileHandle.h"
#include "playback/TempVoiceFile.h"
#include "playback/TimeText.h"
#include "voiceset/RangeCopy.h"

namespace sonavik {

namespace {

constexpr char kLoadFailedText[] = "音声の読み込みに失敗しました";

// Copies the voice into the temporary file. Whatever can be checked before the
// copy (the set opens, the voice lies inside it) is checked before the player
// is released, so that such a failure leaves the player as it was.
bool copyVoice(MediaPlayer& player, const std::string& tempPath, const VoiceRef& voice)
{
    FileHandle set = openVoiceRange(voice.setPath, voice.start, voice.length);
    if (!set.isOpen())
        return false;
    releasePlayer(player);
    return rewriteTempVoiceFile(set, voice.length, tempPath);
}

} // namespace

bool loadVoice(MediaPlayer& player, const std::string& tempPath, const VoiceRef& voice,
               const std::function<void(const std::string&)>& showStatus)
{
    const std::string name = "Voice " + std::to_string(voice.number);
    showStatus(name + "を読み込み中...");
    if (!copyVoice(player, tempPath, voice)) {
        showStatus(kLoadFailedText);
        return false;
    }
    player.setFileName(tempPath);
    player.open();
    showStatus(name + "(" + timeText(player.length()) + ")");
    return true;
}

void releasePlayer(MediaPlayer& player)
{
    if (!player.isHeld())
        return;
    player.stop();
    player.close();
}

} // namespace sonavik
