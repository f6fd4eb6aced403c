// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "platform/file/FileHandle.h"
#include "voiceset/PendingFile.h"
#include "voiceset/RangeCopy.h"
#include "voiceset/VoiceSetFile.h"
#include "voiceset/VoiceTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonavik {

// Why a save of many voices stopped: the voice (0-based) whose file it could
// not write, and the reason, with the path of the file it concerns.
struct SaveFailure {
    std::uint32_t voice = 0;
    FileError error;
    // The voices after it in its batch, written but never named, in order:
    // a caller that goes on past a failure saves them again.
    std::vector<std::uint32_t> dropped;
};

// The steps of a batch, told to a test that ends the process at each.
enum class BatchStep {
    Written, // a voice's bytes are in its file, which has no final name yet
    Durable, // every file of the batch that replaces one is on the disk
    Named, // a voice's file has its final name
};

struct BatchOptions {
    // A batch ends at this many voices or bytes, whichever comes first: each
    // waits for its files to be written whole, and holds that many open.
    std::size_t voices = 32;
    std::uint64_t bytes = std::uint64_t{256} << 20;
    // Where the bytes wait (PendingFile), and a test's double of the file
    // system under the saved files.
    PendingStore store = PendingStore::UnnamedWherePossible;
    FileLayer layer;
    // Told after each step; a test's.
    std::function<void(BatchStep step, std::uint32_t voice)> onStep;
};

// Saves voices of one open set, as its scan found it, a batch at a time, with
// the guarantees of saveVoice for each: the bytes of a batch go to pending
// files (copied by the kernel where it can); once the batch is full, the set
// is checked to be the file scanned, the files that replace older ones are
// forced to the disk together, and then each takes its final name in the
// order they came. A set changed since the batch began saves nothing of it.
// The set's position stays where it was, so a scan may read it meanwhile.
class VoiceBatchSave {
public:
    VoiceBatchSave(FileHandle& set, VoiceSetFile scanned, BatchOptions options = {});
    VoiceBatchSave(const VoiceBatchSave&) = delete;
    VoiceBatchSave& operator=(const VoiceBatchSave&) = delete;

    // Copies voice `voice`, the set's `range`, to a pending file for `path`,
    // and names the batch's files once it is full. `progress` is told the
    // voice's bytes copied and may cancel (Cancelled). On a failure the voices
    // before it are saved first, unless a failure of theirs comes first; the
    // failing voice and the rest of its batch save nothing.
    Result<void, SaveFailure> add(std::uint32_t voice, const VoiceRange& range, const std::string& path,
                                  const CopyProgress& progress = {});

    // Names the files that wait. Dropped without it, they are removed.
    Result<void, SaveFailure> finish();

private:
    struct Waiting {
        std::uint32_t voice;
        PendingFile file;
    };

    Result<void, SaveFailure> write(std::uint32_t voice, const VoiceRange& range, const std::string& path,
                                    const CopyProgress& progress);
    Result<void, SaveFailure> nameAll();
    static SaveFailure failure(const std::vector<Waiting>& batch, std::size_t first, const FileError& error,
                               std::optional<std::uint32_t> voice = std::nullopt);
    void step(BatchStep step, std::uint32_t voice) const;

    FileHandle& m_set;
    VoiceSetFile m_scanned;
    BatchOptions m_options;
    std::vector<Waiting> m_waiting;
    std::uint64_t m_bytes = 0;
    // The chunk that copies through memory go through, made at the first voice.
    std::unique_ptr<std::byte[]> m_chunk;
};

} // namespace sonavik
