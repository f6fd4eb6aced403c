// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/VoiceLoader.h"

#include "audio/VoiceBytes.h"
#include "platform/file/FileHandle.h"
#include "playback/TempVoiceFile.h"
#include "voiceset/RangeCopy.h"

namespace sonavik {

namespace {

// Copies the voice into the temporary file. Whatever can be checked before the
// copy (the set opens, the voice lies inside it) is checked before the player
// is released, so that such a failure leaves the player as it was.
FileResult<void> copyVoice(MediaPlayer& player, TempVoiceFile& temp, const VoiceSetFile& set, const VoiceRange& voice,
                           const CopyProgress& progress)
{
    FileResult<FileHandle> file = openVoiceRange(set, voice.start, voice.length);
    if (!file)
        return file.error();
    releasePlayer(player);
    if (FileResult<void> copied = temp.rewrite(*file, voice.length, progress); !copied)
        return copied;
    // A set written to during the copy may have handed over bytes of another file.
    FileResult<void> same = checkUnchanged(*file, set);
    if (!same)
        temp.remove();
    return same;
}

} // namespace

Result<void, LoadFailure> loadVoice(MediaPlayer& player, TempVoiceFile& temp, const VoiceSetFile& set,
                                    const VoiceRange& voice, const std::function<void(LoadStep step)>& onStep,
                                    const CopyProgress& progress)
{
    onStep(LoadStep::Loading);
    if (FileResult<void> copied = copyVoice(player, temp, set, voice, progress); !copied) {
        onStep(LoadStep::Failed);
        return LoadFailure(copied.error());
    }
    // Shown by its name, read through the folder held from the start: another
    // user who can rename entries beside that folder may have swapped it since.
    player.setFileName(temp.path());
    BytesResult written = openedFileBytes(temp.openWritten());
    if (!written)
        return LoadFailure(written.error());
    if (Result<void, PlayRefusal> opened = player.open(std::move(*written)); !opened)
        return LoadFailure(opened.error());
    onStep(LoadStep::Loaded);
    return {};
}

void releasePlayer(MediaPlayer& player)
{
    if (!player.isHeld())
        return;
    // A held file's stop is never refused.
    (void)player.stop();
    player.close();
}

} // namespace sonavik
