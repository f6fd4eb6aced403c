// SPDX-License-Identifier: GPL-3.0-or-later
// Scans fuzzed files through reads split in fuzzed ways, in blocks of fuzzed
// sizes, by the narrow and the wide rule, with threads ahead whose blocks may
// come late, and checks the hits and where a failed read ends the scan
// against the plain reference scan of the same bytes.
#include "platform/file/FileHandle.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/WaveFixture.h"
#include "tests/voiceset/LateReadFile.h"
#include "tests/voiceset/ReferenceScan.h"
#include "voiceset/Scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace sonavik;

// Takes bytes off the front of the input; 0 once it is used up.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint32_t take(int bytes)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint32_t>(m_offset < m_size ? m_data[m_offset++] : 0) << (8 * i);
        return value;
    }

    std::string rest() const
    {
        return m_offset < m_size ? std::string(reinterpret_cast<const char*>(m_data + m_offset), m_size - m_offset)
                                 : std::string();
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

// 0 interrupts a read; small counts split finely, large ones cross windows.
std::size_t readLimit(std::uint32_t code)
{
    return code < 128 ? code : (code - 127) * 128;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A signature of the narrow rule, or of the wide one: with a JUNK chunk first
// whose size the RIFF size also gives, or (by the size's top bits) of the
// other RIFF forms, and of sizes left unset.
std::string signature(std::uint32_t riffSize)
{
    using namespace test;
    if (riffSize % 2 == 0)
        return "RIFF" + littleEndian32(riffSize) + "WAVEfmt ";
    const std::uint32_t junkSize = (riffSize >> 1) % 70000;
    const std::string fmt = "fmt " + littleEndian32(16) + std::string(16, '\1');
    switch (riffSize >> 28) {
    case 10:
        return "RIFX" + bigEndian32(riffSize & 0xFFFFF) + "WAVEJUNK" + bigEndian32(junkSize % 300) +
            std::string(junkSize % 300, 'j') + "fmt ";
    case 11:
        return "RF64" + littleEndian32(0xFFFFFFFF) + "WAVEds64" + littleEndian32(28) + littleEndian64(junkSize) +
            littleEndian64(junkSize / 2) + std::string(12, '\0') + fmt + "data" + littleEndian32(0xFFFFFFFF);
    case 12:
        return "BW64" + littleEndian32(0xFFFFFFFF) + "WAVEds64" + littleEndian32(28) + littleEndian64(0) +
            littleEndian64(junkSize) + std::string(12, '\0') + fmt + "data" + littleEndian32(0xFFFFFFFF);
    case 13:
        return "RIFF" + littleEndian32(0xFFFFFFFF) + "WAVE" + fmt + "data" + littleEndian32(0xFFFFFFFF);
    case 14:
        return "RIFF" + littleEndian32(0) + "WAVE" + fmt + "data" + littleEndian32(junkSize);
    case 15:
        return "RIFF" + littleEndian32(riffSize & 0xFFFFF) + "XWMA" + fmt + "dpds" + littleEndian32(0);
    default:
        return "RIFF" + littleEndian32(riffSize) + "WAVEJUNK" + littleEndian32(junkSize) + std::string(junkSize, '\0') +
            "fmt ";
    }
}

// How the threads ahead read: as the file does, or late (test::LateReadFile).
enum class Threads { OnTime, Sleeping, Held };

// The transfers of one read that follow the pattern. By the wide rule every
// block is read with a 64 KiB tail: split to single bytes throughout, blocks of
// 16 bytes cost each input seconds while the scan sees the same bytes.
constexpr std::size_t kSplitsPerRead = 64;

std::unique_ptr<RawFile> fileOf(const std::string& file, const std::vector<std::size_t>& pattern, std::int64_t readable,
                                Threads threads)
{
    if (threads == Threads::OnTime)
        return std::make_unique<test::SplitTransferFile>(file, pattern, readable, kSplitsPerRead);
    const auto lateness =
        threads == Threads::Sleeping ? test::LateReadFile::Lateness::Sleeping : test::LateReadFile::Lateness::Held;
    return std::make_unique<test::LateReadFile>(file, lateness, pattern, readable, kSplitsPerRead);
}

// Scans the file by one rule through the fuzzed reads and checks it against
// the reference scan of the bytes that can be read.
void checkScan(const std::string& file, const std::vector<std::size_t>& pattern, std::int64_t readable, bool wide,
               bool cancelling, int cancelAt, std::size_t blockSize, Threads threads)
{
    FileHandle handle(fileOf(file, pattern, readable, threads));
    ScanOptions options;
    options.wide = wide;
    options.blockSize = blockSize;
    if (threads != Threads::OnTime)
        options.searchThreads = 4;
    int lastPercent = -1;
    const ScanResult result = scanVoices(
        handle,
        [&](int percent) {
            check(percent > lastPercent && percent < 100);
            lastPercent = percent;
            return !cancelling || percent < cancelAt;
        },
        options);

    if (result.cancelled) {
        check(cancelling && result.hits.empty());
        return;
    }
    check(!cancelling || lastPercent < cancelAt);
    for (std::size_t i = 0; i < result.hits.size(); ++i) {
        const VoiceRange& hit = result.hits[i];
        check(hit.length != 0 && hit.start + 15 <= file.size());
        if (i > 0)
            check(hit.start >= result.hits[i - 1].start + result.hits[i - 1].length);
    }
    // The hits of the bytes that can be read, and a failed read where the
    // windows meet it, with the double's errno.
    check(test::sameScan(result, test::referenceScanReadable(file, static_cast<std::uint64_t>(readable), wide)));
}

// By the wide rule every block is read with a 64 KiB tail: blocks of a few
// bytes over the whole of a large file cost an input seconds. Small files
// keep blocks as small as the input asks.
constexpr std::size_t kMostBlocks = 2048;

// 0 reads in the blocks of the machine; otherwise blocks of 1 byte to 64 KiB
// (the low three bits say how the threads ahead read), no more than
// kMostBlocks of them in the file.
std::size_t blockSizeOf(std::uint32_t code, std::size_t fileSize)
{
    return code == 0 ? kScanBlock : std::max<std::size_t>((code >> 3) % 65536 + 1, fileSize / kMostBlocks + 1);
}

Threads threadsOf(std::uint32_t code)
{
    return (code & 7) == 1 ? Threads::Sleeping : (code & 7) == 2 ? Threads::Held : Threads::OnTime;
}

} // namespace

// Input: a flags byte (pattern length, read error, signatures to insert,
// cancel), the block size and how the threads ahead read, the pattern, the
// failing offset, the cancel percentage, the length of a zero lead-in that
// carries the content across window edges, the inserted signatures (offset,
// RIFF size), then the content.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InputReader input(data, size);
    const std::uint32_t flags = input.take(1);
    const std::uint32_t blockCode = input.take(3);
    std::vector<std::size_t> pattern;
    for (std::uint32_t i = 0; i < (flags & 7); ++i)
        pattern.push_back(readLimit(input.take(1)));
    if (std::all_of(pattern.begin(), pattern.end(), [](std::size_t limit) { return limit == 0; }))
        pattern.clear();
    const bool failing = flags & 8;
    const std::uint32_t failAt = input.take(3);
    const bool cancelling = flags & 128;
    const auto cancelAt = static_cast<int>(input.take(1) % 100);

    std::string file = std::string(input.take(2) % 20000, '\0');
    const std::uint32_t insertions = (flags >> 4) & 7;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> signatures;
    for (std::uint32_t i = 0; i < insertions; ++i) {
        const std::uint32_t offset = input.take(2);
        signatures.emplace_back(offset, input.take(4));
    }
    file += input.rest();
    for (const auto& [offset, riffSize] : signatures)
        file.insert(std::min<std::size_t>(offset, file.size()), signature(riffSize));

    const std::int64_t readable = failing ? std::min<std::int64_t>(failAt, static_cast<std::int64_t>(file.size()))
                                          : test::SplitTransferFile::kNoFailure;
    for (const bool wide : {false, true})
        checkScan(file, pattern, readable, wide, cancelling, cancelAt, blockSizeOf(blockCode, file.size()),
                  threadsOf(blockCode));
    return 0;
}
