// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceExport.h"
#include "playback/DragFolder.h"
#include "voicelist/SetDetails.h"
#include "voicelist/VoicePeaksCache.h"
#include "voiceset/VoiceTable.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMimeData;
class QModelIndex;
class QPushButton;
class QTableView;

namespace sonavik {

class BackgroundReader;
class DecodedSaveRun;
class ElidedLabel;
class VoiceListHost;
class VoiceListModel;
class VoiceListProxy;
class VoicePeaksReader;
class VoiceStrip;

// The voice list: every voice of the set in one table, the current one marked.
// Details are read from the set in the background, rows on screen first. A
// double-click or Enter plays a row's voice through the host, Space pauses and
// resumes, and the selection can be saved or dragged out as .wav files; a set
// dropped onto the table opens. Ctrl+F goes to the filter, Esc there clears
// it; Esc elsewhere stops a decoded save that runs, else it closes the window,
// as Ctrl+W does. Below the table, the strip of the current voice: its
// waveform, read in the background and kept per voice, to see and seek the
// voice, and the volume. Keeps its place, size, column widths and volume in
// the settings. Interface thread only.
class VoiceListWindow : public QWidget {
    Q_OBJECT

public:
    VoiceListWindow(VoiceListHost& host, QWidget* parent = nullptr);
    ~VoiceListWindow() override;

    QLineEdit* filterField;
    QTableView* voiceView;
    // How many voices, how many shown, how many details read; or that none match the filter.
    ElidedLabel* countLabel;
    // Why a row did not play, how a save went; cut to the window's width, whole in its tooltip.
    ElidedLabel* statusLabel;
    QAction* saveAction;
    VoiceStrip* strip;
    // Save the selection decoded, as PCM WAV or FLAC, in the background.
    QAction* wavAction;
    QAction* flacAction;
    // Stops a decoded save, as Esc does; shown while one runs.
    QPushButton* cancelButton;

    // Lists a new set: `name` goes into the title; details are read from the table's set anew.
    void setVoiceSet(const QString& name, VoiceTable table, std::uint32_t current);
    // Marks `voice` (0-based) as the current one and scrolls its row into view.
    void setCurrentVoice(std::uint32_t voice);
    // Shows the window beside `main`, or where it was last time.
    void showBeside(const QWidget& main);
    // The strip takes the player's place: at each tick of the main window's timer.
    void followPlayer();

    // The voices in the table's order, with their details.
    VoiceListModel& model() { return *m_model; }
    // The rows as the view shows them, sorted and filtered.
    VoiceListProxy& rows() { return *m_rows; }
    // The voices of the rows on screen.
    std::vector<std::uint32_t> visibleVoices() const;
    // The selected voices, by number.
    std::vector<std::uint32_t> selectedVoices() const;
    // Whether every voice's details have been read.
    bool detailsComplete() const;

    void rowActivated(const QModelIndex& index);
    void saveSelection();
    // What a drag of the selected voices carries: their .wav files, written
    // into the drag folder now, as URLs. Nothing, with the status saying why,
    // when none is selected, they exceed kDragLimit or one was not written.
    std::unique_ptr<QMimeData> dragSelection();
    // Where dragged voices are written.
    const DragFolder& dragFolder() const { return m_dragFolder; }
    // Saves the selection decoded into a chosen folder, voice by voice on a
    // thread of its own; the status line tells how far it got and then how it went.
    void convertSelection(ExportContainer container);
    void cancelConversion();
    bool converting() const { return m_conversion != nullptr; }

    // How details are read from the set; tests stand in for the header reader.
    void setDetailsReader(DetailsReader reader) { m_readDetails = std::move(reader); }
    // How the save folder is chosen; tests answer in place of the dialog.
    using FolderChooser = std::function<std::optional<std::string>(const std::string& start)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Space on the table pauses and resumes rather than selecting; Esc in the filter clears it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createComponents();
    void createActions();
    void createKeys();
    bool filterKey(QKeyEvent& key);
    bool tableKey(const QKeyEvent& key);
    void connectHandlers();
    void startReading(const VoiceSetFile& set, std::vector<VoiceRange> places);
    void takeDetails(unsigned generation, const std::vector<std::pair<std::uint32_t, VoiceDetails>>& details);
    void preferVisible();
    void showCount();
    void showStripVoice(std::uint32_t voice);
    void takePeaks(unsigned generation, const VoicePeaks& peaks);
    void restoreSettings();
    void storeSettings() const;
    std::uint64_t bytesOf(const std::vector<std::uint32_t>& voices) const;
    void showConversion();
    void finishConversion();
    void reportSaved(std::size_t saved, const std::vector<std::string>& failures, const QString& done);

    VoiceListHost& m_host;
    VoiceListModel* m_model;
    VoiceListProxy* m_rows;
    std::unique_ptr<BackgroundReader> m_reader;
    // The set and voices listed, for a decoded save.
    VoiceTable m_table;
    std::unique_ptr<DecodedSaveRun> m_conversion;
    QTimer m_conversionTimer;
    std::unique_ptr<VoicePeaksReader> m_peaksReader;
    VoicePeaksCache m_peaks;
    unsigned m_peaksGeneration = 0;
    // The voice the strip shows, none after a new set.
    std::optional<std::uint32_t> m_stripVoice;
    DetailsReader m_readDetails;
    FolderChooser m_chooseFolder;
    DragFolder m_dragFolder;
    QTimer m_preferTimer;
    unsigned m_generation = 0;
    std::uint32_t m_detailsRead = 0;
    bool m_placed = false;
};

} // namespace sonavik
