// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WaveFixture.h"
#include "tests/voiceset/LateReadFile.h"
#include "tests/voiceset/ReferenceScan.h"
#include "tests/voiceset/ScanFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

namespace sonavik {

// Checks the scanner's default rule, and how a scan ends when a read fails, against hand-written
// tables and the slower referenceScan. Files are strings in memory behind a FileHandle, whose raw
// file may split reads, fail at a chosen offset, delay the threads ahead or count the bytes read.
// The same tables and seeded random files go through scans with different block sizes and thread
// counts, since neither may change the hits. The PrintTo functions give readable ranges and
// results when a comparison fails, and ScanOptionsTest.cpp relies on the one defined here.
void PrintTo(const VoiceRange& hit, std::ostream* out)
{
    *out << "{" << hit.start << ", " << hit.length << "}";
}

// Used by the EXPECT_PRED2 checks with sameScan, which would otherwise say only that two results
// differ. `found` is printed apart from the list, because the hits may have gone to a callback and
// left the list empty.
void PrintTo(const ScanResult& result, std::ostream* out)
{
    *out << result.found << " hits";
    for (const VoiceRange& hit : result.hits)
        *out << " {" << hit.start << ", " << hit.length << "}";
    // `readFailedAt` is printed only together with a failure.
    if (result.readFailure)
        *out << ", failed at " << result.readFailedAt << ": " << result.readFailure->reason();
    *out << (result.limitReached ? ", limit reached" : "") << (result.cancelled ? ", cancelled" : "");
}

namespace {

using namespace test;
using namespace std::string_literals;
using Hits = std::vector<VoiceRange>;

// One file with the hits the narrow rule has to give, in order of their start.
struct Case {
    std::string name;
    std::string file;
    Hits hits;
};

std::vector<Case> signatureCases()
{
    const std::string inner = wave(50);
    // A signature is 15 bytes: "RIFF", four size bytes of any value, "WAVE" and "fmt". The length
    // is the little-endian size plus 8 in 32 bits, so 0xFFFFFFF8 gives 0, which is no hit and
    // moves the scan on by one byte, while 0xFFFFFFFF gives 7, which is a hit. The scan resumes at
    // a hit's end, so voices inside its claimed range are not reported, even when that range
    // passes the end of the file.
    return {
        {"EmptyFile", "", {}},
        {"FourteenBytes", riffHeader(100).substr(0, 14), {}},
        {"FifteenBytes", riffHeader(100).substr(0, 15), {{0, 108}}},
        {"OneWave", wave(300), {{0, 344}}},
        {"TwoBackToBack", wave(300) + wave(101), {{0, 344}, {344, 145}}},
        {"BetweenJunk", junk(7) + wave(10) + junk(3) + wave(20) + junk(9), {{7, 54}, {64, 64}}},
        {"InnerWaveIsPartOfTheOuter", wave(junk(5) + inner + junk(5)), {{0, 44 + 10 + 94}}},
        {"SizePastTheEnd", riffHeader(1000) + junk(20), {{0, 1008}}},
        {"SizePastTheEndEndsTheScan", riffHeader(1000) + junk(20) + wave(10), {{0, 1008}}},
        {"AnyFourSizeBytes", "RIFFR\xFFRIWAVEfmt ", {{0, 0x4952FF52u + 8}}},
        {"ByteAfterFmtNotTested", "RIFF\x08\0\0\0WAVEfmtX"s, {{0, 16}}},
        {"LengthZeroResumesOneByteLater", riffHeader(0xFFFFFFF8) + wave(10), {{16, 54}}},
        {"LengthWrapsToSeven", riffHeader(0xFFFFFFFF) + wave(10), {{0, 7}, {16, 54}}},
        {"LengthNearFourGiB", riffHeader(0xFFFFFFF0) + wave(10), {{0, 0xFFFFFFF8u}}},
        {"LowerCase", "riff" + riffHeader(8).substr(4) + "RIFF\x08\0\0\0wavefmt "s, {}},
        {"BigEndianForms", "RIFX\x08\0\0\0WAVEfmt FFIR\x08\0\0\0WAVEfmt "s, {}},
        {"FirstChunkNotFmt", "RIFF\x08\0\0\0WAVEdata"s, {}},
        {"FmtInOtherCase", "RIFF\x08\0\0\0WAVEFMT "s, {}},
        {"ByteBetweenRiffAndSize", "RIFF \x08\0\0\0WAVEfmt "s, {}},
        {"ByteBetweenWaveAndFmt", "RIFF\x08\0\0\0WAVE fmt "s, {}},
        {"ShortSizeField", "RIFF\x08\0\0WAVEfmt "s, {}},
        {"SignatureCutByTheEnd", junk(100) + riffHeader(8).substr(0, 14), {}},
    };
}

// Signatures across the edges of the first and second windows, and voices
// ending just inside, on and past the edge of the window they start in.
std::vector<Case> windowEdgeCases()
{
    std::vector<std::size_t> starts;
    // The 15 bytes of a signature that starts at 8178 to 8191 lie on both sides of offset 8192;
    // the starts around these put it wholly before or wholly after. The next loop does the same
    // around 16384.
    for (std::size_t at = 8176; at <= 8193; ++at)
        starts.push_back(at);
    for (std::size_t at = 16368; at <= 16386; ++at)
        starts.push_back(at);
    for (std::size_t at : {8205, 8206, 8207, 16398, 16399})
        starts.push_back(at);
    std::vector<Case> cases;
    for (std::size_t at : starts) {
        cases.push_back({"SignatureAt" + std::to_string(at), junk(at) + wave(100) + junk(50), {{at, 144}}});
        // Cut to 15 bytes, the signature is still whole and is the last thing in the file. Its
        // length of 16 reaches one byte past the end.
        cases.push_back(
            {"SignatureEndingTheFileAt" + std::to_string(at), junk(at) + riffHeader(8).substr(0, 15), {{at, 16}}});
    }
    // The first voice is 44 + (end - 8044) bytes long and starts at 8000, so it stops exactly at
    // `end`, where the second one begins. A scan that resumed one byte late would miss the second.
    // No `end` may be below 8044, or the subtraction wraps.
    for (std::size_t end : {8191, 8192, 8193, 8200, 8205, 8206, 8207, 16384, 16400, 30000}) {
        cases.push_back({"VoiceEndingAt" + std::to_string(end),
                         junk(8000) + wave(end - 8044) + wave(10) + junk(30),
                         {{8000, static_cast<std::uint32_t>(end - 8000)}, {end, 54}}});
    }
    return cases;
}

// Voices across the edges of the first and second blocks at every offset
// from 20 bytes before to 20 after, one that ends exactly at a block's end,
// one that reaches over several blocks, and a file shorter than one block.
std::vector<Case> blockEdgeCases(std::size_t block)
{
    std::vector<Case> cases;
    for (const std::size_t edge : {block, 2 * block}) {
        for (std::size_t at = edge - 20; at <= edge + 20; ++at)
            cases.push_back({"VoiceAt" + std::to_string(at), junk(at) + wave(100) + junk(50), {{at, 144}}});
    }
    // The first voice fills the last 1044 bytes of the first block, so the second starts with the
    // first byte of the next block. `block` must be at least 1044 for this row.
    cases.push_back(
        {"VoiceEndingAtTheBlocksEnd", junk(block - 1044) + wave(1000) + wave(10), {{block - 1044, 1044}, {block, 54}}});
    // The long voice ends at 1000 + 3 * block + 44, and 30 bytes of junk put the last one at 3 *
    // block + 1074.
    cases.push_back({"VoiceOverSeveralBlocks",
                     junk(1000) + wave(3 * block) + junk(30) + wave(10),
                     {{1000, static_cast<std::uint32_t>(3 * block + 44)}, {3 * block + 1074, 54}}});
    cases.push_back({"ShorterThanABlock", junk(block / 2) + wave(10), {{block / 2, 54}}});
    return cases;
}

// Block sizes of the machine, of a page, of a few bytes and of an odd count
// larger than a window.
const std::vector<std::size_t> kBlockSizes = {kScanBlock, 4096, 7, 8193};

TEST(ScannerTest, FindsExactlyTheVoicesOfEachCaseInBlocksOfAnySize)
{
    for (const std::size_t block : kBlockSizes) {
        // For blocks of 7 bytes, the offsets blockEdgeCases subtracts from the block size would
        // wrap below zero, so that size runs only the other two tables.
        const std::vector<Case> blockEdges = block >= 4096 ? blockEdgeCases(block) : std::vector<Case>{};
        for (const std::vector<Case>& table : {signatureCases(), windowEdgeCases(), blockEdges}) {
            for (const Case& c : table) {
                SCOPED_TRACE(c.name + " in blocks of " + std::to_string(block));
                const ScanResult result = scanInBlocks(c.file, block);
                EXPECT_EQ(result.hits, c.hits);
                EXPECT_EQ(referenceScan(c.file).hits, c.hits) << "the reference disagrees with the case";
                EXPECT_FALSE(result.cancelled);
                EXPECT_FALSE(result.limitReached);
            }
        }
    }
}

// Random bytes with voices of every kind planted, and many lone 'R's and 'W's
// eight bytes apart, so that most candidates fail the full comparison.
std::string plantedFile(std::uint32_t seed, std::size_t size)
{
    // `size` has to exceed the longest piece, wave(2999) with 3043 bytes, or the modulo in `plant`
    // is taken of zero or of a wrapped difference.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    auto plant = [&](const std::string& piece) {
        const std::size_t at = random() % (size - piece.size());
        // The file keeps its size, and a later piece may overwrite part of an earlier one, so only
        // the reference can tell which voices are left.
        bytes.replace(at, piece.size(), piece);
    };
    for (int i = 0; i < 300; ++i)
        plant("R\x01\x02\x03\x04\x05\x06\x07W");
    for (int i = 0; i < 60; ++i) {
        plant(wave(random() % 3000));
        plant(riffHeader(random() % 200));
        // Sizes from 0xFFFFFFF8 to 0xFFFFFFFF give the wrapped lengths 0 to 7: one that is no hit,
        // and seven that end inside their own header.
        plant(riffHeader(0xFFFFFFF8 + random() % 8));
        plant("RIFF" + littleEndian32(random()) + "WAVEfmt");
    }
    return bytes;
}

TEST(ScannerTest, AgreesWithTheReferenceOnRandomFilesWithAnySplitOfReadsAndBlocks)
{
    const std::vector<std::vector<std::size_t>> patterns = {{}, {1}, {8205, 0, 1}, {4096}, {13, 8206, 7, 0, 0, 100}};
    std::mt19937 random(7);
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const std::string file = plantedFile(seed, 150000 + seed * 7919);
        const Hits expected = referenceScan(file).hits;
        for (const std::vector<std::size_t>& pattern : patterns) {
            // About half of the scans use the machine's block size, the others one from 1 to 40000
            // bytes, so that block edges fall at odd places. `random` is seeded apart from the
            // files.
            const std::size_t block = random() % 2 == 0 ? kScanBlock : 1 + random() % 40000;
            SCOPED_TRACE("seed " + std::to_string(seed) + ", pattern of " + std::to_string(pattern.size()) +
                         ", blocks of " + std::to_string(block));
            EXPECT_EQ(scanBytes(
                          file, pattern, [](int) { return true; }, block)
                          .hits,
                      expected);
        }
    }
}

ScanResult scanWithFourThreads(FileHandle& file, std::size_t block)
{
    ScanOptions options;
    options.blockSize = block;
    options.searchThreads = 4;
    return scanVoices(
        file, [](int) { return true; }, options);
}

// The tables and random files again, through threads ahead whose blocks come
// out of order, or each only after the caller has searched it itself.
TEST(ScannerTest, FindsTheSameVoicesWhenTheThreadsAheadComeLate)
{
    using Lateness = LateReadFile::Lateness;
    for (const Lateness lateness : {Lateness::Sleeping, Lateness::Held}) {
        const std::string name = lateness == Lateness::Sleeping ? "sleeping" : "held";
        // Summed over the whole run for one lateness, since a short file may be finished before a
        // thread ahead reads anything.
        int threadReads = 0;
        for (const std::size_t block : {std::size_t{4096}, std::size_t{8193}}) {
            for (const std::vector<Case>& table : {signatureCases(), windowEdgeCases(), blockEdgeCases(block)}) {
                for (const Case& c : table) {
                    SCOPED_TRACE(c.name + " in blocks of " + std::to_string(block) + ", " + name);
                    auto late = std::make_unique<LateReadFile>(c.file, lateness);
                    // Keeps access to the file after the handle has taken ownership; it is used
                    // only while that handle is alive.
                    LateReadFile& reads = *late;
                    FileHandle file(std::move(late));
                    EXPECT_EQ(scanWithFourThreads(file, block).hits, c.hits);
                    threadReads += reads.threadReads();
                }
            }
        }
        std::mt19937 random(11);
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            const std::string file = plantedFile(seed, 150000 + seed * 7919);
            for (const std::vector<std::size_t>& pattern : {std::vector<std::size_t>{}, {13, 8206, 7, 0, 0, 100}}) {
                const std::size_t block = 1000 + random() % 40000;
                SCOPED_TRACE("seed " + std::to_string(seed) + ", blocks of " + std::to_string(block) + ", " + name);
                auto late = std::make_unique<LateReadFile>(file, lateness, pattern);
                LateReadFile& reads = *late;
                FileHandle handle(std::move(late));
                // The reference scans the string itself, so neither the split of the reads nor the
                // delay can affect the expected hits.
                EXPECT_EQ(scanWithFourThreads(handle, block).hits, referenceScan(file).hits);
                threadReads += reads.threadReads();
            }
        }
        // If the threads never read, the comparisons above would pass without having tested them.
        EXPECT_GT(threadReads, 0) << "the threads ahead read, " << name;
    }
}

// A file in memory that counts the bytes read from it.
class CountedFile final : public RawFile {
public:
    // The counter belongs to the caller, because the file itself is moved into a FileHandle. It
    // has to outlive that handle.
    CountedFile(std::string content, std::atomic<std::uint64_t>& bytesRead)
        : m_file(std::move(content)), m_bytesRead(bytesRead)
    {
    }
    RawResult readSome(void* buffer, std::size_t count) override { return counted(m_file.readSome(buffer, count)); }
    RawResult readSomeAt(void* buffer, std::size_t count, std::int64_t offset) override
    {
        return counted(m_file.readSomeAt(buffer, count, offset));
    }
    // Allows reads at offsets while others are under way, so `counted` may run on several threads
    // at once, and the counter is atomic.
    bool readsAtOffsetsAlongside() const override { return true; }
    RawResult writeSome(const void* data, std::size_t count) override { return m_file.writeSome(data, count); }
    RawResult seek(std::int64_t offset, SeekFrom from) override { return m_file.seek(offset, from); }

private:
    RawResult counted(const RawResult& read)
    {
        // A failed read adds nothing; its value is no byte count, and a negative one would become
        // huge in the cast.
        m_bytesRead += read.ok() ? static_cast<std::uint64_t>(read.value) : 0;
        return read;
    }

    SplitTransferFile m_file;
    std::atomic<std::uint64_t>& m_bytesRead;
};

TEST(ScannerTest, ReadsLittleMoreOfVoicesBackToBackThanTheirHeaders)
{
    constexpr std::size_t kVoices = 16;
    std::string file;
    // Each voice holds 1 MiB of data, so the file is a little over 16 MiB.
    for (std::size_t i = 0; i < kVoices; ++i)
        file += wave(1 << 20);
    std::atomic<std::uint64_t> bytesRead = 0;
    FileHandle handle(std::make_unique<CountedFile>(file, bytesRead));
    EXPECT_EQ(scanVoices(handle, [](int) { return true; }).hits.size(), kVoices);
    // Allows 16 * 16384 bytes, 256 KiB in all, about one 64th of the file. Reading even one voice
    // through would break the bound.
    EXPECT_LE(bytesRead, kVoices * 16384) << "a voice's pages past its window are skipped";
}

TEST(ScannerTest, AFailedReadEndsTheScanWithTheVoicesBeforeIt)
{
    const std::string file = plantedFile(99, 100000);
    for (std::int64_t failAt : {0, 5000, 8206, 50000, 99999}) {
        SCOPED_TRACE(failAt);
        FileHandle handle(std::make_unique<SplitTransferFile>(file, std::vector<std::size_t>{}, failAt));
        const ScanResult result = scanVoices(handle, [](int) { return true; });
        // The expected hits are those of a file cut off at the failure. A voice whose signature
        // was read before it counts with its full claimed length, and a failure at 0 leaves no
        // hits.
        EXPECT_EQ(result.hits, referenceScan(file.substr(0, static_cast<std::size_t>(failAt))).hits);
        EXPECT_FALSE(result.cancelled);
    }
}

TEST(ScannerTest, AReadFailingInTheSecondBlockKeepsTheVoicesOfTheFirst)
{
    constexpr std::size_t kBlock = 16384;
    std::string file;
    while (file.size() < 5 * kBlock)
        file += junk(900) + wave(100);
    // 16384 + 8192 = 24576, the middle of the second block. The pieces are 1044 bytes long, so
    // this falls in the junk between 24012 and 24912 and cuts no voice.
    const std::int64_t failAt = kBlock + kBlock / 2;
    FileHandle handle(std::make_unique<SplitTransferFile>(file, std::vector<std::size_t>{}, failAt));
    ScanOptions options;
    options.blockSize = kBlock;
    const ScanResult result = scanVoices(
        handle, [](int) { return true; }, options);
    const Hits before = referenceScan(file.substr(0, static_cast<std::size_t>(failAt))).hits;
    // Two empty lists would also be equal, so the first part of the file must hold voices for the
    // comparison to mean anything.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(result.hits, before);
    EXPECT_TRUE(result.readFailure.has_value());
    EXPECT_EQ(result.readFailedAt, static_cast<std::uint64_t>(failAt));
}

TEST(ScannerTest, AReadFailingWithinASkippedVoiceEndsTheScanWhereTheVoiceEnds)
{
    const std::string file = wave(20000) + junk(30000);
    FileHandle handle(std::make_unique<SplitTransferFile>(file, std::vector<std::size_t>{}, 16384));
    const ScanResult result = scanVoices(handle, [](int) { return true; });
    EXPECT_EQ(result.hits, (Hits{{0, 20044}}));
    EXPECT_TRUE(result.readFailure.has_value());
    // The voice covers 0 to 20044, and the scan jumps over the rest of it, the failing offset
    // 16384 included. The failure is met on going on behind the voice, and that is the offset
    // reported.
    EXPECT_EQ(result.readFailedAt, 20044u);
}

TEST(ScannerTest, SaysWhereAReadFailedBeforeTheEnd)
{
    std::string file;
    while (file.size() < 100000)
        file += junk(900) + wave(100);
    // 50000 lies within the voice from 49968 to 50112 and is still the offset reported, unlike a
    // failure in the skipped part of a long voice.
    for (std::int64_t failAt : {0, 5000, 8206, 50000, 99999}) {
        SCOPED_TRACE(failAt);
        FileHandle handle(std::make_unique<SplitTransferFile>(file, std::vector<std::size_t>{}, failAt));
        const ScanResult result = scanVoices(handle, [](int) { return true; });
        ASSERT_TRUE(result.readFailure.has_value());
        EXPECT_EQ(result.readFailedAt, static_cast<std::uint64_t>(failAt));
        EXPECT_EQ(result.readFailure->systemCode(), SplitTransferFile::kReadError) << "the failed read's reason";
    }
    // The last header claims 1000008 bytes, far more than the file has, so the scan ends by
    // jumping past the end. That must not look like a failed read, nor must an empty file.
    const std::string endsInAVoice = file + riffHeader(1000000);
    for (const std::string& whole : {file, endsInAVoice, std::string()}) {
        SCOPED_TRACE(whole.size());
        FileHandle handle(std::make_unique<SplitTransferFile>(whole, std::vector<std::size_t>{4096, 0, 77}));
        EXPECT_FALSE(scanVoices(handle, [](int) { return true; }).readFailure.has_value())
            << "short reads and the end are no failure";
    }
}

// Bytes before `failAt` can be read. With 0 threads the scan searches in line, which gives the
// result that scans with threads are compared with.
ScanResult scanFailingAt(const std::string& file, std::int64_t failAt, std::size_t block, std::size_t threads,
                         bool wide)
{
    FileHandle handle(std::make_unique<SplitTransferFile>(file, std::vector<std::size_t>{}, failAt));
    ScanOptions options;
    options.blockSize = block;
    options.searchThreads = threads;
    options.wide = wide;
    return scanVoices(
        handle, [](int) { return true; }, options);
}

// Junk and short voices for 64 KiB, with one longer than a window at about 30000.
std::string fileWithALongVoice()
{
    std::string file;
    while (file.size() < 30000)
        file += junk(900) + wave(100);
    // 29 pieces of 1044 bytes come first, so this voice starts at 30276, is 12044 bytes long and
    // ends at 42320.
    file += wave(12000);
    while (file.size() < 65536)
        file += junk(700) + wave(50);
    return file;
}

// Past the first blocks the threads read ahead of the windows: a block of
// theirs cut short ends the scan where the in-line one ends it.
TEST(ScannerTest, AReadFailingAheadOfTheWindowsEndsTheScanThere)
{
    const std::string file = fileWithALongVoice();
    const std::int64_t insideTheLongVoice = 36000;
    const Hits hits = referenceScan(file).hits;
    // The offset 36000 tests a failure inside a skipped voice only as long as this voice is longer
    // than a window and covers it. A change to fileWithALongVoice or to the window size that
    // breaks this shows up here.
    ASSERT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const VoiceRange& hit) {
        const auto at = static_cast<std::uint64_t>(insideTheLongVoice);
        return hit.length > kScanWindow && hit.start < at && at < hit.start + hit.length;
    }));
    for (const bool wide : {false, true}) {
        // 12289 is 3 * 4096 + 1, so the fourth block gives a single byte before it fails.
        for (const std::int64_t failAt :
             {std::int64_t{12289}, std::int64_t{20000}, insideTheLongVoice, std::int64_t{50000}, std::int64_t{65000}}) {
            SCOPED_TRACE(std::to_string(failAt) + (wide ? " by the wide rule" : ""));
            const ScanResult ahead = scanFailingAt(file, failAt, 4096, 2, wide);
            // Compares whole results, so the threads have to agree with the in-line scan on more
            // than the hits.
            EXPECT_PRED2(sameScan, ahead, scanFailingAt(file, failAt, 4096, 0, wide));
            EXPECT_EQ(ahead.hits, referenceScan(file.substr(0, static_cast<std::size_t>(failAt)), wide).hits);
            ASSERT_TRUE(ahead.readFailure.has_value());
            EXPECT_EQ(ahead.readFailure->kind(), FileErrorKind::System);
            EXPECT_EQ(ahead.readFailure->systemCode(), SplitTransferFile::kReadError);
        }
    }
}

// The fuzzer's check of where a failed read ends the scan, over a table.
TEST(ScannerTest, EndsAsTheReferenceWhereverAReadFails)
{
    const std::string longVoice = fileWithALongVoice();
    // The voices start at 0, 8194 and 8248, and the last ends at 17292. With 8205 to 8207 readable
    // bytes the second signature, which needs 8209, is cut; with 8252 it is whole and the third
    // has only 4 bytes.
    const std::string backToBack = wave(8150) + wave(10) + wave(9000) + junk(20000);
    for (const std::string& file : {longVoice, backToBack}) {
        // `backToBack` is 37292 bytes long, so for it 65000 lies past the end, and the scan must
        // finish as if no failure had been set.
        for (const std::uint64_t readable : {0, 1, 4095, 8205, 8206, 8207, 8252, 16400, 20000, 36000, 65000}) {
            for (const std::size_t block : {std::size_t{512}, std::size_t{4096}, kScanBlock}) {
                for (const std::size_t threads : {std::size_t{0}, std::size_t{2}}) {
                    for (const bool wide : {false, true}) {
                        SCOPED_TRACE(std::to_string(readable) + " of " + std::to_string(file.size()) + ", blocks of " +
                                     std::to_string(block) + ", " + std::to_string(threads) + " threads" +
                                     (wide ? ", wide" : ""));
                        const auto failAt = static_cast<std::int64_t>(readable);
                        EXPECT_PRED2(sameScan, scanFailingAt(file, failAt, block, threads, wide),
                                     referenceScanReadable(file, readable, wide));
                    }
                }
            }
        }
    }
}

TEST(ScannerTest, StopsAtTheCapacityOfTheVoiceTable)
{
    std::string exactlyFull;
    for (std::size_t i = 0; i < kVoiceCapacity; ++i)
        exactlyFull += riffHeader(8);
    // Two more voices follow the one that fills the table, so the limit is reached with voices
    // left over, and the last hit is still number kVoiceCapacity, at (kVoiceCapacity - 1) * 16.
    const ScanResult full = scanBytes(exactlyFull + riffHeader(8) + riffHeader(8));
    ASSERT_EQ(full.hits.size(), kVoiceCapacity);
    EXPECT_TRUE(full.limitReached);
    EXPECT_EQ(full.hits.back(), (VoiceRange{(kVoiceCapacity - 1) * 16, 16}));

    // Dropping the first 16 bytes removes one whole voice. The table then has one free place and
    // the scan runs to the end of the file.
    const ScanResult oneBelow = scanBytes(exactlyFull.substr(16));
    EXPECT_EQ(oneBelow.hits.size(), kVoiceCapacity - 1);
    EXPECT_FALSE(oneBelow.limitReached);
}

} // namespace
} // namespace sonavik
