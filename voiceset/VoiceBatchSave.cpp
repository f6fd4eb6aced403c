// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/VoiceBatchSave.h"

#include <utility>

namespace sonavik {

VoiceBatchSave::VoiceBatchSave(FileHandle& set, VoiceSetFile scanned, BatchOptions options)
    : m_set(set), m_scanned(std::move(scanned)), m_options(std::move(options))
{
    m_waiting.reserve(m_options.voices);
}

Result<void, SaveFailure> VoiceBatchSave::add(std::uint32_t voice, const VoiceRange& range, const std::string& path,
                                              const CopyProgress& progress)
{
    Result<void, SaveFailure> written = write(voice, range, path, progress);
    if (!written) {
        // The voices before it are still worth saving; a failure of theirs is the earlier one.
        Result<void, SaveFailure> earlier = nameAll();
        return earlier ? written : earlier;
    }
    if (m_waiting.size() >= m_options.voices || m_bytes >= m_options.bytes)
        return nameAll();
    return {};
}

Result<void, SaveFailure> VoiceBatchSave::finish()
{
    return nameAll();
}

// The set is checked at the start of each batch and once more before it is
// named, not for each voice: a set changed in between saves nothing of the
// batch. Only the signature, which a rewrite in one tick of the file system's
// clock could change unseen, is read for each voice.
Result<void, SaveFailure> VoiceBatchSave::write(std::uint32_t voice, const VoiceRange& range, const std::string& path,
                                                const CopyProgress& progress)
{
    const auto failed = [voice](const FileError& error) { return SaveFailure{voice, error}; };
    if (m_waiting.empty())
        if (FileResult<void> same = checkUnchanged(m_set, m_scanned); !same)
            return failed(same.error());
    if (FileResult<void> inside = checkVoiceAt(m_set, m_scanned, range.start, range.length); !inside)
        return failed(inside.error());
    FileResult<PendingFile> file =
        PendingFile::create(path, randomNameSuffix, PendingStore::UnnamedWherePossible, m_options.layer);
    if (!file)
        return failed(file.error());
    if (FileResult<void> copied = file->copyFrom(m_set, range.start, range.length, progress); !copied)
        return failed(copied.error());
    file->startWriteBack();
    m_waiting.push_back({voice, std::move(*file)});
    m_bytes += range.length;
    step(BatchStep::Written, voice);
    return {};
}

Result<void, SaveFailure> VoiceBatchSave::nameAll()
{
    std::vector<Waiting> batch = std::exchange(m_waiting, {});
    m_waiting.reserve(m_options.voices);
    m_bytes = 0;
    if (batch.empty())
        return {};
    if (FileResult<void> same = checkUnchanged(m_set, m_scanned); !same)
        return SaveFailure{batch.front().voice, same.error()};
    // Written out together: the disk writes all of the batch while the first flush waits.
    for (Waiting& waiting : batch)
        if (FileResult<void> durable = waiting.file.makeDurable(); !durable)
            return SaveFailure{waiting.voice, durable.error()};
    step(BatchStep::Durable, batch.back().voice);
    for (Waiting& waiting : batch) {
        if (FileResult<void> named = waiting.file.commit(); !named)
            return SaveFailure{waiting.voice, named.error()};
        step(BatchStep::Named, waiting.voice);
    }
    return {};
}

void VoiceBatchSave::step(BatchStep step, std::uint32_t voice) const
{
    if (m_options.onStep)
        m_options.onStep(step, voice);
}

} // namespace sonavik
