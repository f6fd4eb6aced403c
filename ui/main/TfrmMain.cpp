// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TfrmMain.h"

#include "platform/file/FileHandle.h"
#include "platform/widgets/DroppedFile.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/InputDiscard.h"
#include "platform/widgets/SpeedButtonGroup.h"
#include "ui/exchange/SaveFolder.h"
#include "ui/list/VoiceListWindow.h"
#include "ui/list/VoiceStrip.h"
#include "ui/main/EMCIDeviceError.h"
#include "ui/main/LoadStatusText.h"
#include "ui/main/OpenFileDialog.h"
#include "ui/texts/RefusalText.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <optional>

TfrmMain* frmMain = nullptr;

namespace {

// Where the popup menu opens, relative to the window's outer frame.
constexpr QPoint kMenuOffset{8, 40};
// As often as a scan lets the window answer.
constexpr auto kMessageInterval = std::chrono::milliseconds(100);

} // namespace

TfrmMain::TfrmMain(std::unique_ptr<sonavik::MediaPlayer> player, QWidget* parent)
    : QWidget(parent), sonavik::DialogExchange(this), m_set(std::move(player))
{
    createComponents();
    m_set.onChange([this](sonavik::SetChange change) { showSetChange(change); });
    connectHandlers();
    createShortcuts();
    setAcceptDrops(true);
    // Where the voice list's folder dialog opens; the save dialog's list opens there too.
    strSaveDir = sonavik::rememberedSaveFolder().value_or(std::string());
    sonavik::runGuarded([this] { FormCreate(); });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate()
{
    m_set.tempVoice().removeLeftovers();
    noteFailure({});
    // The voice list's volume, as it was left, whether the list opens or not.
    mp->setVolume(sonavik::rememberedVolume());
}

void TfrmMain::FormClose()
{
    m_set.releasePlayer();
    m_set.tempVoice().remove();
    m_set.tempVoice().removeLeftovers();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A scan would otherwise read on, invisible and holding the set file's lock,
    // for a result the ending program throws away.
    bCancel = 1;
    m_closeRequested = true;
    if (frmList)
        frmList->close();
    sonavik::runGuarded([this] { FormClose(); });
    event->accept();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    m_closeRequested = false;
    QWidget::showEvent(event);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_set.canOpen() && sonavik::droppedFilePath(*event->mimeData()))
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const std::optional<std::string> path = sonavik::droppedFilePath(*event->mimeData());
    if (!m_set.canOpen() || !path)
        return;
    event->acceptProposedAction();
    // The scan runs after the drop has been answered, so the drag's source is not kept waiting.
    queueOpen(*path);
}

void TfrmMain::queueOpen(const std::string& path)
{
    QTimer::singleShot(0, this, [this, path] {
        sonavik::runGuarded([&] {
            if (isVisible() && m_set.canOpen())
                openVoiceSet(path);
        });
    });
}

void TfrmMain::cmd0Click()
{
    PopupMenu->exec(pos() + kMenuOffset);
}

void TfrmMain::mnuExitClick()
{
    close();
}

void TfrmMain::LoadVoice()
{
    const std::uint32_t number = nCurrent + 1;
    noteFailure({});
    const auto showStep = [&](sonavik::LoadStep step) { showStatus(sonavik::loadStatusText(step, number, *mp)); };
    beginLongWork();
    // The open set clears bLoaded first and sets it once the voice is in the player.
    const auto loaded = m_set.load(showStep, keepAlive());
    if (loaded)
        return;
    if (const auto* refusal = std::get_if<sonavik::PlayRefusal>(&loaded.error())) {
        const sonavik::EMCIDeviceError told(*refusal);
        noteUnplayable(told);
        throw told;
    }
    noteVoiceFailure(nCurrent, std::get<sonavik::FileError>(loaded.error()));
}

void TfrmMain::beginLongWork()
{
    m_messagesHandled = m_scanClock();
}

sonavik::CopyProgress TfrmMain::keepAlive()
{
    return [this](std::uint64_t) {
        if (m_scanClock() - m_messagesHandled >= kMessageInterval) {
            sonavik::processEventsWithoutInput();
            m_messagesHandled = m_scanClock();
        }
        return !m_closeRequested;
    };
}

void TfrmMain::showStatus(const std::string& text)
{
    showStatus(QString::fromStdString(text));
}

void TfrmMain::showStatus(const QString& text)
{
    lblStatus->setText(text);
    lblStatus->repaint();
}

void TfrmMain::noteFailure(const std::string& detail)
{
    m_lastFailure = detail;
    // With no failure to tell, the tooltip tells why the temporary voice is not where it usually is.
    lblStatus->setToolTip(QString::fromStdString(detail.empty() ? m_set.tempVoice().placeNote() : detail));
}

void TfrmMain::noteVoiceFailure(std::uint32_t index, const sonavik::FileError& error)
{
    noteFailure("Voice " + std::to_string(index + 1) + ": " + sonavik::japaneseDescription(error));
}

void TfrmMain::noteUnplayable(const sonavik::EMCIDeviceError& error)
{
    showStatus(tr("Voice %1を再生できません").arg(nCurrent + 1));
    noteFailure("Voice " + std::to_string(nCurrent + 1) + ": " + error.what());
}

void TfrmMain::connectHandlers()
{
    using sonavik::connectHandler;
    connectHandler(cmd0, &QAbstractButton::clicked, this, [this] { cmd0Click(); });
    connectHandler(cmd6, &QAbstractButton::clicked, this, [this] { cmd6Click(); });
    connectHandler(btnCancel, &QAbstractButton::clicked, this, [this] { btnCancelClick(); });
    connectHandler(cmd1, &QAbstractButton::clicked, this, [this] { cmd1Click(); });
    connectHandler(cmd2, &QAbstractButton::clicked, this, [this] { cmd2Click(); });
    connectHandler(cmd3, &QAbstractButton::clicked, this, [this] { cmd3Click(); });
    connectHandler(cmd4, &QAbstractButton::clicked, this, [this] { cmd4Click(); });
    connectHandler(cmd5, &QAbstractButton::clicked, this, [this] { cmd5Click(); });
    connectHandler(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    connectHandler(PopupMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
    // A chosen item's command runs after the menu has closed, as the next event.
    connectHandler(
        mnuOpen, &QAction::triggered, this, [this] { cmd6Click(); }, Qt::QueuedConnection);
    connectHandler(
        mnuJump, &QAction::triggered, this, [this] { mnuJumpClick(); }, Qt::QueuedConnection);
    connectHandler(
        mnuExtract, &QAction::triggered, this, [this] { mnuExtractClick(); }, Qt::QueuedConnection);
    connectHandler(
        mnuList, &QAction::triggered, this, [this] { mnuListClick(); }, Qt::QueuedConnection);
    connectHandler(mnuWide, &QAction::triggered, this, [this] { mnuWideToggled(mnuWide->isChecked()); });
    connectHandler(
        mnuExit, &QAction::triggered, this, [this] { mnuExitClick(); }, Qt::QueuedConnection);
}
