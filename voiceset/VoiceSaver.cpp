// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/VoiceSaver.h"

#include "platform/file/PathParts.h"
#include "voiceset/PendingFile.h"
#include "voiceset/RangeCopy.h"
#include "voiceset/VoiceBatchSave.h"

#include <algorithm>

namespace sonavik {

namespace {

// Runs a batch of a single voice: add() copies it to a pending file and finish() gives that file
// its name. The 0 is only a label for SaveFailure, which is cut down to its FileError here.
FileResult<void> saveOne(FileHandle& file, const VoiceSetFile& set, const VoiceRange& voice, const std::string& path,
                         const CopyProgress& progress)
{
    VoiceBatchSave save(file, set);
    Result<void, SaveFailure> saved = save.add(0, voice, path, progress);
    // A voice that alone reaches the batch's byte limit was already named by add(); finish() then
    // finds nothing waiting and succeeds.
    if (saved)
        saved = save.finish();
    if (!saved)
        return saved.error().error;
    return {};
}

} // namespace

std::string voiceFileName(std::uint32_t index)
{
    // Widened before adding 1, so that index 4294967295 gives 4294967296 and does not wrap to 0.
    const std::string number = std::to_string(std::uint64_t{index} + 1);
    // The min keeps the unsigned subtraction from going below zero: index 41 gives "42" and three
    // zeros, index 99999 gives "100000" and none.
    return std::string(5 - std::min<std::size_t>(number.size(), 5), '0') + number + ".wav";
}

std::string voiceFilePath(const std::string& dir, std::uint32_t index)
{
    return joinPath(dir, voiceFileName(index));
}

void sweepStaleVoiceFiles(const std::string& dir)
{
    sweepStalePendingFiles(dir, [](const std::string& name) {
        // Five digits or more: sonavik-cli names voices past 99999 wider.
        const std::size_t digits = name.find_first_not_of("0123456789");
        // npos means no character but digits; without that test it would pass as 5 or more, and
        // substr would throw.
        return digits != std::string::npos && digits >= 5 && name.substr(digits) == ".wav";
    });
}

FileResult<void> saveVoice(const VoiceSetFile& set, std::uint64_t start, std::uint64_t length, const std::string& path,
                           const CopyProgress& progress)
{
    FileResult<FileHandle> file = FileHandle::openExistingForReading(set.path);
    if (!file)
        return file.error();
    return saveOne(*file, set, {start, length}, path, progress);
}

FileResult<void> saveVoice(FileHandle& file, const VoiceSetFile& set, std::uint64_t length, const std::string& path,
                           const CopyProgress& progress)
{
    FileResult<PendingFile> saved = PendingFile::create(path);
    if (!saved)
        return saved.error();
    const ChunkSink toFile = withProgress(
        [&saved](const std::byte* bytes, std::size_t count) { return saved->write(bytes, count); }, progress);
    if (FileResult<void> copied = copyBytes(file, length, toFile); !copied)
        return copied;
    // Has to stay between the copy and commit(): checked earlier, a change during the copy would
    // go unnoticed.
    if (FileResult<void> same = checkUnchanged(file, set); !same)
        return same;
    return saved->commit();
}

FileResult<void> saveVoiceAt(FileHandle& file, const VoiceSetFile& set, std::uint64_t start, std::uint64_t length,
                             const std::string& path)
{
    return saveOne(file, set, {start, length}, path, {});
}

} // namespace sonavik
