// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/VoiceStrip.h"

#include "base/TimeText.h"
#include "platform/widgets/Handler.h"
#include "ui/list/VoiceListText.h"
#include "ui/texts/RefusalText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace sonavik {

namespace {

// Draws a voice's waveform with a playhead, shows elapsed and total time, and turns clicks, drags
// and arrow keys into seeks on the host. The view works only in shares of its width and reports
// through onSeek and onStep; the strip turns those into milliseconds from the place the host
// gives. followPlayer() takes a fresh place, and between such calls the frame timer runs
// showPlace(), which reckons onward from the last one. Volume and mute go to the host and into the
// settings on each change.
constexpr int kWaveformHeight = 72;
constexpr std::int32_t kKeyStep = 5000;
// About 30 frames a second between the main window's ticks.
constexpr int kFrameInterval = 33;
// The smooth movement never runs further ahead of the last place taken than two of the main window's ticks.
constexpr std::int32_t kMostAhead = 400;
// Written by storeVolume() and read by both createComponents() and rememberedVolume(); a renamed
// key would lose the stored value.
const QString kVolumeKey = QStringLiteral("voiceList/volume");
const QString kMutedKey = QStringLiteral("voiceList/muted");

QSettings stripSettings()
{
    return QSettings(QStringLiteral("sonavik"), QStringLiteral("sonavik"));
}

// The elapsed time in tenths cut, as the playhead goes; the total as the voice list's column shows it.
QString placeText(std::optional<std::int32_t> elapsed, std::optional<double> total)
{
    const QString unknown = QStringLiteral("-:--.-");
    // The integer division drops the rest: 12399 ms gives 123 tenths, not 124. The elapsed time
    // must not be negative, as the unsigned cast would make it huge.
    const QString shown =
        elapsed ? QString::fromStdString(minutesText(static_cast<std::uint64_t>(*elapsed / 100), 1)) : unknown;
    return shown + QStringLiteral(" / ") + (total ? durationText(*total) : unknown);
}

} // namespace

WaveformView::WaveformView(QWidget* parent) : QWidget(parent)
{
    // Without a focus policy the view would never receive the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(kWaveformHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(tr("クリックかドラッグでその位置へ、←→で5秒ずつ移動"));
}

void WaveformView::setPeaks(const VoicePeaks& peaks)
{
    m_peaks = peaks;
    update();
}

void WaveformView::setPlayhead(std::optional<double> share)
{
    // The frame timer calls this about 30 times a second; an unchanged share must not cause a
    // repaint each time.
    if (share == m_playhead)
        return;
    m_playhead = share;
    update();
}

QString WaveformView::reasonText() const
{
    // The first match wins, so a file error hides a refusal, and either hides data that ended
    // early.
    if (m_peaks.fileError)
        return tr("読み込めません: ") + QString::fromStdString(japaneseText(*m_peaks.fileError));
    if (m_peaks.refusal)
        return tr("再生できません: ") + QString::fromStdString(japaneseText(*m_peaks.refusal));
    if (m_peaks.dataEnded) {
        const QString why = m_peaks.readFailure ? QString::fromStdString(japaneseText(*m_peaks.readFailure))
                                                : tr("データが壊れているか途切れています");
        return tr("ここで再生が終わります: ") + why;
    }
    if (!m_peaks.finished && m_peaks.columns.empty())
        return tr("波形を読み込み中...");
    return {};
}

double WaveformView::shareAt(int x) const
{
    // Dividing by width - 1 lets the last pixel reach exactly 1, on the same scale paintEvent()
    // uses for the playhead: at width 401, x = 200 gives 0.5. The inner max avoids dividing by
    // zero, and the clamp covers a drag that leaves the widget.
    return std::clamp(static_cast<double>(x) / std::max(width() - 1, 1), 0.0, 1.0);
}

void WaveformView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    paintPeaks(painter);
    const QString reason = reasonText();
    if (!reason.isEmpty()) {
        // The text starts where the drawn columns stop: 300 of 1000 columns at width 800 put it at
        // x = 244. If less than a third of the width remains, it takes the whole width and lies
        // over the waveform.
        const double drawn = m_peaks.total > 0 ? static_cast<double>(m_peaks.columns.size()) / m_peaks.total : 0.0;
        QRect room = rect().adjusted(static_cast<int>(drawn * width()) + 4, 0, -4, 0);
        if (room.width() < width() / 3)
            room = rect().adjusted(4, 0, -4, 0);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, reason);
    }
    if (m_playhead) {
        const int x = static_cast<int>(std::lround(*m_playhead * (width() - 1)));
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawLine(x, 0, x, height());
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // drawRect() paints one pixel beyond the rectangle's right and bottom, which would fall
        // outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Each pixel column shows the lowest and highest of the peak columns under it.
void WaveformView::paintPeaks(QPainter& painter) const
{
    const std::vector<PeakColumn>& columns = m_peaks.columns;
    if (columns.empty() || m_peaks.total == 0)
        return;
    const double middle = height() / 2.0;
    // Two pixels stay free above and below: at height 72 a peak of 1.0 lands on y = 2 and one of
    // -1.0 on y = 70.
    const double scale = height() / 2.0 - 2.0;
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawLine(0, static_cast<int>(middle), width(), static_cast<int>(middle));
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    // Scaled by the expected total, not by the columns read so far, so a partly read waveform
    // fills its own part and does not shrink as more arrives.
    const double perPixel = static_cast<double>(m_peaks.total) / width();
    for (int x = 0; x < width(); ++x) {
        const auto first = static_cast<std::size_t>(x * perPixel);
        // With 2.5 columns per pixel, x = 1 covers columns 2 to 4 and x = 2 starts at 5, so none
        // is skipped. When there are fewer columns than pixels, the max still gives each pixel one
        // column.
        const std::size_t end = std::max(first + 1, static_cast<std::size_t>((x + 1) * perPixel));
        if (first >= columns.size())
            return;
        float low = columns[first].low;
        float high = columns[first].high;
        for (std::size_t i = first + 1; i < std::min(end, columns.size()); ++i) {
            low = std::min(low, columns[i].low);
            high = std::max(high, columns[i].high);
        }
        const auto top = static_cast<int>(middle - std::clamp(high, -1.0F, 1.0F) * scale);
        const auto bottom = static_cast<int>(middle - std::clamp(low, -1.0F, 1.0F) * scale);
        painter.drawLine(x, top, x, bottom);
    }
}

void WaveformView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    setFocus(Qt::MouseFocusReason);
    runGuarded([&] { onSeek(shareAt(event->position().toPoint().x())); });
}

void WaveformView::mouseMoveEvent(QMouseEvent* event)
{
    // A move with another button held arrives here too; only a drag begun with the left button may
    // seek.
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    runGuarded([&] { onSeek(shareAt(event->position().toPoint().x())); });
}

void WaveformView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void WaveformView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const std::int32_t step = event->key() == Qt::Key_Left ? -kKeyStep : kKeyStep;
        runGuarded([&] { onStep(step); });
        return;
    }
    QWidget::keyPressEvent(event);
}

VoiceStrip::VoiceStrip(VoiceListHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    // The widgets must exist first: showPlace() and applyVolume() use them.
    createComponents();
    m_frameTimer.setInterval(kFrameInterval);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { showPlace(); });
    m_frameTimer.start();
    applyVolume();
}

void VoiceStrip::createComponents()
{
    waveform = new WaveformView(this);
    waveform->onSeek = [this](double share) { seekToShare(share); };
    waveform->onStep = [this](std::int32_t milliseconds) { step(milliseconds); };

    timeLabel = new QLabel(placeText(std::nullopt, std::nullopt), this);
    muteButton = new QToolButton(this);
    muteButton->setCheckable(true);
    muteButton->setText(tr("消音"));
    muteButton->setToolTip(tr("音を消す"));
    volumeSlider = new QSlider(Qt::Horizontal, this);
    volumeSlider->setRange(0, 100);
    volumeSlider->setMaximumWidth(140);
    volumeSlider->setToolTip(tr("音量"));

    // The range is set before the value, since a slider's default maximum of 99 would cut 100. The
    // signals are connected only afterwards, so restoring does not write the settings back.
    const QSettings settings = stripSettings();
    volumeSlider->setValue(settings.value(kVolumeKey, 100).toInt());
    muteButton->setChecked(settings.value(kMutedKey, false).toBool());
    const auto volumeChanged = [this] {
        applyVolume();
        storeVolume();
    };
    connect(volumeSlider, &QSlider::valueChanged, this, volumeChanged);
    connect(muteButton, &QToolButton::toggled, this, volumeChanged);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(timeLabel);
    controls->addStretch(1);
    controls->addWidget(muteButton);
    controls->addWidget(volumeSlider);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(waveform);
    layout->addLayout(controls);
}

void VoiceStrip::showVoice(std::optional<double> seconds)
{
    // Set before followPlayer(), which falls back on it for the total while the player has no
    // length to give.
    m_seconds = seconds;
    waveform->setPeaks({});
    followPlayer();
}

void VoiceStrip::followPlayer()
{
    m_place = m_host.playerPlace();
    m_placeTaken = m_clock();
    showPlace();
}

std::optional<std::int32_t> VoiceStrip::shownPosition() const
{
    if (!m_place.held)
        return std::nullopt;
    if (!m_place.playing)
        return m_place.position;
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock() - m_placeTaken).count();
    // Clamped before narrowing, so a long gap cannot overflow. A place of 10000 ms taken 250 ms
    // ago shows 10250; after 900 ms it waits at 10400 for the next followPlayer().
    const auto ahead = static_cast<std::int32_t>(std::clamp<std::int64_t>(since, 0, kMostAhead));
    return std::min(m_place.position + ahead, m_place.length);
}

// Each frame: a change of the transport is taken at once; a voice that plays moves on smoothly.
void VoiceStrip::showPlace()
{
    const PlayerPlace now = m_host.playerPlace();
    // While play simply goes on, the old place and its time stay, as the smooth movement is
    // counted from them. When not playing, each frame takes the place anew, so a seek then shows
    // at once.
    if (now.held != m_place.held || now.playing != m_place.playing || !now.playing) {
        m_place = now;
        m_placeTaken = m_clock();
    }
    const std::optional<std::int32_t> position = shownPosition();
    const std::optional<double> total =
        m_place.held && m_place.length > 0 ? std::optional<double>(m_place.length / 1000.0) : m_seconds;
    timeLabel->setText(placeText(position, total));
    // A length of zero gives no playhead, which also avoids dividing by it; 3000 of 12000 ms gives
    // 0.25.
    waveform->setPlayhead(position && m_place.length > 0 ? std::optional<double>(double(*position) / m_place.length)
                                                         : std::nullopt);
}

void VoiceStrip::seekToShare(double share)
{
    // Asked anew, as m_place may be older than the player's state. The followPlayer() after the
    // seek is needed because showPlace() alone keeps the old place during play.
    const PlayerPlace place = m_host.playerPlace();
    if (!place.held)
        return;
    m_host.seekVoice(static_cast<std::int32_t>(std::lround(share * place.length)));
    followPlayer();
}

void VoiceStrip::step(std::int32_t milliseconds)
{
    const PlayerPlace place = m_host.playerPlace();
    if (!place.held)
        return;
    // Counted from the player's own position, not the smoothed one, and kept inside the voice: 5 s
    // back from 3000 ms goes to 0.
    m_host.seekVoice(std::clamp(place.position + milliseconds, 0, place.length));
    followPlayer();
}

void VoiceStrip::applyVolume()
{
    // Muting leaves the slider alone, so unmuting returns to the same level.
    m_host.setVolume(muteButton->isChecked() ? 0.0F : static_cast<float>(volumeSlider->value()) / 100.0F);
}

void VoiceStrip::storeVolume() const
{
    QSettings settings = stripSettings();
    settings.setValue(kVolumeKey, volumeSlider->value());
    settings.setValue(kMutedKey, muteButton->isChecked());
}

float rememberedVolume()
{
    const QSettings settings = stripSettings();
    if (settings.value(kMutedKey, false).toBool())
        return 0.0F;
    // Here no slider limits the stored number, so it is clamped: 250 gives 1.0. With nothing
    // stored the volume is full.
    return static_cast<float>(std::clamp(settings.value(kVolumeKey, 100).toInt(), 0, 100)) / 100.0F;
}

} // namespace sonavik
