// SPDX-License-Identifier: GPL-3.0-or-later
// A player whose device takes samples as fast as the decoder gives them, so
// that a benchmark times the decoding and not the sound card.
#pragma once

#include "audio/AudioOutput.h"
#include "audio/MediaPlayer.h"
#include "audio/VoiceStream.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace sonavik::bench {

// The device as fast as the decoder goes, holding one buffer of its own.
class DrainingOutput : public AudioOutput {
public:
    Result<void, PlayRefusal> open(VoiceStream& stream) override
    {
        m_stream = &stream;
        return {};
    }
    void start() override {}
    void pause() override {}
    void close() override { m_stream = nullptr; }
    void setVolume(float) override {}

    void pull(std::size_t frames)
    {
        m_buffer.resize(frames * static_cast<std::size_t>(m_stream->channels()));
        m_stream->renderWhenReady(m_buffer.data(), frames);
    }

private:
    VoiceStream* m_stream = nullptr;
    std::vector<float> m_buffer;
};

struct DrainedPlayer {
    DrainedPlayer() : player(makeOutput()) {}

    std::unique_ptr<AudioOutput> makeOutput()
    {
        auto own = std::make_unique<DrainingOutput>();
        output = own.get();
        return own;
    }

    DrainingOutput* output = nullptr;
    MediaPlayer player;
};

} // namespace sonavik::bench
