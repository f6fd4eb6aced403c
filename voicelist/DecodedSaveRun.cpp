// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/DecodedSaveRun.h"

#include "platform/file/RemovedOnSignal.h"
#include "voicelist/DecodedSave.h"

namespace sonavik {

// Starts a worker thread that clears leftovers from the folder, then saves the voices in the order
// given. Other threads follow it through atomic counters and flags, and through a failure list
// guarded by a mutex. A cancel is noticed between voices and, through the progress callback,
// within one.
DecodedSaveRun::DecodedSaveRun(VoiceTable table, std::vector<std::uint32_t> voices, std::string folder,
                               ExportFormat format)
    : m_table(std::move(table)), m_voices(std::move(voices)), m_folder(std::move(folder)), m_format(format)
{
    // Signals go to the interface thread, whose handlers remove the files held.
    const SignalBlock blocked;
    m_thread = std::thread([this] { run(); });
}

DecodedSaveRun::~DecodedSaveRun()
{
    // Without this the join would wait for all the remaining voices.
    cancel();
    m_thread.join();
}

std::vector<DecodedSaveFailure> DecodedSaveRun::failures() const
{
    const std::lock_guard lock(m_mutex);
    return m_failures;
}

void DecodedSaveRun::run()
{
    sweepStaleDecodedFiles(m_folder);
    for (const std::uint32_t voice : m_voices) {
        if (cancelled())
            break;
        saveOne(voice);
        // A voice cancelled midway counts here too, though it is neither saved nor among the
        // failures.
        ++m_done;
    }
    // Stored last, with release: whoever sees finished() return true also sees the final counts
    // and failures.
    m_finished.store(true, std::memory_order_release);
}

void DecodedSaveRun::saveOne(std::uint32_t voice)
{
    const ExportProgress goOn = [this](std::uint64_t) { return !cancelled(); };
    // A number past the table is no voice of the set it holds.
    const Result<void, ExportFailure> saved = voice < m_table.count()
        ? saveDecodedVoice(m_table.set, m_table[voice], decodedFilePath(m_folder, voice, m_format.container), m_format,
                           goOn)
        : Result<void, ExportFailure>(ExportFailure{std::nullopt, FileError(FileErrorKind::Changed, {})});
    if (saved) {
        ++m_saved;
        return;
    }
    const ExportFailure& failure = saved.error();
    if (failure.file && failure.file->kind() == FileErrorKind::Cancelled)
        return;
    const std::lock_guard lock(m_mutex);
    m_failures.push_back({voice, failure});
}

} // namespace sonavik
