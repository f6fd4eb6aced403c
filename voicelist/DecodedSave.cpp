// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/DecodedSave.h"

#include "audio/VoiceBytes.h"
#include "platform/file/PathParts.h"
#include "voiceset/PendingFile.h"
#include "voiceset/RangeCopy.h"
#include "voiceset/VoiceSaver.h"

namespace sonavik {

namespace {

// Saves one voice of a set as a decoded file, and names such files and clears away leftovers of
// broken saves. A save opens the voice's range, lets the export write into a pending file, looks
// at the set again and only then commits. Failures of the file layer are wrapped here without a
// refusal; those of the export pass through unchanged.
ExportFailure fileFailure(const FileError& error)
{
    return ExportFailure{std::nullopt, error};
}

} // namespace

std::string decodedFileName(std::uint32_t index, ExportContainer container)
{
    std::string name = voiceFileName(index);
    // Only the part after the last dot is replaced, so the numbering stays that of a plain save:
    // "00001" plus ".flac".
    return name.substr(0, name.rfind('.')) + exportExtension(container);
}

std::string decodedFilePath(const std::string& dir, std::uint32_t index, ExportContainer container)
{
    return joinPath(dir, decodedFileName(index, container));
}

void sweepStaleDecodedFiles(const std::string& dir)
{
    sweepStalePendingFiles(dir, [](const std::string& name) {
        const std::size_t digits = name.find_first_not_of("0123456789");
        // The index of the first non-digit is also the count of leading digits: "0001.wav" gives 4
        // and is left alone, "100000.flac" gives 6 and goes on to the extension test.
        if (digits == std::string::npos || digits < 5)
            return false;
        const std::string extension = name.substr(digits);
        return extension == exportExtension(ExportContainer::Wav) ||
            extension == exportExtension(ExportContainer::Flac);
    });
}

Result<void, ExportFailure> saveDecodedVoice(const VoiceSetFile& set, const VoiceRange& range, const std::string& path,
                                             const ExportFormat& format, const ExportProgress& progress)
{
    FileResult<FileHandle> source = openVoiceRange(set, range.start, range.length);
    if (!source)
        return fileFailure(source.error());
    FileResult<PendingFile> saved = PendingFile::create(path);
    if (!saved)
        return fileFailure(saved.error());
    const ExportWriter toFile = [&saved](std::uint64_t offset, const std::byte* bytes, std::size_t count) {
        return saved->writeAt(offset, bytes, count);
    };
    const Result<std::uint64_t, ExportFailure> exported =
        exportVoice(holdRangeBytes(std::move(*source), range.start, range.length), format, toFile, progress);
    if (!exported)
        return exported.error();
    // The source went with its bytes; a new look tells whether the set changed meanwhile.
    FileResult<FileHandle> again = openVoiceRange(set, range.start, range.length);
    if (!again)
        return fileFailure(again.error());
    // Must come before the commit, which gives the new file its final path; bytes read while the
    // set changed could be a mix of old and new.
    if (FileResult<void> same = checkUnchanged(*again, set); !same)
        return fileFailure(same.error());
    if (FileResult<void> committed = saved->commit(); !committed)
        return fileFailure(committed.error());
    return {};
}

} // namespace sonavik
