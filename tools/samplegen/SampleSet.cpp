// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/samplegen/SampleSet.h"

#include "tools/samplegen/LittleEndian.h"

#include <random>
#include <string_view>

namespace sonavik::samplegen {

namespace {

using namespace std::string_view_literals;

// Lays out the archive in two passes over the same data. The first encodes each voice and appends
// its gap and wave to one body, noting where the wave begins and how long it is. The second builds
// the header from those notes and puts it in front. One random generator runs through all the
// gaps, so adding, removing or reordering a draw changes the bytes that follow.
constexpr char kArchiveMagic[] = "SVKPAK\x1a";
constexpr std::size_t kMemberNameBytes = 12;
// 8 bytes of magic, then a 4-byte version-like value of 1 and the 4-byte member count.
constexpr std::size_t kArchiveHeaderBytes = 16;
// The name is followed by a 4-byte offset and a 4-byte size, 20 bytes in all.
constexpr std::size_t kTableEntryBytes = kMemberNameBytes + 8;
// The last voice keeps this share of its bytes.
constexpr double kCutVoiceShare = 0.6;

std::string junk(std::minstd_rand& random, std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string memberName(std::size_t index)
{
    // Adding 1000 and dropping the first digit pads to three digits: index 7 becomes 1007, then
    // "007", then VOICE007.WAV. That fills the 12 bytes exactly, so no terminator follows the
    // name.
    std::string name = "VOICE" + std::to_string(1000 + index).substr(1) + ".WAV";
    name.resize(kMemberNameBytes, '\0');
    return name;
}

// What lies before member `index`: junk, now and then a RIFF that is no voice,
// and the member's own header.
std::string gapBefore(std::minstd_rand& random, std::size_t index, std::size_t memberBytes)
{
    // The first draw sets the length, 16 to 1515 bytes, and the following draws fill it.
    std::string gap = junk(random, 16 + random() % 1500);
    if (index % 4 == 2) {
        // The sv suffix keeps the embedded zeros, at which a plain C string would end. The literal
        // is split because the A of AVI would otherwise be read as another digit of the hex
        // escape.
        gap += "RIFF\x24\x00\x00\x00"
               "AVI LIST"sv;
        gap += junk(random, 40);
    }
    if (index % 4 == 3) {
        // Here data follows WAVE directly, with no fmt chunk between them.
        gap += "RIFF\x10\x00\x00\x00"
               "WAVEdata"sv;
        gap += junk(random, 24);
    }
    gap += "MEMB";
    appendLittleEndian(gap, static_cast<std::uint32_t>(memberBytes), 4);
    gap += memberName(index);
    return gap;
}

std::string archiveHeader(const std::vector<std::size_t>& offsets, const std::vector<std::size_t>& sizes)
{
    // sizeof counts the terminating zero too, which makes the magic 8 bytes long.
    std::string header(kArchiveMagic, sizeof kArchiveMagic);
    appendLittleEndian(header, 1, 4);
    appendLittleEndian(header, static_cast<std::uint32_t>(offsets.size()), 4);
    // Offsets were taken within the body, so the table adds the header's length. With 13 voices
    // that is 16 + 20 * 13 = 276, and body offset 500 is stored as 776.
    const std::size_t headerBytes = kArchiveHeaderBytes + kTableEntryBytes * offsets.size();
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        header += memberName(i);
        appendLittleEndian(header, static_cast<std::uint32_t>(headerBytes + offsets[i]), 4);
        appendLittleEndian(header, static_cast<std::uint32_t>(sizes[i]), 4);
    }
    return header;
}

} // namespace

const std::vector<SampleVoice>& sampleVoices()
{
    static const std::vector<SampleVoice> kVoices = {
        {Codec::PcmU8, 11025, 1, {0.3, 220, 260, 700, 1200}},
        {Codec::Pcm16, 22050, 2, {1.2, 140, 110, 500, 1500}},
        {Codec::Pcm24, 44100, 1, {0.8, 180, 240, 800, 1300}},
        {Codec::Pcm32, 48000, 1, {0.5, 120, 150, 400, 2000}},
        {Codec::Float, 32000, 2, {1.5, 200, 160, 650, 1100}},
        {Codec::ALaw, 8000, 1, {2.0, 130, 170, 550, 1700}},
        {Codec::MuLaw, 8000, 1, {1.0, 160, 120, 750, 1150}},
        {Codec::ImaAdpcm, 22050, 1, {2.5, 110, 150, 450, 1900}},
        {Codec::MsAdpcm, 11025, 2, {1.8, 190, 230, 600, 1000}},
        {Codec::Gsm610, 8000, 1, {3.0, 125, 95, 500, 1400}},
        {Codec::Mp3, 22050, 1, {2.2, 150, 210, 700, 1250}},
        {Codec::Extensible, 44100, 2, {0.6, 240, 200, 850, 1350}},
        {Codec::Pcm16, 16000, 1, {1.0, 170, 140, 600, 1600}},
    };
    return kVoices;
}

std::string sampleSet()
{
    // The standard fixes this generator's sequence, so the junk does not depend on the library in
    // use.
    std::minstd_rand random(20240611);
    const std::vector<SampleVoice>& voices = sampleVoices();
    std::string body;
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const SampleVoice& voice = voices[i];
        std::string wave =
            encodeWave(voice.codec, voice.rate, voice.channels, voiceSound(voice.shape, voice.rate, voice.channels));
        // The cut comes before the sizes are recorded, so the member header and the table give the
        // shortened length; only the wave's own header still states the full one.
        if (i + 1 == voices.size())
            wave.resize(static_cast<std::size_t>(static_cast<double>(wave.size()) * kCutVoiceShare));
        body += gapBefore(random, i, wave.size());
        // Taken after the gap and before the wave, so the offset points at the wave's first byte.
        offsets.push_back(body.size());
        sizes.push_back(wave.size());
        body += wave;
    }
    return archiveHeader(offsets, sizes) + body;
}

} // namespace sonavik::samplegen
