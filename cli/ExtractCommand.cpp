// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExtractCommand.h"
#include "cli/QuotedName.h"

#include "cli/ProgressBar.h"
#include "cli/SetScan.h"
#include "cli/VoiceNumber.h"
#include "voicelist/DecodedSave.h"
#include "voiceset/VoiceBatchSave.h"
#include "voiceset/VoiceSaver.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace sonavik {

namespace {

// The numbers as typed; nothing when one is not a voice number, with the reason on stderr.
std::optional<std::vector<std::uint64_t>> parseNumbers(const std::vector<std::string>& texts)
{
    std::vector<std::uint64_t> numbers;
    for (const std::string& text : texts) {
        const std::optional<std::uint64_t> number = parseVoiceNumber(text);
        if (!number) {
            std::fprintf(stderr, "sonavik-cli: %s is not a voice number\n", quotedName(text, true).c_str());
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

// The reason, naming the file it concerns unless that is the saved file itself.
std::string failureText(const FileError& error, const std::string& savedPath)
{
    return error.path().empty() || error.path() == savedPath ? error.reason() : quotedDescription(error);
}

// Saves the chosen voices as the scan finds them, keeping no more than the
// last voice found. As the save command takes numbers, a number past the
// count chooses the last voice, which is known only once the scan has ended.
class Extraction {
public:
    Extraction(FileHandle& set, VoiceSetFile scanned, const std::string& dir, const std::vector<std::uint64_t>& numbers,
               const std::optional<ExportFormat>& decode)
        : m_scanned(std::move(scanned)), m_save(set, m_scanned), m_dir(dir),
          m_first(numbers.empty() ? 0 : numbers.front() - 1),
          m_last(numbers.empty() ? std::numeric_limits<std::uint64_t>::max() : numbers.back() - 1), m_decode(decode)
    {
    }

    void take(const VoiceRange& hit)
    {
        const std::uint64_t index = m_found++;
        m_lastFound = hit;
        if (index >= m_first && index <= m_last)
            save(index, hit);
    }

    // Saves the last voice when the numbers chose it by passing the count,
    // then names the files that wait.
    void finish()
    {
        if (m_found > 0 && m_first >= m_found && m_last >= m_found - 1)
            save(m_found - 1, m_lastFound);
        if (!m_failed)
            report(m_save.finish());
    }

    bool failed() const { return m_failed; }
    // Saved and failed voices of a decoding run that could not decode some.
    bool someUndecoded() const { return m_undecoded > 0; }
    void reportCounts() const
    {
        std::fprintf(stderr, "sonavik-cli: %llu voices saved, %llu failed\n", static_cast<unsigned long long>(m_saved),
                     static_cast<unsigned long long>(m_undecoded + (m_failed ? 1 : 0)));
    }
    std::uint64_t found() const { return m_found; }
    // Whether the choice reaches the last voice found, past which voices may lie beyond a failed read.
    bool reachesLastFound() const { return m_found > 0 && m_last >= m_found - 1; }

private:
    void save(std::uint64_t index, const VoiceRange& hit)
    {
        if (m_failed)
            return;
        const auto fileIndex = static_cast<std::uint32_t>(index);
        if (m_decode) {
            saveDecoded(index, hit);
            return;
        }
        report(m_save.add(fileIndex, hit, voiceFilePath(m_dir, fileIndex)));
    }

    void report(const Result<void, SaveFailure>& saved)
    {
        if (saved)
            return;
        const std::string path = voiceFilePath(m_dir, saved.error().voice);
        std::fprintf(stderr, "sonavik-cli: cannot save voice %llu as %s: %s\n",
                     static_cast<unsigned long long>(saved.error().voice) + 1, quotedName(path).c_str(),
                     failureText(saved.error().error, path).c_str());
        m_failed = true;
    }

    // A voice that cannot be decoded is told and passed over; a failed file stops the run.
    void saveDecoded(std::uint64_t index, const VoiceRange& hit)
    {
        const std::string path = decodedFilePath(m_dir, static_cast<std::uint32_t>(index), m_decode->container);
        const Result<void, ExportFailure> saved = saveDecodedVoice(m_scanned, hit, path, *m_decode);
        if (saved) {
            ++m_saved;
            return;
        }
        const ExportFailure& failure = saved.error();
        const std::string reason = failure.file ? failureText(*failure.file, path) : englishText(*failure.refusal);
        std::fprintf(stderr, "sonavik-cli: cannot %s voice %llu as %s: %s\n", failure.file ? "save" : "decode",
                     static_cast<unsigned long long>(index + 1), quotedName(path).c_str(), reason.c_str());
        if (failure.file)
            m_failed = true;
        else
            ++m_undecoded;
    }

    VoiceSetFile m_scanned;
    VoiceBatchSave m_save;
    std::string m_dir;
    std::uint64_t m_first;
    std::uint64_t m_last;
    std::uint64_t m_found = 0;
    VoiceRange m_lastFound{};
    bool m_failed = false;
    std::optional<ExportFormat> m_decode;
    std::uint64_t m_saved = 0;
    std::uint64_t m_undecoded = 0;
};

int extract(FileHandle& set, const std::string& setPath, const std::string& dir,
            const std::vector<std::uint64_t>& wanted, bool wide, const std::optional<ExportFormat>& decode)
{
    // Taken before the scan reads: a voice is saved only from the file scanned.
    const FileResult<FileIdentity> identity = set.identity();
    if (!identity) {
        reportOpenError(identity.error());
        return 1;
    }
    // An empty folder name would put the files in the root; it means the working folder.
    const std::string folder = dir.empty() ? "." : dir;
    if (decode)
        sweepStaleDecodedFiles(folder);
    else
        sweepStaleVoiceFiles(folder);
    Extraction extraction(set, {setPath, *identity}, folder, wanted, decode);
    ScanOptions options = cliScanOptions(wide);
    options.onHit = [&extraction](const VoiceRange& hit, std::span<const std::byte>) { extraction.take(hit); };
    ProgressBar bar("saving");
    const ScanResult scan = scanVoices(
        set,
        [&](int percent) {
            bar.show(percent);
            return !extraction.failed();
        },
        options);
    bar.clear();
    extraction.finish();
    if (extraction.someUndecoded())
        extraction.reportCounts();
    if (extraction.failed() || extraction.someUndecoded())
        return 1;
    if (extraction.found() == 0) {
        if (reportFailedRead(setPath, scan))
            return 1;
        std::fprintf(stderr, "sonavik-cli: %s holds no voices\n", quotedName(setPath).c_str());
        return 0;
    }
    return extraction.reachesLastFound() && reportFailedRead(setPath, scan) ? 1 : 0;
}

} // namespace

int runExtract(const std::string& setPath, const std::string& dir, const std::vector<std::string>& numbers, bool wide,
               const std::optional<ExportFormat>& decode)
{
    // The numbers first: a mistyped one needs no scan.
    const std::optional<std::vector<std::uint64_t>> wanted = parseNumbers(numbers);
    if (!wanted)
        return 1;
    if (wanted->size() == 2 && wanted->front() > wanted->back()) {
        std::fprintf(stderr, "sonavik-cli: FIRST (%s) is greater than LAST (%s)\n", numbers.front().c_str(),
                     numbers.back().c_str());
        return kUsageError;
    }
    FileHandle set = openSetFile(setPath);
    return set.isOpen() ? extract(set, setPath, dir, *wanted, wide, decode) : 1;
}

int runExtract(FileHandle& set, const std::string& setPath, const std::string& dir,
               const std::vector<std::string>& numbers)
{
    const std::optional<std::vector<std::uint64_t>> wanted = parseNumbers(numbers);
    return wanted ? extract(set, setPath, dir, *wanted, false, std::nullopt) : 1;
}

const std::set<std::string>& extractOptionWords()
{
    static const std::set<std::string> words = {"--wide",    "--decode",  "--decode=wav", "--decode=flac",
                                                "--bits=16", "--bits=24", "--bits=32f"};
    return words;
}

std::optional<ExtractOptions> extractOptions(const std::set<std::string>& words)
{
    const auto count = [&words](const std::string& prefix) {
        return std::count_if(words.begin(), words.end(),
                             [&](const std::string& word) { return word.starts_with(prefix); });
    };
    const auto decodes = count("--decode");
    const auto widths = count("--bits=");
    if (decodes > 1 || widths > 1 || (widths == 1 && decodes == 0))
        return std::nullopt;
    ExtractOptions options;
    options.wide = words.contains("--wide");
    if (decodes == 0)
        return options;
    ExportFormat format;
    format.container = words.contains("--decode=flac") ? ExportContainer::Flac : ExportContainer::Wav;
    format.decoded = words.contains("--bits=24") ? DecodedWidth::Pcm24
        : words.contains("--bits=32f")           ? DecodedWidth::Float32
                                                 : DecodedWidth::Pcm16;
    options.decode = format;
    return options;
}

} // namespace sonavik
