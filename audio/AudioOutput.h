// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "base/Result.h"

namespace sonavik {

class VoiceStream;

// The sound device the player drives. One stream at a time: open() makes the
// device pull from `stream` at its rate and channel count as 32-bit float
// samples, paused; start() and pause() let it pull or halt it; close() releases
// the device. The stream must outlive the open device. Called on one thread;
// the device may call the stream's render() on a thread of its own.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Refused (DeviceRefused, with the sound system's words) when the device cannot be had.
    virtual Result<void, PlayRefusal> open(VoiceStream& stream) = 0;
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void close() = 0;
    // Scales every sample the device pulls from now on, the open stream's and
    // the next ones': 0 is silence, 1 the samples as decoded.
    virtual void setVolume(float volume) = 0;
};

} // namespace sonavik
