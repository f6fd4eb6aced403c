// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "platform/widgets/Handler.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using sonavik::test::pcmWave;
using sonavik::test::riffHeader;
using sonavik::test::wave;

// Found by the scan, refused by the player: its fmt chunk is damaged.
const std::string kUndecodable("RIFF\x0c\x00\x00\x00WAVEfmt \xff\xff\xff\xff", 20);
// Its header claims more bytes than the set holds after it, so it cannot be read.
const std::string kCutShort = riffHeader(100000) + std::string(64, 'x');

const QString kReadFailed = QString::fromUtf8("音声の読み込みに失敗しました");

// Voice 1 and 3 play (100 and 200 ms); voice 2 cannot be decoded; voice 4 cannot be read.
class FailedPlayTest : public MainWindowFixture {
protected:
    // At 8000 Hz, 800 samples last 100 ms and 1600 last 200 ms. The cut-short voice has to come
    // last: its header claims 100000 bytes and only 64 follow, but anything appended after it
    // would count towards the missing ones.
    void openFourVoices()
    {
        chooseFile(writeFile("set.arc", "ARC0" + pcmWave(800) + kUndecodable + pcmWave(1600) + kCutShort));
        window().cmd6Click();
        // All four must be found, the two bad ones included, or the voice numbers used by the
        // tests would shift.
        ASSERT_EQ(window().nVoices, 4u);
    }

    void guarded(const std::function<void()>& handler) { sonavik::runGuarded(handler); }

    // Counts what reached the device and not what the window shows, so a voice that wrongly sounds
    // again adds a start even if the buttons look idle.
    std::size_t starts()
    {
        return static_cast<std::size_t>(std::count(clock().requests().begin(), clock().requests().end(), "start"));
    }

    // Idle on the selected voice, with nothing held that a play could sound.
    void expectIdleOn(const char* voice)
    {
        const TfrmMain& w = window();
        EXPECT_EQ(w.lblVoice->text(), QString::fromUtf8(voice));
        EXPECT_TRUE(w.cmd2->isEnabled());
        EXPECT_FALSE(w.cmd3->isEnabled());
        EXPECT_FALSE(w.cmd4->isEnabled());
        EXPECT_TRUE(w.cmd6->isEnabled());
        EXPECT_FALSE(w.Timer->isActive());
        EXPECT_EQ(w.bPlaying, 0);
        EXPECT_EQ(w.bLoaded, 0);
        EXPECT_FALSE(w.mp->isHeld());
    }
};

TEST_F(FailedPlayTest, NothingPlaysInPlaceOfAVoiceThatFails)
{
    const struct {
        const char* name;
        std::function<void()> run;
        const char* voice;
        QString status;
        std::size_t errors;
        std::size_t starts;
    } cases[] = {
        {"PlayAVoiceThatCannotBeRead",
         [&] {
             // select counts from 0 while the label counts from 1, so this is the voice shown as
             // "4".
             select(3);
             guarded([&] { window().cmd2Click(); });
         },
         "4", kReadFailed, 0, 0},
        {"PlayAfterTheSetWasRemoved",
         [&] {
             // Voice 1 plays while the set is still there, which accounts for the one start. Voice
             // 3 is sound in itself and fails only because its bytes are read when it is played,
             // after the file has gone.
             guarded([&] { window().cmd2Click(); });
             window().cmd4Click();
             std::filesystem::remove(pathOf("set.arc"));
             select(2);
             guarded([&] { window().cmd2Click(); });
         },
         "3", kReadFailed, 0, 1},
        {"ContinuousPlayIntoAVoiceThatCannotBeRead",
         [&] {
             // Voice 3 lasts 200 ms, so 250 ms run past its end and continuous play moves on to
             // voice 4.
             select(2);
             window().cmd7->click();
             guarded([&] { window().cmd2Click(); });
             playFor(250);
         },
         "4", kReadFailed, 0, 1},
        {"NextWhilePlayingIntoAVoiceThatCannotBeRead",
         [&] {
             select(2);
             guarded([&] { window().cmd2Click(); });
             guarded([&] { window().cmd5Click(); });
         },
         "4", kReadFailed, 0, 1},
        {"PlayAVoiceThePlayerRefuses",
         [&] {
             select(1);
             guarded([&] { window().cmd2Click(); });
         },
         "2", QString::fromUtf8("Voice 2を再生できません"), 1, 0},
        {"ContinuousPlayIntoAVoiceThePlayerRefuses",
         [&] {
             window().cmd7->click();
             guarded([&] { window().cmd2Click(); });
             // Here the refusal comes while time passes and not from a click, so playFor is
             // guarded as well. Voice 1 ends after 100 of the 150 ms, and voice 2 is then refused.
             guarded([&] { playFor(150); });
         },
         "2", QString::fromUtf8("Voice 2を再生できません"), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recreateWindow();
        m_shownErrors.clear();
        openFourVoices();
        c.run();
        expectIdleOn(c.voice);
        EXPECT_EQ(window().lblStatus->text(), c.status);
        EXPECT_EQ(m_shownErrors.size(), c.errors);
        EXPECT_EQ(starts(), c.starts) << "no voice played a second time";
        EXPECT_FALSE(window().lastFailure().empty());

        // Trying again must fail in the same way. If the voice played before were still held, this
        // click could sound it under the failed voice's number, and the count of starts would
        // rise.
        guarded([&] { window().cmd2Click(); });
        expectIdleOn(c.voice);
        EXPECT_EQ(starts(), c.starts) << "a second try plays nothing either";
    }
}

TEST_F(FailedPlayTest, AVoiceThatFailedCanBeLeftForOneThatPlays)
{
    openFourVoices();
    select(3);
    window().cmd2Click();
    // The selection is on the last voice, so Next wraps round to the first. The length of 100 ms
    // below confirms that voice 1 is the one playing.
    window().cmd5Click();
    window().cmd2Click();
    EXPECT_EQ(window().mp->mode(), sonavik::PlayerMode::Playing);
    EXPECT_EQ(*window().mp->length(), 100);
    EXPECT_TRUE(window().lastFailure().empty());
}

TEST_F(FailedPlayTest, TheVoiceLabelSaysWhatEachVoiceIsBeforeItPlays)
{
    openFourVoices();
    const struct {
        const char* shown;
        const char* endsWith;
    } voices[] = {
        {"PCM 16 bit\n8000 Hz, 1 ch\n0:00.10", ""},
        {"", "再生できません: "},
        {"PCM 16 bit\n8000 Hz, 1 ch\n0:00.20", ""},
        {"", "\n読み込めません: 音声がファイルの終わりを越えています"},
    };
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        select(i);
        const QString tip = window().lblVoice->toolTip();
        // A voice that plays has its whole tip compared. For one that fails, `shown` is empty and
        // only a part of the tip is looked for.
        if (*voices[i].shown)
            EXPECT_EQ(tip, QString::fromUtf8(voices[i].shown));
        else
            EXPECT_TRUE(tip.contains(QString::fromUtf8(voices[i].endsWith))) << tip.toStdString();
    }
    EXPECT_TRUE(clock().requests().empty()) << "read in place, not through the player";
}

// The sound itself, as SDL's disk driver writes it: continuous play from a
// voice into one that cannot be read plays the first voice once.
TEST_F(FailedPlayTest, TheDiskDriverHearsTheVoiceBeforeAFailedOneOnce)
{
    const std::string capture = pathOf("capture.raw");
    // SDL takes its driver from the environment when audio is initialised, so the variables are
    // set before the new player is made. The destructor goes back to the "dummy" driver, even when
    // an assertion leaves the test early.
    struct DiskDriver {
        explicit DiskDriver(const std::string& file)
        {
            ::setenv("SDL_AUDIODRIVER", "disk", 1);
            ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        }
        ~DiskDriver() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    } disk(capture);
    recreateWindow(std::make_unique<sonavik::MediaPlayer>());
    // 8-bit samples of 0xC0 decode to +0.5; silence is 0.
    constexpr std::size_t kFrames = 2400;
    chooseFile(writeFile("heard.arc", wave(std::string(kFrames, '\xC0')) + kCutShort));
    window().cmd6Click();
    ASSERT_EQ(window().nVoices, 2u);
    window().cmd7->click();
    window().cmd2Click();

    QEventLoop loop;
    QTimer watch;
    // This player runs in real time, so the test polls every 5 ms until play has ended. The single
    // shot stops the wait after 5 seconds if it never does, and expectIdleOn then reports it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!window().bPlaying)
            loop.quit();
    });
    watch.start(5);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    window().close();

    expectIdleOn("2");
    std::ifstream file(capture, std::ios::binary);
    std::vector<float> samples;
    // The capture is read as raw floats. The loop ends at the first read that cannot fill a whole
    // sample.
    for (float sample; file.read(reinterpret_cast<char*>(&sample), sizeof sample);)
        samples.push_back(sample);
    const auto heard = static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s - 0.5f) < 0.02f; }));
    // Ten percent either way allows 2160 to 2640 samples. A voice played twice would give about
    // 4800, and one never heard would give 0.
    EXPECT_GE(heard, kFrames * 9 / 10);
    EXPECT_LE(heard, kFrames * 11 / 10);
}

} // namespace
