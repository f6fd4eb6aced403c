// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/CandidateSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace sonavik {
namespace {

// Compares the fast searches for wave headers with plain byte-by-byte ones that are easy to trust
// by reading. The searches on offer are taken from their list and run over generated bytes crowded
// with whole and partial header words, from every start up to the end. A search returns the
// position of the first header that starts before `end`, or `end` itself when there is none. A
// header is 12 bytes long, so one that starts just before `end` lies mostly beyond it, and the
// buffers must be longer than `end`.
std::size_t obviousSearch(const std::vector<std::byte>& bytes, std::size_t from, std::size_t end)
{
    for (std::size_t p = from; p < end; ++p) {
        if (std::memcmp(&bytes[p], "RIFF", 4) == 0 && std::memcmp(&bytes[p + 8], "WAVE", 4) == 0)
            return p;
    }
    return end;
}

// RIFF goes with WAVE or XWMA, but RIFX, RF64 and BW64 with WAVE only, so "RIFXxxxxXWMA" must be
// passed over.
std::size_t obviousWideSearch(const std::vector<std::byte>& bytes, std::size_t from, std::size_t end)
{
    for (std::size_t p = from; p < end; ++p) {
        const auto is = [&](std::size_t at, const char* word) { return std::memcmp(&bytes[p + at], word, 4) == 0; };
        const bool wave = is(8, "WAVE");
        if ((is(0, "RIFF") && (wave || is(8, "XWMA"))) || ((is(0, "RIFX") || is(0, "RF64") || is(0, "BW64")) && wave))
            return p;
    }
    return end;
}

// Pieces of the words and a filler, so that candidates and near misses of
// every length crowd together.
std::vector<std::byte> crowdedBytes(std::uint32_t seed, std::size_t count, bool wide = false)
{
    static const char* const pieces[] = {"RIFF", "WAVE", "RIF", "WAV", "R", "W", "x", "RIFFxxxxWAVE"};
    static const char* const widePieces[] = {"RIFF", "WAVE", "RIFX", "RF64", "BW64", "XWMA", "B",
                                             "X",    "R",    "W",    "x",    "RF6",  "BW",   "RIFXxxxxXWMA"};
    // The same seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < count)
        text += wide ? widePieces[random() % std::size(widePieces)] : pieces[random() % std::size(pieces)];
    // The text may run past `count`; the copy cuts it there, so the bytes can end in the middle of
    // a word.
    std::vector<std::byte> bytes(count);
    std::memcpy(bytes.data(), text.data(), count);
    return bytes;
}

TEST(CandidateSearchTest, EverySearchOfThisProcessorFindsTheFirstCandidate)
{
    // An empty list would make the loop below check nothing, and front() needs an element.
    ASSERT_FALSE(candidateSearches().empty());
    EXPECT_EQ(bestCandidateSearch(), candidateSearches().front().find);
    for (const CandidateSearch& search : candidateSearches()) {
        SCOPED_TRACE(search.name);
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            // Exactly the readable bytes, so that the sanitizer sees any read beyond them.
            const std::size_t end = 1 + seed * 5;
            // The 14 bytes after `end` are the ones a search may read but not start a match in.
            const std::vector<std::byte> bytes = crowdedBytes(seed, end + 14);
            // Going up to `end` itself includes the empty range, for which the answer is `end`.
            // Moving the start by one byte at a time tries every alignment.
            for (std::size_t from = 0; from <= end; ++from)
                ASSERT_EQ(search.find(bytes.data(), from, end), obviousSearch(bytes, from, end)) << from;
        }
    }
}

TEST(CandidateSearchTest, EveryWideSearchFindsTheFirstHeaderOfAnyForm)
{
    ASSERT_FALSE(wideCandidateSearches().empty());
    EXPECT_EQ(bestWideCandidateSearch(), wideCandidateSearches().front().find);
    for (const CandidateSearch& search : wideCandidateSearches()) {
        SCOPED_TRACE(search.name);
        for (std::uint32_t seed = 0; seed < 60; ++seed) {
            // Ends run from 1 to 414, so short ranges and odd remainders are tried as well as long
            // ones.
            const std::size_t end = 1 + seed * 7;
            const std::vector<std::byte> bytes = crowdedBytes(seed, end + 14, true);
            for (std::size_t from = 0; from <= end; ++from)
                ASSERT_EQ(search.find(bytes.data(), from, end), obviousWideSearch(bytes, from, end)) << from;
        }
    }
}

TEST(CandidateSearchTest, FindsACandidateAtEveryOffsetOfALongRunOfNearMisses)
{
    // "RIFF" with a 'W' eight bytes on everywhere: only the placed "WAVE" completes one.
    std::vector<std::byte> nearMisses(214);
    // In each 16 bytes, RIFF at 0 has its 'W' at 8 and RIFF at 4 has its 'W' at 12, both followed
    // by "xxx" instead of "AVE".
    for (std::size_t i = 0; i < nearMisses.size(); ++i)
        nearMisses[i] = static_cast<std::byte>("RIFFRIFFWxxxWxxx"[i % 16]);
    for (const CandidateSearch& search : candidateSearches()) {
        SCOPED_TRACE(search.name);
        for (std::size_t at = 0; at < 200; ++at) {
            std::vector<std::byte> bytes = nearMisses;
            std::memcpy(&bytes[at], "RIFFxxxxWAVE", 12);
            ASSERT_EQ(search.find(bytes.data(), 0, 200), obviousSearch(bytes, 0, 200)) << at;
            // The placed header bounds the answer whatever the plain search says, so both being
            // wrong in the same way would still show.
            ASSERT_LE(search.find(bytes.data(), 0, 200), at);
            // Starting one byte past the placed header leaves only near misses, so the answer is
            // 200; with `at` 199 the range is empty.
            ASSERT_EQ(search.find(bytes.data(), at + 1, 200), obviousSearch(bytes, at + 1, 200)) << at;
        }
    }
}

} // namespace
} // namespace sonavik
