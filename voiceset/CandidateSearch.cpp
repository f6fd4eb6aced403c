// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/CandidateSearch.h"

#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sonavik {

namespace {

constexpr std::size_t kSecondByte = 8;

std::size_t findPlain(const std::byte* bytes, std::size_t from, std::size_t end)
{
    for (std::size_t p = from; p < end; ++p) {
        if (bytes[p] == std::byte{'R'} && bytes[p + kSecondByte] == std::byte{'W'})
            return p;
    }
    return end;
}

#if defined(__x86_64__)

// 16 positions a block: two loads, two compares and one test.
std::size_t findSse2(const std::byte* bytes, std::size_t from, std::size_t end)
{
    const __m128i r = _mm_set1_epi8('R');
    const __m128i w = _mm_set1_epi8('W');
    std::size_t p = from;
    for (; p + 16 <= end; p += 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + p));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + p + kSecondByte));
        const int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(first, r), _mm_cmpeq_epi8(second, w)));
        if (mask != 0)
            return p + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    return findPlain(bytes, p, end);
}

// All ones at each of the 32 positions from `at` that holds 'R', with 'W' eight bytes on.
__attribute__((target("avx2"), always_inline)) inline __m256i candidatesAvx2(const std::byte* at)
{
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + kSecondByte));
    return _mm256_and_si256(_mm256_cmpeq_epi8(first, _mm256_set1_epi8('R')),
                            _mm256_cmpeq_epi8(second, _mm256_set1_epi8('W')));
}

__attribute__((target("avx2"))) std::size_t findAvx2(const std::byte* bytes, std::size_t from, std::size_t end)
{
    std::size_t p = from;
    // Candidates are rare: one test for 128 positions, and only a block that holds one is looked into.
    for (; p + 128 <= end; p += 128) {
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(candidatesAvx2(bytes + p), candidatesAvx2(bytes + p + 32)),
                            _mm256_or_si256(candidatesAvx2(bytes + p + 64), candidatesAvx2(bytes + p + 96)));
        if (!_mm256_testz_si256(any, any))
            break;
    }
    for (; p + 32 <= end; p += 32) {
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(candidatesAvx2(bytes + p)));
        if (mask != 0)
            return p + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    return findSse2(bytes, p, end);
}

#endif

std::vector<CandidateSearch> searchesForThisProcessor()
{
    std::vector<CandidateSearch> searches;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        searches.push_back({"avx2", findAvx2});
    searches.push_back({"sse2", findSse2});
#endif
    searches.push_back({"plain", findPlain});
    return searches;
}

} // namespace

std::span<const CandidateSearch> candidateSearches()
{
    static const std::vector<CandidateSearch> searches = searchesForThisProcessor();
    return searches;
}

CandidateSearchFunction bestCandidateSearch()
{
    return candidateSearches().front().find;
}

} // namespace sonavik
