// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/samplegen/VoiceSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sonavik::samplegen {

namespace {

// Builds the sound by adding sine waves. For each channel and frame it finds the gliding pitch,
// advances a running phase, sums the harmonics weighted by their nearness to the two formants, and
// applies the syllable envelope. A last pass scales the whole buffer to the common peak.
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kSyllablesPerSecond = 4.0;
constexpr double kFadeSeconds = 0.02;
constexpr int kMaxHarmonics = 30;
constexpr float kPeak = 0.5F;

// A resonance around `centre` Hz, about 150 Hz wide.
double formantGain(double frequency, double centre)
{
    // The gain is 1 at the centre, 0.8 at 75 Hz away and 0.5 at 150 Hz.
    const double distance = (frequency - centre) / 150.0;
    return 1.0 / (1.0 + distance * distance);
}

double envelope(double time, double seconds)
{
    // Swings between 0.2 and 1.0, so syllables dip without falling silent.
    const double syllable = 0.6 + 0.4 * std::sin(kTwoPi * kSyllablesPerSecond * time);
    const double fade = std::min({1.0, time / kFadeSeconds, (seconds - time) / kFadeSeconds});
    return syllable * std::max(0.0, fade);
}

} // namespace

std::vector<float> voiceSound(const VoiceShape& shape, int rate, int channels)
{
    const auto frames = static_cast<std::size_t>(shape.seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (int channel = 0; channel < channels; ++channel) {
        const double detune = 1.0 - 0.06 * channel;
        double phase = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double time = static_cast<double>(i) / rate;
            const double pitch = detune * (shape.pitchFrom + (shape.pitchTo - shape.pitchFrom) * time / shape.seconds);
            // The phase is summed step by step because the pitch changes; multiplying the current
            // pitch by the time would make the glide run too fast.
            phase += kTwoPi * pitch / rate;
            double value = 0;
            // Harmonics at or above half the sample rate would fold back as false tones. At 8000
            // Hz and a pitch of 170 Hz the loop stops after the 23rd, at 3910 Hz.
            for (int h = 1; h <= kMaxHarmonics && h * pitch < rate / 2.0; ++h)
                value += (formantGain(h * pitch, shape.formant1) + 0.5 * formantGain(h * pitch, shape.formant2)) *
                    std::sin(h * phase) / std::sqrt(h);
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] =
                static_cast<float>(value * envelope(time, shape.seconds));
        }
    }
    // One peak for all channels keeps their relative levels. Silent or empty input is left as it
    // is, avoiding a division by zero.
    float peak = 0;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    if (peak > 0)
        for (float& sample : samples)
            sample *= kPeak / peak;
    return samples;
}

} // namespace sonavik::samplegen
