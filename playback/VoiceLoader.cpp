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
FileResult<void> copyVoice(MediaPlayer& player, const std::string& tempPath, const VoiceRef& voice,
                           const CopyProgress& progress)
{
    FileResult<FileHandle> set = openVoiceRange(voice.set, voice.start, voice.length);
    if (!set)
        return set.error();
    releasePlayer(player);
    if (FileResult<void> copied = rewriteTempVoiceFile(*set, voice.length, tempPath, progress); !copied)
        return copied;
    // A set written to during the copy may have handed over bytes of another file.
    FileResult<void> same = checkUnchanged(*set, voice.set);
    if (!same)
        (void)deleteFile(tempPath);
    return same;
}

} // namespace

FileResult<void> loadVoice(MediaPlayer& player, const std::string& tempPath, const VoiceRef& voice,
                           const std::function<void(LoadStep step)>& onStep, const CopyProgress& progress)
{
    onStep(LoadStep::Loading);
    if (FileResult<void> copied = copyVoice(player, tempPath, voice, progress); !copied) {
        onStep(LoadStep::Failed);
        return copied;
    }
    player.setFileName(tempPath);
    player.open();
    onStep(LoadStep::Loaded);
    return {};
}

void releasePlayer(MediaPlayer& player)
{
    if (!player.isHeld())
        return;
    player.stop();
    player.close();
}

} // namespace sonavik
