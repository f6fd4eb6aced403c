// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/VoiceStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using sonavik::VoiceStream;

// Neither the 0.0 of silence nor the 1.0 a test fills its buffer with, so the value shows where a
// frame came from. 0.25 is exact in binary, so comparing floats for equality is sound.
constexpr float kSample = 0.25F;

// Where a GatedDecoder's reads wait until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool reading = false;
    // Kept here and not in the decoder, as the decoder's destructor writes it and the test reads
    // it after the decoder is gone.
    bool destroyedWhileReading = false;

    // The gate stays open from then on, so later reads pass straight through.
    void letThrough()
    {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }

    void waitUntilReading()
    {
        std::unique_lock lock(mutex);
        // The predicate also covers a read that began before this call, whose notification would
        // otherwise be missed.
        changed.wait(lock, [this] { return reading; });
    }
};

// A mono decoder, as slow as the test wants: every read waits at the gate.
class GatedDecoder : public sonavik::WaveDecoder {
public:
    explicit GatedDecoder(Gate& gate) : WaveDecoder(8000, 1, 80000), m_gate(gate) {}
    ~GatedDecoder() override
    {
        const std::lock_guard lock(m_gate.mutex);
        m_gate.destroyedWhileReading = m_gate.reading;
    }

private:
    std::size_t decode(float* out, std::size_t count) override
    {
        std::unique_lock lock(m_gate.mutex);
        m_gate.reading = true;
        m_gate.changed.notify_all();
        // Waiting releases the mutex while `reading` stays true, so the test can see the read held
        // here and a destructor running meanwhile would record it.
        m_gate.changed.wait(lock, [this] { return m_gate.open; });
        m_gate.reading = false;
        std::fill_n(out, count, kSample);
        return count;
    }

    bool seekToStart() override { return true; }

    Gate& m_gate;
};

TEST(VoiceStreamTest, TheDeviceNeverWaitsForASlowRead)
{
    Gate gate;
    VoiceStream stream(std::make_unique<GatedDecoder>(gate));
    // From here on a read is known to be in progress, held at the gate.
    gate.waitUntilReading();
    std::vector<float> out(256, 1.0F);
    stream.render(out.data(), out.size());
    EXPECT_EQ(out, std::vector<float>(256, 0.0F)) << "silence while nothing is decoded";
    EXPECT_EQ(stream.framesConsumed(), 0u);
    EXPECT_FALSE(stream.atEnd());

    gate.letThrough();
    stream.renderWhenReady(out.data(), out.size());
    EXPECT_EQ(out, std::vector<float>(256, kSample));
    // 256 and not 512: the silence given out by the first render does not count as consumed.
    EXPECT_EQ(stream.framesConsumed(), 256u);
}

TEST(VoiceStreamTest, DestructionWaitsForTheReadInProgressBeforeTheDecoderGoes)
{
    Gate gate;
    auto stream = std::make_unique<VoiceStream>(std::make_unique<GatedDecoder>(gate));
    gate.waitUntilReading();
    // Needs its own thread: the destruction waits for a read that ends only once this thread opens
    // the gate, so on one thread the two would wait for each other.
    std::thread closing([&stream] { stream.reset(); });
    gate.letThrough();
    closing.join();
    EXPECT_FALSE(gate.destroyedWhileReading);
}

} // namespace
