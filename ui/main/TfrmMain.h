// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/MediaPlayer.h"
#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"
#include "playback/OpenSet.h"
#include "playback/TempVoiceFile.h"
#include "ui/exchange/DialogExchange.h"
#include "ui/list/VoiceListHost.h"
#include "ui/main/OpenSetViews.h"
#include "voiceset/Scanner.h"
#include "voiceset/VoiceTable.h"

#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTimer;

namespace sonavik {
class AutoSizeLabel;
class EMCIDeviceError;
class FlatSpeedButton;
class OpenFileDialog;
class SpeedButtonGroup;
class VoiceListWindow;

// The setting of the popup item that makes the next open scan by the wide rule.
inline constexpr char kWideScanKey[] = "scan/wide";
} // namespace sonavik

// The main window. Runs its commands on the open set, which holds the voice
// table, the player and the transport's state, and shows what they leave; its
// historical fields are views of that set. As its DialogExchange it holds the
// fields through which the dialogs hand back their results, and as
// VoiceListHost the transport and saving the voice list asks for; it tells the
// list of the set's changes. Every handler runs on the interface thread.
class TfrmMain : public QWidget, public sonavik::DialogExchange, public sonavik::VoiceListHost {
    Q_OBJECT

    // First, so that it is made before the views of it below.
    sonavik::OpenSet m_set;

public:
    explicit TfrmMain(std::unique_ptr<sonavik::MediaPlayer> player = std::make_unique<sonavik::MediaPlayer>(),
                      QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Components, in the order of the window's design. The player is the open set's.
    sonavik::MediaPlayer* const mp = &m_set.player();
    QLabel* lblVoiceSet;
    sonavik::FlatSpeedButton* cmd1;
    sonavik::FlatSpeedButton* cmd2;
    sonavik::FlatSpeedButton* cmd3;
    sonavik::FlatSpeedButton* cmd4;
    sonavik::FlatSpeedButton* cmd5;
    sonavik::FlatSpeedButton* cmd6;
    sonavik::FlatSpeedButton* cmd8;
    sonavik::AutoSizeLabel* Label1;
    sonavik::AutoSizeLabel* lblVoice;
    sonavik::AutoSizeLabel* Label3;
    sonavik::AutoSizeLabel* lblTime;
    sonavik::FlatSpeedButton* cmd7;
    std::unique_ptr<sonavik::OpenFileDialog> OpenDialog;
    sonavik::AutoSizeLabel* Label5;
    sonavik::AutoSizeLabel* lblTotal;
    sonavik::AutoSizeLabel* Label7;
    sonavik::FlatSpeedButton* cmd0;
    QMenu* PopupMenu;
    // The open command, as cmd6, and the sets opened last (recentSets()).
    QAction* mnuOpen;
    QMenu* mnuRecent;
    QAction* mnuExtract;
    QAction* mnuList;
    QFrame* Bevel1;
    QLabel* lblStatus;
    QPushButton* btnCancel;
    QTimer* Timer;
    QAction* mnuJump;
    QAction* mnuSeparator;
    QAction* mnuWide;
    QAction* mnuExit;

    // Event handlers.
    void cmd6Click();
    void cmd0Click();
    void btnCancelClick();
    void cmd2Click();
    void cmd3Click();
    void cmd4Click();
    void TimerTimer();
    void FormCreate();
    void FormClose();
    void cmd1Click();
    void cmd5Click();
    void mnuJumpClick();
    void mnuExitClick();
    void mnuExtractClick();
    void mnuListClick();
    void mnuWideToggled(bool checked);
    void PopupMenuPopup();

    // The voice list, created when it is first opened.
    sonavik::VoiceListWindow* frmList = nullptr;

    // What the voice list asks for.
    void playVoice(std::uint32_t voice) override;
    void playOrPause() override;
    std::vector<std::string> saveVoices(const std::vector<std::uint32_t>& voices, const std::string& folder) override;
    std::string saveFolder() const override;
    sonavik::PlayerPlace playerPlace() const override;
    void seekVoice(std::int32_t position) override;
    void setVolume(float volume) override;
    std::vector<std::string> writeDraggedVoices(const std::vector<std::uint32_t>& voices,
                                                const std::string& folder) override;
    bool canOpenSet() const override { return m_set.canOpen(); }
    void openDroppedSet(const std::string& path) override { queueOpen(path); }

    // The voice table, the open set's.
    sonavik::FieldView<sonavik::VoiceSetPathField> strVoiceSet{m_set};
    sonavik::FieldView<sonavik::VoiceCountField> nVoices{m_set};
    sonavik::ColumnView<&sonavik::VoiceRange::start> dwStart{m_set};
    sonavik::ColumnView<&sonavik::VoiceRange::length> dwLength{m_set};
    sonavik::FieldView<sonavik::CurrentVoiceField> nCurrent{m_set};

    // The transport's state and whether the current voice is in the player, the open set's.
    sonavik::FieldView<sonavik::PlayingField> bPlaying{m_set};
    sonavik::FieldView<sonavik::LoadedField> bLoaded{m_set};
    std::uint8_t bCancel = 0;

    // Brings the current voice into the player through the temporary file. On
    // failure bLoaded is 0 and the player holds no file; the status line says
    // so and lastFailure() why. EMCIDeviceError from the player passes on.
    void LoadVoice();
    // Shows the player's position in lblTime.
    void ShowTime();
    // Saves voice i (0-based) into strSaveDir; false, with the failure text shown, when it was not written whole.
    std::vector<sonavik::SaveFailure> SaveVoices(const std::vector<std::uint32_t>& voices, sonavik::SaveRun run);

    // Opens the set file that the open command scans; tests put a file of their own in its place.
    void setSetOpener(sonavik::OpenSet::Opener opener) { m_set.setOpener(std::move(opener)); }

    // The open command's steps after its dialog: scans the file at `path` (any
    // bytes, as the file system names it) and takes its voices as the voice set.
    void openVoiceSet(const std::string& path);
    // Runs openVoiceSet once the current event is done, unless by then the
    // window has closed or the set cannot be opened (a scan, load or save
    // runs, or a voice plays or is paused).
    void queueOpen(const std::string& path);

    // What went wrong in the last open, load or save that failed, for the
    // status line's tooltip: which voice and why ("Voice 2: /a/00002.wav: the
    // disk is full"). Empty when the last such command succeeded.
    const std::string& lastFailure() const { return m_lastFailure; }
    // The temporary voice file of this window.
    const sonavik::TempVoiceFile& tempVoice() const { return m_set.tempVoice(); }

    // The time of scans, loads and saves, so that tests can stand in for a slow disk.
    void setScanClock(sonavik::ScanClock clock) { m_scanClock = std::move(clock); }

protected:
    // Closing also cancels a running scan: its result would be thrown away.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A file dropped onto the window opens as the open command opens it, while
    // the set can be opened; any other drop is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createComponents();
    void createLabels();
    void createButtons();
    void createMenu();
    void createShortcuts();
    void pressFocusedOrPlay();
    void connectHandlers();

    void showStatus(const std::string& text);
    void showStatus(const QString& text);
    // Starts the clock of a load or a save command, however many voices it copies.
    void beginLongWork();
    // The progress of a long load or save: every 100 ms from beginLongWork on it
    // handles the pending messages without user input, and it cancels the work
    // once a close or a stop signal asked the window to close.
    sonavik::CopyProgress keepAlive();
    void noteFailure(const std::string& detail);
    void noteVoiceFailure(std::uint32_t index, const sonavik::FileError& error);
    void noteUnplayable(const sonavik::EMCIDeviceError& error);
    bool showScanProgress(int percent, int& shownPercent);
    void showScanningButtons();
    void showScanEndButtons(bool voicesLoaded);
    void showVoiceSetItems(bool voicesLoaded);
    void endScan(const sonavik::ScanResult& result);
    void endUnopened();
    void showSetChange(sonavik::SetChange change);
    void showVoiceSet();
    void showRecentSets();

    void showPlayingButtons();
    void showPausedButtons();
    void showSteppingButtons();
    void showIdleButtons();
    void enableTimer();
    void stepTo(std::uint32_t voice);
    void showCurrentVoice();
    std::string currentVoiceDetails() const;
    void endVoice();
    void jumpTo(std::uint32_t chosen);
    void showInList(sonavik::SetChange change);
    std::uint32_t lastVoiceAtMost(std::uint32_t index) const;

    std::unique_ptr<sonavik::SpeedButtonGroup> m_repeatGroup;
    sonavik::ScanClock m_scanClock = [] { return std::chrono::steady_clock::now(); };
    std::string m_lastFailure;
    bool m_closeRequested = false;
    std::chrono::steady_clock::time_point m_messagesHandled;
};

extern TfrmMain* frmMain;
