// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/WaveFixture.h"
#include "tests/voiceset/ReferenceScan.h"
#include "voiceset/Scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace sonavik {

// Checks the scanner under its options: the wide rule for finding voices, the block size, the
// number of search threads, the hit callback and the limit. The tests build byte strings in
// memory, scan them through a FileHandle over a SplitTransferFile, and compare the hits with
// ranges written by hand, with those of referenceScan, or with both. Hand-made tables cover single
// header forms, while random files with planted voices and long chains of chunk headers cover
// chunk walks that cross blocks, meet or break off. The PrintTo declared here is defined in
// ScannerTest.cpp, so the two files have to be linked into one program.
void PrintTo(const VoiceRange& hit, std::ostream* out);

namespace {

using namespace test;
using namespace std::string_literals;
using Hits = std::vector<VoiceRange>;

// Passing `{}` as the options selects the narrow rule with the default block size and limit. The
// handle owns the file and lives until the scan has returned.
ScanResult scanWith(const std::string& bytes, const ScanOptions& options, const std::vector<std::size_t>& pattern = {})
{
    FileHandle file(std::make_unique<SplitTransferFile>(bytes, pattern));
    return scanVoices(
        file, [](int) { return true; }, options);
}

// Tests pass 0 threads to have the search done in line and 2 to have blocks read ahead; the hits
// have to be the same either way.
ScanOptions wideRule(std::size_t blockSize = kScanBlock, std::size_t searchThreads = defaultSearchThreads())
{
    ScanOptions options;
    options.wide = true;
    options.blockSize = blockSize;
    options.searchThreads = searchThreads;
    return options;
}

// Cuts the size to 32 bits. The voices built here are far below 4 GiB, and the result also goes
// into a 32-bit size field, as for the RIFX voice in otherFormCases.
std::uint32_t sizeOf(const std::string& voice)
{
    return static_cast<std::uint32_t>(voice.size());
}

// One file with the hits expected under each rule. A hit is a start offset and a length that
// counts from the first header byte and may reach past the end of the file.
struct WideCase {
    const char* name;
    std::string file;
    // Hits under the default options, where "fmt" has to follow "WAVE" directly.
    Hits narrow;
    // Hits with `wide` set, where other chunks may stand before the fmt chunk.
    Hits wide;
};

std::vector<WideCase> wideCases()
{
    const std::string junkFirst = waveAfterChunks(chunk("JUNK", std::string(28, '\0')), junk(100));
    // 603 is odd, so a padding byte follows the chunk body. A walk that did not step over it would
    // look for the fmt chunk one byte too early.
    const std::string bextFirst = waveAfterChunks(chunk("bext", std::string(603, 'b')), junk(40));
    const std::string listFirst = waveAfterChunks(chunk("LIST", "INFOISFT" + junk(13)), junk(60));
    const std::string inner = wave(30);
    // The inner voice starts after 12 bytes of RIFF header, 8 of JUNK header and 10 of junk, at
    // 30, and is 44 + 30 = 74 bytes long. The narrow rule sees only that one; the wide rule takes
    // the outer voice and goes on behind it.
    const std::string nested = waveAfterChunks(chunk("JUNK", junk(10) + inner), junk(20));
    // The fmt chunk begins at 12 + 8 + 65516 = 65536 here and at 65534 in the next file. It counts
    // only when it begins less than 65536 bytes from the voice's start, so this file holds no
    // voice and the next one does.
    const std::string fmtPast64KiB = waveAfterChunks(chunk("JUNK", std::string(65516, '\0')), junk(20));
    const std::string fmtBelow64KiB = waveAfterChunks(chunk("JUNK", std::string(65514, '\0')), junk(20));
    // In the two rows with a bad chunk ID a proper fmt chunk does follow, but the walk ends at an
    // ID with a control byte or a byte beyond ASCII.
    return {
        {"JunkFirst", junk(5) + junkFirst, {}, {{5, sizeOf(junkFirst)}}},
        {"BextFirstOddSizePadded",
         bextFirst + wave(10),
         {{sizeOf(bextFirst), 54}},
         {{0, sizeOf(bextFirst)}, {sizeOf(bextFirst), 54}}},
        {"ListFirst", listFirst, {}, {{0, sizeOf(listFirst)}}},
        {"FakeWaveWithoutFmt", "RIFF" + littleEndian32(40) + "WAVE" + chunk("data", junk(28)), {}, {}},
        {"IdNotAscii", "RIFF" + littleEndian32(60) + "WAVE" + chunk("JU\x80K", junk(4)) + wave(8).substr(12), {}, {}},
        {"IdWithControlByte",
         "RIFF" + littleEndian32(60) + "WAVE" + chunk("JU\nK", junk(4)) + wave(8).substr(12),
         {},
         {}},
        {"NestedVoiceIsPartOfTheOuter", nested, {{30, 74}}, {{0, sizeOf(nested)}}},
        {"FmtBeginsBefore64KiB", fmtBelow64KiB, {}, {{0, sizeOf(fmtBelow64KiB)}}},
        {"FmtBeginsAt64KiB", fmtPast64KiB, {}, {}},
        {"ChunkCutByTheEnd", "RIFF" + littleEndian32(100) + "WAVEJUNK\x20\0\0\0"s + junk(10), {}, {}},
        {"NarrowVoicesStayFound", junk(3) + wave(20) + riffHeader(8), {{3, 64}, {67, 16}}, {{3, 64}, {67, 16}}},
    };
}

// The forms of RIFF header besides RIFF WAVE, and sizes that mislead.
std::vector<WideCase> otherFormCases()
{
    const std::string rf64 = rf64Wave(wave(30));
    const std::string bw64 = rf64Wave(wave(31), "BW64");
    const std::string rifx = rifxWave(pcmWave(20));
    // The JUNK size is 6 in big-endian order. Read as little-endian it would be 0x06000000, and
    // the walk would leave the file before it came to the fmt chunk.
    const std::string junkThenRifx = "JUNK" + bigEndian32(6) + std::string(6, 'j') + rifx.substr(12);
    const std::string rifxAfterJunk = "RIFX" + bigEndian32(sizeOf(junkThenRifx) + 4) + "WAVE" + junkThenRifx;
    // The size counts "XWMA" (4), the fmt chunk (8 + 16), the dpds chunk (8 + 8) and the data
    // chunk (8 + 10), so the voice ends with its data and the junk behind it stays out.
    const std::string xwma = "RIFF" + littleEndian32(4 + 24 + 16 + 18) + "XWMA" + "fmt " + littleEndian32(16) +
        fmtBodyOf(wave(1)) + chunk("dpds", littleEndian32(4096) + littleEndian32(8192)) + chunk("data", junk(10));
    // The narrow rule adds 8 to the RIFF size in 32 bits and reports 7 bytes; the wide rule
    // measures up to the end of the data chunk.
    const std::string streamed = streamedWave(wave(40));
    // Neither size field gives a length here or in `zeroSizes`, so the voice runs to the start of
    // the next voice, or to the end of the file when none follows.
    const std::string streamedOpen = streamedWave(wave(40), 0xFFFFFFFF, 0xFFFFFFFF);
    const std::string zeroSizes = streamedWave(wave(50), 0, 0);
    const std::string ds64Unset = rf64Wave(wave(12), "RF64", ~std::uint64_t{0});
    // rf64Wave adds 36 bytes: wave(8) becomes 52 + 36 = 88 bytes, which is where the wave(4)
    // behind it starts. Wide lengths are kept in 64 bits, so the RIFX size 0xFFFFFFF9 plus 8 gives
    // 0x100000001 instead of wrapping to 1, and a claimed length of 2^40 + 8 swallows the voice
    // after it.
    return {
        {"Rf64LengthFromDs64", junk(7) + rf64 + junk(9), {}, {{7, sizeOf(rf64)}}},
        {"Bw64LengthFromDs64", bw64 + wave(4), {{sizeOf(bw64), 48}}, {{0, sizeOf(bw64)}, {sizeOf(bw64), 48}}},
        {"Ds64ClaimsMoreThanTheFile",
         rf64Wave(wave(8), "RF64", std::uint64_t{1} << 40) + wave(4),
         {{80 + 8, 48}},
         {{0, (std::uint64_t{1} << 40) + 8}}},
        {"Ds64SizeUnsetLengthFromItsData", ds64Unset + junk(5), {}, {{0, sizeOf(ds64Unset)}}},
        {"RifxFmtFirst", junk(2) + rifx, {}, {{2, sizeOf(rifx)}}},
        {"RifxSizesAreBigEndian",
         rifxAfterJunk + rifx,
         {},
         {{0, sizeOf(rifxAfterJunk)}, {sizeOf(rifxAfterJunk), sizeOf(rifx)}}},
        {"RifxSizeThatWraps", "RIFX" + bigEndian32(0xFFFFFFF9) + rifx.substr(8), {}, {{0, 0x100000001}}},
        {"Xwma", xwma + junk(3), {}, {{0, sizeOf(xwma)}}},
        {"StreamedEndsWithItsData",
         streamed + junk(6) + wave(2),
         {{0, 7}, {sizeOf(streamed) + 6, 46}},
         {{0, sizeOf(streamed)}, {sizeOf(streamed) + 6, 46}}},
        {"StreamedOpenEndsAtTheNextVoice",
         streamedOpen + junk(6) + wave(2),
         {{0, 7}, {sizeOf(streamedOpen) + 6, 46}},
         {{0, sizeOf(streamedOpen) + 6}, {sizeOf(streamedOpen) + 6, 46}}},
        {"StreamedOpenEndsAtTheFileEnd", junk(1) + zeroSizes + junk(20), {{1, 8}}, {{1, sizeOf(zeroSizes) + 20}}},
        {"StreamedWithoutData",
         "RIFF" + littleEndian32(0) + "WAVE" + chunk("fmt ", fmtBodyOf(wave(1))) + "\x01\x02",
         {{0, 8}},
         {{0, 38}}},
    };
}

TEST(ScanOptionsTest, TheWideRuleFindsEveryRiffFormAndTakesItsLengthFromWhatHoldsIt)
{
    for (const WideCase& c : otherFormCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanWith(c.file, {}).hits, c.narrow);
        EXPECT_EQ(referenceScan(c.file, true).hits, c.wide) << "the reference disagrees with the case";
        for (const std::size_t threads : {std::size_t{0}, std::size_t{2}})
            EXPECT_EQ(scanWith(c.file, wideRule(4096, threads)).hits, c.wide);
    }
}

TEST(ScanOptionsTest, EveryRiffFormIsFoundAtEveryOffsetAroundABlockEdge)
{
    const std::vector<std::string> voices = {rf64Wave(wave(30)), rifxWave(pcmWave(9)),
                                             streamedWave(wave(40), 0xFFFFFFFF, 0xFFFFFFFF) + junk(3),
                                             streamedWave(wave(20), 0), rf64Wave(wave(3), "BW64")};
    constexpr std::size_t kBlock = 4096;
    for (const std::string& voice : voices) {
        // Runs from the voice ending 2 bytes before the block's edge to it starting 2 bytes past
        // the edge, so the edge falls once between each two neighbouring bytes of the voice.
        for (std::size_t at = kBlock - voice.size() - 2; at <= kBlock + 2; ++at) {
            const std::string file = junk(at) + voice + wave(3) + junk(kBlock + 100);
            const Hits expected = referenceScan(file, true).hits;
            // One hit is the voice under test, the other the wave(3) behind it. Without this check
            // a form missed by both the reference and the scanner would pass.
            ASSERT_EQ(expected.size(), 2U);
            for (const std::size_t threads : {std::size_t{0}, std::size_t{2}}) {
                SCOPED_TRACE(voice.substr(0, 4) + " at " + std::to_string(at) + ", threads " + std::to_string(threads));
                EXPECT_EQ(scanWith(file, wideRule(kBlock, threads)).hits, expected);
                EXPECT_EQ(scanWith(file, {}).hits, referenceScan(file).hits);
            }
        }
    }
}

TEST(ScanOptionsTest, TheWideRuleFindsVoicesWhoseFmtChunkFollowsOthers)
{
    for (const WideCase& c : wideCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanWith(c.file, {}).hits, c.narrow);
        EXPECT_EQ(scanWith(c.file, wideRule()).hits, c.wide);
        EXPECT_EQ(referenceScan(c.file).hits, c.narrow) << "the reference disagrees with the case";
        EXPECT_EQ(referenceScan(c.file, true).hits, c.wide) << "the reference disagrees with the case";
    }
}

// Random bytes with voices planted whose chunk walks end in every way, many
// reaching past the window they start in.
std::string plantedWideFile(std::uint32_t seed, std::size_t size)
{
    // `size` has to exceed the longest piece, a little over 20,500 bytes, or the difference in
    // `plant` reaches zero or wraps.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    auto plant = [&](const std::string& piece) {
        const std::size_t at = random() % (size - piece.size());
        // Overwrites in place, so the size stays the same. A later piece may cut an earlier one,
        // which is why the expected hits come from the reference and not from the list of pieces.
        bytes.replace(at, piece.size(), piece);
    };
    for (int i = 0; i < 40; ++i) {
        plant(waveAfterChunks(chunk("JUNK", std::string(random() % 20000, 'j')), junk(random() % 500)));
        plant(waveAfterChunks(chunk("LIST", junk(random() % 300)) + chunk("bext", junk(random() % 301)), junk(9)));
        plant("RIFF" + littleEndian32(random() % 100000) + "WAVEJUNK" + littleEndian32(random() % 70000));
        plant("RIFF" + littleEndian32(random()) + "WAVE" + chunk("data", junk(random() % 100)));
        plant(random() % 2 ? rf64Wave(wave(random() % 300), random() % 2 ? "RF64" : "BW64", random() % 3000)
                           : rifxWave(pcmWave(random() % 200)));
        plant(streamedWave(wave(random() % 2000), random() % 2 ? 0 : 0xFFFFFFFF,
                           random() % 2 ? std::optional<std::uint32_t>(0xFFFFFFFF) : std::nullopt));
        // The "fmt " stands where the JUNK body begins, so the walk steps over it unless the
        // random size is 0.
        plant("RIFX" + bigEndian32(random()) + "WAVEJUNK" + bigEndian32(random() % 70000) + "fmt ");
    }
    return bytes;
}

TEST(ScanOptionsTest, TheWideRuleAgreesWithTheReferenceWithAnySplitOfReads)
{
    const std::vector<std::vector<std::size_t>> patterns = {{}, {1}, {8205, 0, 1}, {13, 8206, 7, 0, 0, 100}};
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        const std::string file = plantedWideFile(seed, 400000 + seed * 7919);
        const Hits expected = referenceScan(file, true).hits;
        // If both rules gave the same hits, a scan that ignored `wide` would pass the comparisons
        // below.
        EXPECT_NE(expected, referenceScan(file).hits) << "the file holds no voice of the wide rule only";
        for (const std::vector<std::size_t>& pattern : patterns) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", pattern of " + std::to_string(pattern.size()));
            EXPECT_EQ(scanWith(file, wideRule(), pattern).hits, expected);
        }
    }
}

// `count` units of `unitSize` bytes: "RIFF", size 4, "WAVE", then a JUNK
// chunk up to the next unit, so that the chunk walk from each unit runs on
// through all the units after it, two chunks a unit. The units listed in
// `fmtUnits` hold a "fmt " chunk in place of the JUNK one.
std::string chainedUnits(std::size_t count, std::size_t unitSize, const std::vector<std::size_t>& fmtUnits)
{
    std::string units;
    for (std::size_t i = 0; i < count; ++i) {
        const bool fmt = std::find(fmtUnits.begin(), fmtUnits.end(), i) != fmtUnits.end();
        // To a walk from an earlier unit, "RIFF" with size 4 is a chunk whose body is "WAVE",
        // which leads it on to the next header. As a voice, the size gives 4 + 8 = 12 bytes, so a
        // hit ends before the next unit. `unitSize` must be at least 20, or the subtraction wraps.
        units += "RIFF" + littleEndian32(4) + "WAVE" + (fmt ? "fmt " : "JUNK") +
            littleEndian32(static_cast<std::uint32_t>(unitSize - 20)) + std::string(unitSize - 20, 'x');
    }
    return units;
}

TEST(ScanOptionsTest, ChunkWalksThatMeetFindWhatEachWouldAlone)
{
    // The walks from the units more than 64 KiB before a fmt chunk find none.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"NoFmt", chainedUnits(1024, 256, {})},
        {"FmtsNearAndFarAndAVoiceAtTheEnd", chainedUnits(1024, 256, {300, 301, 700}) + junk(5000) + wave(20)},
        {"OddUnitsAcrossEveryEdge", junk(3) + chainedUnits(700, 333, {200, 650})},
        {"LongChainsAfterRandomBytes", plantedWideFile(5, 100000) + chainedUnits(400, 1000, {399})},
    };
    for (const auto& [name, file] : files) {
        // In the second file the fmt chunk of unit 300 begins 12 bytes into that unit. From unit
        // 45 it is 255 * 256 + 12 = 65292 bytes away and within reach; from unit 44 it is 65548
        // and out of reach. Walks over the same chunks can therefore end differently, and a result
        // shared between them has to respect each one's start.
        const Hits expected = referenceScan(file, true).hits;
        for (const std::size_t blockSize : {std::size_t{4096}, std::size_t{70000}, kScanBlock}) {
            for (const std::size_t threads : {std::size_t{0}, std::size_t{2}}) {
                SCOPED_TRACE(std::string(name) + ", blocks of " + std::to_string(blockSize) + ", threads " +
                             std::to_string(threads));
                EXPECT_EQ(scanWith(file, wideRule(blockSize, threads)).hits, expected);
            }
        }
    }
}

TEST(ScanOptionsTest, AWideScanOfChunkHeadersThatAllLeadOnReadsEachBlockOnce)
{
    // Every 12 bytes a candidate whose chunk walk runs through 5461 chunks.
    const std::string unit = "RIFF" + littleEndian32(4) + "WAVE";
    std::string file;
    while (file.size() < (1U << 20))
        file += unit;
    const std::size_t blockSize = 16 * 1024;
    for (const std::size_t threads : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        auto counted = std::make_unique<SplitTransferFile>(file);
        // Taken before the move. The handle then owns the object, which stays at its address, so
        // the count can be read while the handle lives.
        const SplitTransferFile& reads = *counted;
        FileHandle handle(std::move(counted));
        const ScanResult result = scanVoices(
            handle, [](int) { return true; }, wideRule(blockSize, threads));
        EXPECT_TRUE(result.hits.empty());
        EXPECT_FALSE(result.readFailure.has_value());
        // The file fills about 64 blocks and the bound is 2 * 64 + 8 = 136 transfers. Reading anew
        // for each of the 87382 candidates would go far beyond it.
        EXPECT_LE(reads.transfers(), static_cast<int>(2 * file.size() / blockSize + 8));
    }
}

TEST(ScanOptionsTest, AChunkWalkPastAFailedReadStartsNoVoice)
{
    const std::string voice = waveAfterChunks(chunk("JUNK", std::string(9000, '\0')), junk(20));
    // The voice starts at 100 and its fmt chunk at 100 + 12 + 8 + 9000 = 9120. Reads fail from
    // 5000 on, so the walk cannot confirm the voice.
    const std::string file = junk(100) + voice + junk(10000);
    FileHandle handle(std::make_unique<SplitTransferFile>(file, std::vector<std::size_t>{}, 5000));
    const ScanResult result = scanVoices(
        handle, [](int) { return true; }, wideRule());
    EXPECT_TRUE(result.hits.empty());
    EXPECT_TRUE(result.readFailure.has_value());
    EXPECT_EQ(result.readFailedAt, 5000U);
}

std::string shortestVoices(std::size_t count)
{
    std::string voices;
    voices.reserve(count * 16);
    for (std::size_t i = 0; i < count; ++i)
        voices += riffHeader(8);
    return voices;
}

TEST(ScanOptionsTest, HitsGoToTheCallerOneAtATimeWithNoLimit)
{
    const std::string file = shortestVoices(kVoiceCapacity + 3);
    ScanOptions options;
    // Under the default limit the scan would stop at kVoiceCapacity hits.
    options.limit = kNoVoiceLimit;
    Hits streamed;
    options.onHit = [&streamed](const VoiceRange& hit, std::span<const std::byte>) { streamed.push_back(hit); };
    const ScanResult result = scanWith(file, options);
    // With `onHit` set the hits go to the callback and `hits` stays empty; `found` still counts
    // them.
    EXPECT_TRUE(result.hits.empty());
    EXPECT_EQ(result.found, kVoiceCapacity + 3);
    EXPECT_FALSE(result.limitReached);
    ASSERT_EQ(streamed.size(), kVoiceCapacity + 3);
    EXPECT_EQ(streamed.back(), (VoiceRange{(kVoiceCapacity + 2) * 16, 16}));
}

TEST(ScanOptionsTest, AScanStopsAtItsLimit)
{
    ScanOptions options;
    options.limit = 3;
    const ScanResult result = scanWith(shortestVoices(5), options);
    // Five voices are there, but the fourth and fifth are neither listed nor counted in `found`.
    EXPECT_EQ(result.hits, (Hits{{0, 16}, {16, 16}, {32, 16}}));
    EXPECT_EQ(result.found, 3U);
    EXPECT_TRUE(result.limitReached);
}

} // namespace
} // namespace sonavik
