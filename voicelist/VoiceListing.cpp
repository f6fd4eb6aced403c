// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/VoiceListing.h"

#include "base/AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <compare>
#include <sstream>
#include <tuple>
#include <utility>

namespace sonavik {

namespace {

// Turns a filter text into duration bounds and plain words, tests voices against them, and decides
// which of two voices comes first in a sorted list. The VoiceFilter constructor offers each word
// to addBound and keeps in lower case whatever that turns down; matches then wants every bound and
// every word met. listsBefore asks needsDetails whether compareDetails or comparePlaces applies,
// and settles missing details and ties itself.
std::optional<double> parseSeconds(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// What users call some encodings, and the encoding's name as the details give it.
constexpr std::pair<std::string_view, std::string_view> kEncodingAliases[] = {
    {"mp3", "mpeg layer iii"},
    {"mp2", "mpeg"},
    {"mp1", "mpeg"},
};

// The encoding's words, lower case, with brackets dropped: "aac (adts)" gives "aac" and "adts".
std::vector<std::string> encodingWords(const std::string& codec)
{
    std::string spaced = lowerAscii(codec);
    // Blanks take the marks' place so that words parted by a mark alone stay apart: "a,b" gives
    // "a" and "b".
    std::replace_if(
        spaced.begin(), spaced.end(), [](char c) { return c == '(' || c == ')' || c == ','; }, ' ');
    std::istringstream stream(spaced);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// `word` must be in lower case already, as the filter's words are; only the codec is lowered here.
// An alias holds for the encoding's full name alone: "mp2" fits "MPEG" but not "MPEG Layer III".
bool namesEncoding(const std::string& word, const std::string& codec)
{
    const std::string lower = lowerAscii(codec);
    for (const auto& [alias, name] : kEncodingAliases) {
        if (word == alias && lower == name)
            return true;
    }
    const std::vector<std::string> words = encodingWords(codec);
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::strong_ordering compareDetails(const VoiceDetails& a, const VoiceDetails& b, VoiceColumn column)
{
    switch (column) {
    case VoiceColumn::Encoding:
        return a.codec <=> b.codec;
    case VoiceColumn::Rate:
        return a.sampleRate <=> b.sampleRate;
    case VoiceColumn::Channels:
        return a.channels <=> b.channels;
    case VoiceColumn::Bits:
        return a.bitsPerSample <=> b.bitsPerSample;
    // On doubles <=> gives a partial ordering, which does not convert to the return type;
    // std::strong_order gives a total one.
    case VoiceColumn::Duration:
        // A voice of unknown length sorts as one of none.
        return std::strong_order(a.seconds.value_or(0.0), b.seconds.value_or(0.0));
    // False sorts before true, so the flags swap sides while the errors do not.
    case VoiceColumn::Playable:
        // Playable voices first, then the others by their reason.
        return std::tie(b.playable, a.error) <=> std::tie(a.playable, b.error);
    // Equal leaves the order to the voices' numbers in listsBefore.
    default:
        return std::strong_ordering::equal;
    }
}

std::strong_ordering comparePlaces(const VoiceTable& table, std::uint32_t a, std::uint32_t b, VoiceColumn column)
{
    if (column == VoiceColumn::Start)
        return table[a].start <=> table[b].start;
    if (column == VoiceColumn::Length)
        return table[a].length <=> table[b].length;
    return a <=> b;
}

} // namespace

bool needsDetails(VoiceColumn column)
{
    return column != VoiceColumn::Number && column != VoiceColumn::Start && column != VoiceColumn::Length;
}

VoiceFilter::VoiceFilter(const std::string& text, std::string_view secondsWord)
{
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (!addBound(word, secondsWord))
            m_words.push_back(lowerAscii(word));
    }
}

// With "s" as the seconds word, "s>=2.5" becomes a bound that is above, inclusive and 2.5. Each
// false return leaves m_bounds as it was, so "s>x" ends up among the plain words. The seconds word
// itself is compared with its case.
bool VoiceFilter::addBound(std::string_view word, std::string_view secondsWord)
{
    std::string_view rest = word;
    if (!rest.starts_with(secondsWord))
        return false;
    rest.remove_prefix(secondsWord.size());
    if (rest.empty() || (rest[0] != '<' && rest[0] != '>'))
        return false;
    Bound bound{rest[0] == '>', false, 0};
    rest.remove_prefix(1);
    if (rest.starts_with('=')) {
        bound.inclusive = true;
        rest.remove_prefix(1);
    }
    const std::optional<double> seconds = parseSeconds(rest);
    if (!seconds)
        return false;
    bound.seconds = *seconds;
    m_bounds.push_back(bound);
    return true;
}

bool VoiceFilter::matches(const std::optional<VoiceDetails>& details) const
{
    return matches(details, details ? std::string_view(details->error) : std::string_view());
}

bool VoiceFilter::matches(const std::optional<VoiceDetails>& details, std::string_view shownReason) const
{
    if (isEmpty())
        return true;
    if (!details)
        return false;
    for (const Bound& bound : m_bounds) {
        // A voice of unknown duration meets no bound, not even a "<" one; a filter of words alone
        // never gets here.
        if (!details->seconds)
            return false;
        const double seconds = *details->seconds;
        const bool inside = bound.above ? seconds > bound.seconds : seconds < bound.seconds;
        if (!inside && !(bound.inclusive && seconds == bound.seconds))
            return false;
    }
    // The filter's words were lowered when it was built, so the reason must be too for find to
    // meet them.
    const std::string reason = lowerAscii(std::string(shownReason));
    return std::all_of(m_words.begin(), m_words.end(), [&](const std::string& word) {
        return namesEncoding(word, details->codec) || reason.find(word) != std::string::npos;
    });
}

bool listsBefore(const VoiceTable& table, const std::vector<std::optional<VoiceDetails>>& details, VoiceOrder order,
                 std::uint32_t a, std::uint32_t b)
{
    std::strong_ordering compared = std::strong_ordering::equal;
    if (needsDetails(order.column)) {
        const std::optional<VoiceDetails>& da = details[a];
        const std::optional<VoiceDetails>& db = details[b];
        // Settled before the direction is looked at, so that unread voices stay last in a
        // descending list too.
        if (da.has_value() != db.has_value())
            return da.has_value();
        if (da)
            compared = compareDetails(*da, *db, order.column);
    } else {
        compared = comparePlaces(table, a, b, order.column);
    }
    // Ties go by ascending number in either direction. For a == b this gives false, as a strict
    // ordering for sorting needs.
    if (compared == 0)
        return a < b;
    return order.descending ? compared > 0 : compared < 0;
}

} // namespace sonavik
