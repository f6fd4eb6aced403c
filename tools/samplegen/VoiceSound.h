// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace sonavik::samplegen {

// A voiced, speech-like sound: a gliding pitch whose harmonics are shaped by
// two formants, in syllables of about a quarter second.
struct VoiceShape {
    double seconds;
    double pitchFrom;
    double pitchTo;
    double formant1;
    double formant2;
};

// Interleaved samples with a peak of about 0.5. Each further channel is a
// little lower in pitch, so that no two channels are the same.
std::vector<float> voiceSound(const VoiceShape& shape, int rate, int channels);

} // namespace sonavik::samplegen
