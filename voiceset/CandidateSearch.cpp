// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/CandidateSearch.h"

#include "voiceset/Signature.h"

#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sonavik {

namespace {

constexpr std::size_t kWaveAt = 8;

bool holdsRiffAndWave(const std::byte* at)
{
    return std::memcmp(at, "RIFF", 4) == 0 && std::memcmp(at + kWaveAt, "WAVE", 4) == 0;
}

std::size_t findPlain(const std::byte* bytes, std::size_t from, std::size_t end)
{
    for (std::size_t p = from; p < end; ++p) {
        if (bytes[p] == std::byte{'R'} && bytes[p + kWaveAt] == std::byte{'W'} && holdsRiffAndWave(bytes + p))
            return p;
    }
    return end;
}

// The wide rule's candidates: a RIFF header of any form riffFormOf() knows.
// Its first byte is 'R' or 'B' and its ninth 'W' or 'X'.
bool holdsWideHeader(const std::byte* at)
{
    return riffFormOf(at) != RiffForm::None;
}

bool mayBeWideHeader(const std::byte* at)
{
    const std::byte first = at[0];
    const std::byte ninth = at[kWaveAt];
    return (first == std::byte{'R'} || first == std::byte{'B'}) && (ninth == std::byte{'W'} || ninth == std::byte{'X'});
}

std::size_t findWidePlain(const std::byte* bytes, std::size_t from, std::size_t end)
{
    for (std::size_t p = from; p < end; ++p) {
        if (mayBeWideHeader(bytes + p) && holdsWideHeader(bytes + p))
            return p;
    }
    return end;
}

#if defined(__x86_64__)

// The first position of `mask` (a bit a position from `at`) that holds the
// whole of "RIFF" and "WAVE", or 32 if none does.
std::size_t firstWhole(const std::byte* at, unsigned mask)
{
    for (; mask != 0; mask &= mask - 1) {
        const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
        if (holdsRiffAndWave(at + bit))
            return bit;
    }
    return 32;
}

// 16 positions a block: 'R' at a position and 'W' eight bytes on in the
// vector, the rest of the two words for each position that has them.
std::size_t findSse2(const std::byte* bytes, std::size_t from, std::size_t end)
{
    const __m128i r = _mm_set1_epi8('R');
    const __m128i w = _mm_set1_epi8('W');
    std::size_t p = from;
    for (; p + 16 <= end; p += 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + p));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + p + kWaveAt));
        const int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(first, r), _mm_cmpeq_epi8(second, w)));
        if (mask != 0) {
            const std::size_t at = firstWhole(bytes + p, static_cast<unsigned>(mask));
            if (at < 32)
                return p + at;
        }
    }
    return findPlain(bytes, p, end);
}

// All ones at each of the 32 positions from `at` that holds `letter` `offset` bytes on.
__attribute__((target("avx2"), always_inline)) inline __m256i holdsAvx2(const std::byte* at, std::size_t offset,
                                                                        char letter)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + offset));
    return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(letter));
}

// The first test: 'R', and 'W' eight bytes on, which random bytes hold
// together once in 64 KiB.
__attribute__((target("avx2"), always_inline)) inline __m256i candidatesAvx2(const std::byte* at)
{
    return _mm256_and_si256(holdsAvx2(at, 0, 'R'), holdsAvx2(at, kWaveAt, 'W'));
}

// The second: the other six letters of "RIFF" and "WAVE" at once, so that a
// file crowded with near misses is still searched in the vector.
__attribute__((target("avx2"), always_inline)) inline unsigned wholeAvx2(const std::byte* at)
{
    const __m256i riff =
        _mm256_and_si256(_mm256_and_si256(holdsAvx2(at, 1, 'I'), holdsAvx2(at, 2, 'F')), holdsAvx2(at, 3, 'F'));
    const __m256i wave =
        _mm256_and_si256(_mm256_and_si256(holdsAvx2(at, 9, 'A'), holdsAvx2(at, 10, 'V')), holdsAvx2(at, 11, 'E'));
    const __m256i whole = _mm256_and_si256(candidatesAvx2(at), _mm256_and_si256(riff, wave));
    return static_cast<unsigned>(_mm256_movemask_epi8(whole));
}

__attribute__((target("avx2"))) std::size_t findAvx2(const std::byte* bytes, std::size_t from, std::size_t end)
{
    std::size_t p = from;
    // One test for 128 positions; only a block that holds a candidate is looked into.
    for (; p + 128 <= end; p += 128) {
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(candidatesAvx2(bytes + p), candidatesAvx2(bytes + p + 32)),
                            _mm256_or_si256(candidatesAvx2(bytes + p + 64), candidatesAvx2(bytes + p + 96)));
        if (_mm256_testz_si256(any, any))
            continue;
        for (std::size_t part = 0; part < 128; part += 32) {
            if (const unsigned whole = wholeAvx2(bytes + p + part))
                return p + part + static_cast<std::size_t>(__builtin_ctz(whole));
        }
    }
    for (; p + 32 <= end; p += 32) {
        if (const unsigned whole = wholeAvx2(bytes + p))
            return p + static_cast<std::size_t>(__builtin_ctz(whole));
    }
    return findSse2(bytes, p, end);
}

// The wide rule's first test in the vector, for 32 positions from `at`: 'R'
// or 'B' (which differ in one bit) first, 'W' or 'X' eight bytes on.
__attribute__((target("avx2"), always_inline)) inline __m256i wideCandidatesAvx2(const std::byte* at)
{
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i rOrB = _mm256_cmpeq_epi8(_mm256_or_si256(first, _mm256_set1_epi8(0x10)), _mm256_set1_epi8('R'));
    const __m256i ninth = _mm256_or_si256(holdsAvx2(at, kWaveAt, 'W'), holdsAvx2(at, kWaveAt, 'X'));
    return _mm256_and_si256(rOrB, ninth);
}

// The first position of the 32 from `at` whose whole header is of a wide form, or 32.
__attribute__((target("avx2"))) std::size_t firstWideAvx2(const std::byte* at)
{
    auto mask = static_cast<unsigned>(_mm256_movemask_epi8(wideCandidatesAvx2(at)));
    for (; mask != 0; mask &= mask - 1) {
        const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
        if (holdsWideHeader(at + bit))
            return bit;
    }
    return 32;
}

__attribute__((target("avx2"))) std::size_t findWideAvx2(const std::byte* bytes, std::size_t from, std::size_t end)
{
    std::size_t p = from;
    // One test for 128 positions, as for the narrow rule.
    for (; p + 128 <= end; p += 128) {
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(wideCandidatesAvx2(bytes + p), wideCandidatesAvx2(bytes + p + 32)),
                            _mm256_or_si256(wideCandidatesAvx2(bytes + p + 64), wideCandidatesAvx2(bytes + p + 96)));
        if (_mm256_testz_si256(any, any))
            continue;
        for (std::size_t part = 0; part < 128; part += 32) {
            if (const std::size_t at = firstWideAvx2(bytes + p + part); at < 32)
                return p + part + at;
        }
    }
    return findWidePlain(bytes, p, end);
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

std::vector<CandidateSearch> wideSearchesForThisProcessor()
{
    std::vector<CandidateSearch> searches;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        searches.push_back({"avx2", findWideAvx2});
#endif
    searches.push_back({"plain", findWidePlain});
    return searches;
}

} // namespace

std::span<const CandidateSearch> wideCandidateSearches()
{
    static const std::vector<CandidateSearch> searches = wideSearchesForThisProcessor();
    return searches;
}

CandidateSearchFunction bestWideCandidateSearch()
{
    return wideCandidateSearches().front().find;
}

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
