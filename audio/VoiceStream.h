// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/WaveDecoder.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace sonavik {

// A voice on its way to the device: a reader thread of its own, which blocks
// every signal, decodes it a chunk at a time into a ring of about half a
// second, from its construction until its destruction, so that a slow read
// never holds up the device.
//
// render() runs on the device's thread and never waits. renderWhenReady(),
// rewind(), seek() and the queries run on the owner's thread. rewind(), seek()
// and the destructor need the device to have stopped pulling.
class VoiceStream {
public:
    explicit VoiceStream(std::unique_ptr<WaveDecoder> decoder);
    VoiceStream(const VoiceStream&) = delete;
    VoiceStream& operator=(const VoiceStream&) = delete;
    // Stops the reader, then releases the decoder and with it the file.
    ~VoiceStream();

    int rate() const { return m_decoder->rate(); }
    int channels() const { return m_decoder->channels(); }
    // The length the voice declares.
    std::uint64_t frames() const { return m_decoder->frames(); }

    // Fills `count` interleaved frames with what the ring holds, silence after
    // it, and counts what it took as consumed.
    void render(float* out, std::size_t count);
    // The same, once the reader has decoded the frames or found the voice's end:
    // a device that is never starved. Returns once the next frame is buffered
    // or the end is known, so that atEnd() then answers alike on every run.
    void renderWhenReady(float* out, std::size_t count);

    std::uint64_t framesConsumed() const { return m_consumed.load(std::memory_order_acquire); }
    // True once every frame the decoder delivered has been consumed, which may
    // be short of frames() when the data ends early.
    bool atEnd() const;
    // Drops what the ring holds and decodes again from the first frame.
    void rewind();
    // Drops what the ring holds and decodes from `frame` on (WaveDecoder::seek),
    // counting the frames before it as consumed. Returns at once: the reader
    // seeks, and the device gets silence until it has. `frame` at or past
    // frames(), or a place the decoder cannot go to, ends the voice.
    void seek(std::uint64_t frame);

private:
    void startReader();
    void stopReader();
    void readAhead();
    void waitForFrames(std::size_t count) const;
    std::size_t framesBuffered() const;
    void signalChange();

    std::unique_ptr<WaveDecoder> m_decoder;
    std::vector<float> m_ring;
    std::size_t m_capacity;
    // Frames since the start: written by the reader, consumed by the device.
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_consumed{0};
    std::atomic<bool> m_decoderDone{false};
    std::atomic<bool> m_stopping{false};
    // Where the reader goes before it decodes, set while it is stopped.
    std::optional<std::uint64_t> m_seekTarget;
    // Moves on at every change of the above, for the side that waits for one.
    std::atomic<std::uint32_t> m_changes{0};
    std::thread m_reader;
};

} // namespace sonavik
