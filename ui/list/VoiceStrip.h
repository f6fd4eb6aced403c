// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/list/VoiceListHost.h"
#include "voicelist/VoicePeaksReader.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QSlider;
class QToolButton;

namespace sonavik {

// The waveform of the current voice with the player's place on it: click or
// drag to seek there, Left and Right for 5 s back and on. Draws the peaks as
// they come, or why there are none.
class WaveformView : public QWidget {
    Q_OBJECT

public:
    explicit WaveformView(QWidget* parent = nullptr);

    void setPeaks(const VoicePeaks& peaks);
    const VoicePeaks& peaks() const { return m_peaks; }
    // Where the playhead is drawn, as a share of the voice (0 to 1); none while the player holds no voice.
    void setPlayhead(std::optional<double> share);
    // The words drawn where the waveform stops short, or in its place.
    QString reasonText() const;

    // The share of the voice under `x`, 0 to 1.
    double shareAt(int x) const;

    // Asks for a seek to the share of the voice under the pointer, or by a key's step of milliseconds.
    std::function<void(double share)> onSeek;
    std::function<void(std::int32_t step)> onStep;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintPeaks(QPainter& painter) const;

    VoicePeaks m_peaks;
    std::optional<double> m_playhead;
    bool m_dragging = false;
};

// The strip below the voice list's table: the current voice's waveform, the
// player's place on it and as elapsed / total time, and the volume with its
// mute. The place follows the player at each followPlayer() (the main
// window's timer) and moves on smoothly between them while it plays.
class VoiceStrip : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit VoiceStrip(VoiceListHost& host, QWidget* parent = nullptr);

    WaveformView* waveform;
    QLabel* timeLabel;
    QToolButton* muteButton;
    QSlider* volumeSlider;

    // A new current voice, `seconds` long as its header says when known; its peaks follow by setPeaks().
    void showVoice(std::optional<double> seconds);
    void setPeaks(const VoicePeaks& peaks) { waveform->setPeaks(peaks); }
    // Takes the player's place now.
    void followPlayer();
    // The place shown, in milliseconds: the last one taken, moved on by the
    // time since while the player plays; none while it holds no voice.
    std::optional<std::int32_t> shownPosition() const;

    // The time of the smooth movement; tests hold it still.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    void createComponents();
    void seekToShare(double share);
    void step(std::int32_t milliseconds);
    void showPlace();
    void applyVolume();
    void storeVolume() const;

    VoiceListHost& m_host;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    PlayerPlace m_place;
    std::chrono::steady_clock::time_point m_placeTaken;
    std::optional<double> m_seconds;
    QTimer m_frameTimer;
};

// The volume the settings remember, 0 to 1, muted or not: what the player starts with.
float rememberedVolume();

} // namespace sonavik
