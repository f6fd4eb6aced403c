// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>

namespace sonavik {

// Finds the first position p in [from, end) that holds "RIFF" at p and
// "WAVE" at p + 8, the part of the signature that does not depend on the
// chunk after it, so that only few positions need the full comparison.
// Returns end if there is none. The kSignatureLength bytes from every
// position before end must be readable.
using CandidateSearchFunction = std::size_t (*)(const std::byte* bytes, std::size_t from, std::size_t end);

struct CandidateSearch {
    const char* name;
    CandidateSearchFunction find;
};

// The fastest search this processor runs, chosen once.
CandidateSearchFunction bestCandidateSearch();

// Every search this processor runs, so that tests can compare them all.
std::span<const CandidateSearch> candidateSearches();

// The same for the wide rule: the first position that holds a RIFF header of
// any form that riffFormOf() knows.
CandidateSearchFunction bestWideCandidateSearch();
std::span<const CandidateSearch> wideCandidateSearches();

} // namespace sonavik
