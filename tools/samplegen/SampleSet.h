// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/samplegen/VoiceSound.h"
#include "tools/samplegen/WaveEncoder.h"

#include <string>
#include <vector>

namespace sonavik::samplegen {

struct SampleVoice {
    Codec codec;
    int rate;
    int channels;
    VoiceShape shape;
};

// The voices of the sample set, in file order: one per encoding a wave device
// plays, then a 16-bit PCM voice cut short.
const std::vector<SampleVoice>& sampleVoices();

// The sample set: a fake archive header with a table of its members, each
// voice behind a member header and junk (with a RIFF AVI header and a near
// miss of the wave signature among it), and last the cut voice, whose header
// claims more bytes than the file holds. The same bytes on every run.
std::string sampleSet();

} // namespace sonavik::samplegen
