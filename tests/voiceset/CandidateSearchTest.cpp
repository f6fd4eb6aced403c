// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/CandidateSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace sonavik {
namespace {

std::size_t obviousSearch(const std::vector<std::byte>& bytes, std::size_t from, std::size_t end)
{
    for (std::size_t p = from; p < end; ++p) {
        if (bytes[p] == std::byte{'R'} && bytes[p + 8] == std::byte{'W'})
            return p;
    }
    return end;
}

// Few bytes besides 'R' and 'W', so that candidates and near misses crowd together.
std::vector<std::byte> crowdedBytes(std::uint32_t seed, std::size_t count)
{
    std::mt19937 random(seed);
    std::vector<std::byte> bytes(count);
    for (std::byte& byte : bytes)
        byte = static_cast<std::byte>("RWxR"[random() % 4]);
    return bytes;
}

TEST(CandidateSearchTest, EverySearchOfThisProcessorFindsTheFirstCandidate)
{
    ASSERT_FALSE(candidateSearches().empty());
    EXPECT_EQ(bestCandidateSearch(), candidateSearches().front().find);
    for (const CandidateSearch& search : candidateSearches()) {
        SCOPED_TRACE(search.name);
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            // Exactly the readable bytes, so that the sanitizer sees any read beyond them.
            const std::size_t end = 1 + seed * 5;
            const std::vector<std::byte> bytes = crowdedBytes(seed, end + 8);
            for (std::size_t from = 0; from <= end; ++from)
                ASSERT_EQ(search.find(bytes.data(), from, end), obviousSearch(bytes, from, end)) << from;
        }
    }
}

TEST(CandidateSearchTest, FindsACandidateAtEveryOffsetOfALongRun)
{
    for (const CandidateSearch& search : candidateSearches()) {
        SCOPED_TRACE(search.name);
        for (std::size_t at = 0; at < 200; ++at) {
            std::vector<std::byte> bytes(208, std::byte{'W'});
            bytes[at] = std::byte{'R'};
            ASSERT_EQ(search.find(bytes.data(), 0, 200), at);
            ASSERT_EQ(search.find(bytes.data(), at + 1, 200), 200u);
        }
    }
}

} // namespace
} // namespace sonavik
