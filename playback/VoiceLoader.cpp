// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/VoiceLoader.h"

#include "platform/file/FileHandle.h"
#include "playback/TempVoiceFile.h"
#include "voiceset/RangeCopy.h"

namespace sonavik {

namespace {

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
               const std::function<void(LoadStep step)>& onStep)
{
    onStep(LoadStep::Loading);
    if (!copyVoice(player, tempPath, voice)) {
        onStep(LoadStep::Failed);
        return false;
    }
    player.setFileName(tempPath);
    player.open();
    onStep(LoadStep::Loaded);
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
