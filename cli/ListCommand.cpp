// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ListCommand.h"
#include "cli/QuotedName.h"

#include "cli/JsonText.h"
#include "cli/ProgressBar.h"
#include "cli/SetScan.h"
#include "cli/VoiceText.h"
#include "playback/SetVoiceBytes.h"
#include "voiceset/RangeCopy.h"
#include "voiceset/VoiceTable.h"

#include <cstdio>

namespace sonavik {

namespace {

// Prints the voices while the scan is still running: each hit passes through a callback to the
// printer, which builds its text in a reused buffer and writes it to stdout. For JSON, the head
// goes out before the scan and the tail after it, and the printer's count decides the separators
// and how the array closes. The scan's percentage callback and the printer share one progress bar,
// which is cleared before each voice is written. After the scan, stdout is flushed before any
// reason goes to stderr.
std::string documentHead(const std::string& setPath, std::optional<std::uint64_t> size)
{
    return "{\"file\": " + jsonString(setPath) + ", \"size\": " + jsonInteger(size) + ", \"voices\": [";
}

// The end of the document after `voices` voices; a reason makes it incomplete.
std::string documentTail(std::uint64_t voices, const std::string& error)
{
    // A voice's text leaves its line open in JSON, so the bracket needs a newline first; with no
    // voices the array closes as [].
    const std::string end = voices > 0 ? "\n]" : "]";
    if (error.empty())
        return end + ", \"complete\": true}\n";
    return end + ", \"complete\": false, \"error\": " + jsonString(error) + "}\n";
}

// Writes each voice as the scan hands it over.
class VoicePrinter {
public:
    // The set and the bar are held by reference and must outlive the printer. Column widths come
    // from the set's size, as the rows still to come are unknown.
    VoicePrinter(FileHandle& set, ListFormat format, std::uint64_t setSize, ProgressBar& bar)
        : m_set(set), m_format(format), m_setSize(setSize), m_widths(rowWidths(setSize)), m_bar(bar)
    {
    }

    void print(const VoiceRange& hit, std::span<const std::byte> held)
    {
        ++m_number;
        // The bar is drawn again with the next percentage, below what was printed.
        m_bar.clear();
        m_line.clear();
        appendText(hit, held);
        std::fwrite(m_line.data(), 1, m_line.size(), stdout);
    }

    std::uint64_t printed() const { return m_number; }

private:
    void appendText(const VoiceRange& hit, std::span<const std::byte> held)
    {
        if (m_format == ListFormat::Plain) {
            appendPlainRow(m_line, m_number, hit);
            return;
        }
        SetVoiceBytes bytes(m_set, m_setSize, hit.start, hit.length, held);
        VoiceDetails details = readVoiceDetails(bytes);
        // The header may read well, but play cannot load the voice whole, as the window cannot.
        if (!liesInside(m_setSize, hit)) {
            details.playable = false;
            details.error = FileError(FileErrorKind::ShortFile, {}).reason();
        }
        if (m_format == ListFormat::Long) {
            appendLongRow(m_line, m_number, hit, details, m_widths);
            return;
        }
        m_line.append(m_number == 1 ? "\n" : ",\n");
        appendVoiceJson(m_line, m_number, hit, details);
    }

    FileHandle& m_set;
    ListFormat m_format;
    std::uint64_t m_setSize;
    RowWidths m_widths;
    ProgressBar& m_bar;
    std::uint64_t m_number = 0;
    // One buffer for every voice's text.
    std::string m_line;
};

// A set that cannot be opened or told apart from another lists nothing.
int failUnscanned(const FileError& error, const std::string& setPath, const ListOptions& options)
{
    reportOpenError(error);
    if (options.format == ListFormat::Json)
        std::fputs((documentHead(setPath, std::nullopt) + documentTail(0, error.describe())).c_str(), stdout);
    return 1;
}

// The check after the scan: Changed when the set was changed or replaced
// during it, which then explains a failed read too; a check that fails
// otherwise counts only where no read failed.
FileResult<void> changedDuringScan(FileHandle& set, const VoiceSetFile& scanned, const ScanResult& result)
{
    FileResult<void> unchanged = checkUnchanged(set, scanned);
    if (!unchanged && result.readFailure && unchanged.error().kind() != FileErrorKind::Changed)
        return {};
    return unchanged;
}

} // namespace

int runList(const std::string& setPath, const ListOptions& options)
{
    FileResult<FileHandle> set = FileHandle::openExistingForReading(setPath);
    if (!set)
        return failUnscanned(set.error(), setPath, options);
    return runList(*set, setPath, options);
}

int runList(FileHandle& set, const std::string& setPath, const ListOptions& options)
{
    // Taken before the scan reads, so that a set changed or replaced during it fails the list.
    const FileResult<FileIdentity> identity = set.identity();
    if (!identity)
        return failUnscanned(identity.error(), setPath, options);
    const std::uint64_t size = identity->size;
    if (options.format == ListFormat::Json)
        std::fputs(documentHead(setPath, size).c_str(), stdout);
    ProgressBar bar("scanning");
    VoicePrinter printer(set, options.format, size, bar);
    ScanOptions scanOptions = cliScanOptions(options.wide);
    scanOptions.onHit = [&printer](const VoiceRange& hit, std::span<const std::byte> held) {
        printer.print(hit, held);
    };
    const ScanResult result = scanVoices(
        set,
        [&bar](int percent) {
            bar.show(percent);
            return true;
        },
        scanOptions);
    bar.clear();
    const FileResult<void> unchanged = changedDuringScan(set, {setPath, *identity}, result);
    if (options.format == ListFormat::Json)
        std::fputs(
            documentTail(printer.printed(), unchanged ? failedReadText(setPath, result) : unchanged.error().describe())
                .c_str(),
            stdout);
    // The list comes first, so that on a terminal the reason is the last line.
    std::fflush(stdout);
    if (!unchanged) {
        std::fprintf(stderr, "sonavik-cli: %s\n", quotedDescription(unchanged.error()).c_str());
        return 1;
    }
    if (result.found == 0 && !result.readFailure)
        std::fprintf(stderr, "sonavik-cli: %s holds no voices\n", quotedName(setPath).c_str());
    return reportFailedRead(setPath, result) ? 1 : 0;
}

} // namespace sonavik
