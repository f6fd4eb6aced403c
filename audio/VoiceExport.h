// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "base/Result.h"
#include "platform/file/FileError.h"
#include "platform/file/FileResult.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace sonavik {

class VoiceBytes;

enum class ExportContainer { Wav, Flac };

// The samples a voice of neither PCM nor float is written as.
enum class DecodedWidth { Pcm16, Pcm24, Float32 };

struct ExportFormat {
    ExportContainer container = ExportContainer::Wav;
    DecodedWidth decoded = DecodedWidth::Pcm16;
};

// Where an exported file's bytes go. libsndfile comes back to fill in the
// header once the samples are written, so every write says where it goes.
using ExportWriter = std::function<FileResult<void>(std::uint64_t offset, const std::byte* bytes, std::size_t count)>;

// Told after each chunk how many frames are written; false cancels the export.
using ExportProgress = std::function<bool(std::uint64_t frames)>;

// Why a voice was not exported, as a value each front end tells in its own
// language: `file` when writing failed or the export was cancelled
// (Cancelled), otherwise `refusal`, why the voice could not be decoded whole.
struct ExportFailure {
    std::optional<PlayRefusal> refusal;
    std::optional<FileError> file;
};

// Decodes the voice (a whole RIFF WAVE file) as the player does and writes it
// through libsndfile as a WAV or FLAC file. PCM and float voices keep their
// samples at their own resolution, every other encoding is rounded to
// `format.decoded`; FLAC holds at most 24 bits. WAVE_FORMAT_EXTENSIBLE is
// written for more than two channels or more than 16 bits, with the voice's
// channel mask. Decodes a chunk at a time. Fails when the voice cannot be
// decoded, when its decoder stops well short (more than a few packets) of a
// length its header states, or
// when a write fails; what was written then is the caller's to drop. Returns
// the frames written.
Result<std::uint64_t, ExportFailure> exportVoice(std::unique_ptr<VoiceBytes> voice, const ExportFormat& format,
                                                 const ExportWriter& write, const ExportProgress& progress = {});

// The file name extension of the container, with its dot: ".wav", ".flac".
const char* exportExtension(ExportContainer container);

} // namespace sonavik
