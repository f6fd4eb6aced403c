// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceExport.h"
#include "voiceset/VoiceTable.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sonavik {

// A voice not saved, with why, for each front end to tell in its own language.
struct DecodedSaveFailure {
    // 0-based, as the run was given it.
    std::uint32_t voice = 0;
    ExportFailure failure;
};

// The chosen voices of a set saved decoded into a folder, one after another on
// a thread of its own that blocks every signal, so that the window that
// started it stays responsive. Cancelling stops the voice being written,
// which leaves nothing, and keeps the files already saved.
class DecodedSaveRun {
public:
    // Starts at once; `voices` are 0-based numbers into `table`.
    DecodedSaveRun(VoiceTable table, std::vector<std::uint32_t> voices, std::string folder, ExportFormat format);
    DecodedSaveRun(const DecodedSaveRun&) = delete;
    DecodedSaveRun& operator=(const DecodedSaveRun&) = delete;
    // Cancels and waits for the thread.
    ~DecodedSaveRun();

    void cancel() { m_cancelled.store(true); }
    bool cancelled() const { return m_cancelled.load(); }
    bool finished() const { return m_finished.load(std::memory_order_acquire); }
    // Voices dealt with so far, saved or not.
    std::size_t done() const { return m_done.load(); }
    std::size_t total() const { return m_voices.size(); }
    std::size_t saved() const { return m_saved.load(); }
    // The voices not saved, in the order they were tried; cancelling is no failure.
    std::vector<DecodedSaveFailure> failures() const;

private:
    void run();
    void saveOne(std::uint32_t voice);

    VoiceTable m_table;
    std::vector<std::uint32_t> m_voices;
    std::string m_folder;
    ExportFormat m_format;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
    std::atomic<std::size_t> m_done{0};
    std::atomic<std::size_t> m_saved{0};
    mutable std::mutex m_mutex;
    std::vector<DecodedSaveFailure> m_failures;
    std::thread m_thread;
};

} // namespace sonavik
