// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/VoiceBatchSave.h"

#include <optional>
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
        // The voices before it are still worth saving; a failure of theirs is
        // the earlier one, and this voice is dropped with the rest.
        Result<void, SaveFailure> earlier = nameAll();
        if (earlier)
            return written;
        SaveFailure first = earlier.error();
        first.dropped.push_back(voice);
        return first;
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
    const auto failed = [voice](const FileError& error) { return SaveFailure{voice, error, {}}; };
    if (m_waiting.empty())
        if (FileResult<void> same = checkUnchanged(m_set, m_scanned); !same)
            return failed(same.error());
    if (FileResult<void> inside = checkVoiceAt(m_set, m_scanned, range.start, range.length); !inside)
        return failed(inside.error());
    FileResult<PendingFile> file = PendingFile::create(path, randomNameSuffix, m_options.store, m_options.layer);
    if (!file)
        return failed(file.error());
    if (!m_chunk)
        m_chunk = std::make_unique_for_overwrite<std::byte[]>(kCopyChunk);
    if (FileResult<void> copied =
            file->copyFrom(m_set, range.start, range.length, {m_chunk.get(), kCopyChunk}, progress);
        !copied)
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
        return failure(batch, 0, same.error());
    // Written out together: the disk writes all of the batch while the first
    // flush waits. A file that cannot be is told as the batch's failure, and
    // no file of the batch is named.
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (FileResult<void> durable = batch[i].file.makeDurable(); !durable)
            return failure(batch, 0, durable.error(), batch[i].voice);
    step(BatchStep::Durable, batch.back().voice);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (FileResult<void> named = batch[i].file.commit(); !named)
            return failure(batch, i, named.error());
        step(BatchStep::Named, batch[i].voice);
    }
    return {};
}

// The failure of the batch from `first` on, told of `voice` (the first's by
// default); the rest of the batch is dropped.
SaveFailure VoiceBatchSave::failure(const std::vector<Waiting>& batch, std::size_t first, const FileError& error,
                                    std::optional<std::uint32_t> voice)
{
    SaveFailure failed{voice.value_or(batch[first].voice), error, {}};
    for (std::size_t i = first; i < batch.size(); ++i)
        if (batch[i].voice != failed.voice)
            failed.dropped.push_back(batch[i].voice);
    return failed;
}

void VoiceBatchSave::step(BatchStep step, std::uint32_t voice) const
{
    if (m_options.onStep)
        m_options.onStep(step, voice);
}

} // namespace sonavik
