// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "audio/VoicePeaks.h"
#include "platform/file/FileError.h"
#include "voiceset/VoiceSetFile.h"
#include "voiceset/VoiceTable.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sonavik {

// The peaks of one voice of a set as far as they are read, and why they stop
// where they stop.
struct VoicePeaks {
    std::vector<PeakColumn> columns;
    // The columns of the whole voice; 0 until its decoder opened.
    std::size_t total = 0;
    // Every column is there, or the reading stopped for one of the reasons below.
    bool finished = false;
    // The set could not be read, or is no longer the one scanned.
    std::optional<FileError> fileError;
    // The player cannot open the voice.
    std::optional<PlayRefusal> refusal;
    // The decoder stopped short of the voice's end; `readFailure` says why
    // when a failed read stopped it, and is empty for damaged data.
    bool dataEnded = false;
    std::optional<FileError> readFailure;

    bool complete() const { return finished && total > 0 && columns.size() == total; }
};

// Reads the peaks of `voice` of `set` on a thread of its own, which blocks
// every signal: in place from the set, which it opens itself and checks is
// still the one scanned, through the decoder that plays the voice. `onPeaks`
// runs on that thread with the peaks so far, now and then and once finished;
// it must not call back into the reader. The destructor stops the reading
// and waits for the thread.
class VoicePeaksReader {
public:
    using OnPeaks = std::function<void(const VoicePeaks& peaks)>;

    VoicePeaksReader(VoiceSetFile set, VoiceRange voice, OnPeaks onPeaks);
    ~VoicePeaksReader();
    VoicePeaksReader(const VoicePeaksReader&) = delete;
    VoicePeaksReader& operator=(const VoicePeaksReader&) = delete;

private:
    void run(const VoiceSetFile& set, const VoiceRange& voice);

    OnPeaks m_onPeaks;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace sonavik
