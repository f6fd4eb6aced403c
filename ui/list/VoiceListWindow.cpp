// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/VoiceListWindow.h"

#include "platform/widgets/AppSettings.h"
#include "platform/widgets/ElidedLabel.h"
#include "platform/widgets/Handler.h"
#include "ui/list/VoiceListHost.h"
#include "ui/list/VoiceListModel.h"
#include "ui/list/VoiceListProxy.h"
#include "ui/list/VoiceListText.h"
#include "ui/list/VoiceStrip.h"
#include "ui/list/VoiceTableView.h"
#include "ui/texts/RefusalText.h"
#include "voicelist/BackgroundReader.h"
#include "voicelist/DecodedSaveRun.h"
#include "voicelist/VoicePeaksReader.h"
#include "voiceset/VoiceSaver.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

namespace sonavik {

namespace {

// Small enough that the rows on screen wait for at most one batch after a scroll.
constexpr std::size_t kDetailsBatch = 32;
// Pixels between the main window's frame and the list where showBeside() first places it.
constexpr int kGapBesideMain = 8;
// How often the status line follows a decoded save.
constexpr int kConversionPollMs = 100;
// Wide enough for a full value in the UI font, in the order of the columns.
constexpr std::array<int, kVoiceColumns> kColumnWidths = {52, 88, 64, 112, 56, 28, 40, 56, 120};
// The widest numbers of the place columns: the last voice, a start past 10 GB, a length past 1 GB.
constexpr std::array<const char*, 3> kWidestPlaces = {"65536", "99999999999", "9999999999"};
// The cell's margins and the sort indicator's room.
constexpr int kCellPadding = 16;

// The current row is bold: a column that holds its numbers in bold never cuts them.
int columnWidth(const QFont& font, int column)
{
    // The base width is a floor that the measured text can raise. Should "65536" take 45 pixels in
    // bold, column 0 needs 45 + 16 = 61 and gets that instead of its 52. Columns after the three
    // place columns keep their base width.
    const int base = kColumnWidths[static_cast<std::size_t>(column)];
    if (column >= static_cast<int>(kWidestPlaces.size()))
        return base;
    QFont bold = font;
    bold.setBold(true);
    const int needed =
        QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(kWidestPlaces[static_cast<std::size_t>(column)])) +
        kCellPadding;
    return std::max(base, needed);
}

// Folder names are the system's bytes, UTF-8 or not, both ways.
std::optional<std::string> chooseFolderByDialog(QWidget* parent, const std::string& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(parent, VoiceListWindow::tr("保存先のフォルダ"),
                                                             QFile::decodeName(QByteArray::fromStdString(start)),
                                                             QFileDialog::ShowDirsOnly);
    // The dialog gives an empty name on Cancel, which becomes nullopt so that callers can tell it
    // from a folder.
    if (chosen.isEmpty())
        return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

} // namespace

// The proxy is built on the model, so m_model must be initialized before m_rows. In the body,
// createActions() needs the table that createComponents() makes, and connectHandlers() needs the
// actions. The settings come last, so that a stored column state replaces the default widths and
// sort column.
VoiceListWindow::VoiceListWindow(VoiceListHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(host), m_model(new VoiceListModel(this)),
      m_rows(new VoiceListProxy(*m_model, this)), m_readDetails(readSetVoiceDetails),
      m_chooseFolder([this](const std::string& start) { return chooseFolderByDialog(this, start); })
{
    createComponents();
    createActions();
    connectHandlers();
    restoreSettings();
}

// Defaulted here, where the readers and the save run held by unique_ptr are complete types, as
// their deletion requires.
VoiceListWindow::~VoiceListWindow() = default;

void VoiceListWindow::createComponents()
{
    filterField = new QLineEdit(this);
    filterField->setPlaceholderText(tr("絞り込み"));
    filterField->setToolTip(filterTip());
    filterField->setClearButtonEnabled(true);

    auto* table = new VoiceTableView(this);
    table->setDragData([this] { return dragSelection(); });
    table->setDropFile([this] { return m_host.canOpenSet(); },
                       [this](const std::string& path) { m_host.openDroppedSet(path); });
    voiceView = table;
    // The model comes before the column widths, since the header has no sections to size without
    // one.
    voiceView->setModel(m_rows);
    voiceView->setSelectionBehavior(QAbstractItemView::SelectRows);
    voiceView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    voiceView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    voiceView->setWordWrap(false);
    // The context menu is built from the table's own actions, so whatever createActions() adds to
    // voiceView appears in it.
    voiceView->setContextMenuPolicy(Qt::ActionsContextMenu);
    voiceView->verticalHeader()->hide();
    // Fixed heights: the view then never asks every row for its size.
    voiceView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    voiceView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    voiceView->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < kVoiceColumns; ++column)
        voiceView->setColumnWidth(column, columnWidth(voiceView->font(), column));
    // Set before sorting is enabled, because enabling it sorts at once by the indicator. Number
    // upwards is the order that VoiceListProxy::sort() turns into the table's own, without
    // comparing rows.
    voiceView->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    voiceView->setSortingEnabled(true);

    // Neither label widens the window: a long text is cut, whole in the tooltip.
    countLabel = new ElidedLabel(this);
    statusLabel = new ElidedLabel(this);
    // The count keeps its room first; the status line takes what is left.
    statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(countLabel);
    statusLine->addWidget(statusLabel, 1);
    cancelButton = new QPushButton(tr("中止"), this);
    // Shown by convertSelection() and hidden again by finishConversion().
    cancelButton->hide();
    statusLine->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(filterField);
    layout->addWidget(voiceView);
    strip = new VoiceStrip(m_host, this);
    layout->addWidget(strip);
    layout->addLayout(statusLine);
    // Room for every column at its first width, and for the strip below them.
    resize(720, 480);
}

void VoiceListWindow::createActions()
{
    saveAction = new QAction(tr("選択した音声を保存..."), voiceView);
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+S works while the table has the focus, not from the filter field.
    saveAction->setShortcutContext(Qt::WidgetShortcut);
    voiceView->addAction(saveAction);
    wavAction = new QAction(tr("PCM WAVに変換して保存..."), voiceView);
    voiceView->addAction(wavAction);
    flacAction = new QAction(tr("FLACに変換して保存..."), voiceView);
    voiceView->addAction(flacAction);
    // On the table only: the filter field takes blanks as text.
    voiceView->installEventFilter(this);
    filterField->installEventFilter(this);
    createKeys();
}

void VoiceListWindow::createKeys()
{
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        filterField->setFocus(Qt::ShortcutFocusReason);
        filterField->selectAll();
    });
    // Esc stops a conversion that runs, else it closes the window as Ctrl+W does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // In a filter field that holds text, filterKey() takes Esc first, so that press neither
    // cancels nor closes.
    connect(escape, &QShortcut::activated, this, [this] {
        if (converting())
            cancelConversion();
        else
            close();
    });
    auto* closing = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(closing, &QShortcut::activated, this, &QWidget::close);
}

void VoiceListWindow::connectHandlers()
{
    connect(voiceView, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { runGuarded([&] { rowActivated(index); }); });
    connectHandler(saveAction, &QAction::triggered, this, [this] { saveSelection(); });
    connectHandler(wavAction, &QAction::triggered, this, [this] { convertSelection(ExportContainer::Wav); });
    connectHandler(flacAction, &QAction::triggered, this, [this] { convertSelection(ExportContainer::Flac); });
    connect(cancelButton, &QPushButton::clicked, this, &VoiceListWindow::cancelConversion);
    m_conversionTimer.setInterval(kConversionPollMs);
    connect(&m_conversionTimer, &QTimer::timeout, this, &VoiceListWindow::showConversion);
    connect(filterField, &QLineEdit::textChanged, m_rows, &VoiceListProxy::setFilterText);

    // A single shot of 0 ms gathers scrolls, layout changes and resizes of one event into one
    // preferVisible(), run after control is back in the event loop and the view knows its new
    // rows.
    m_preferTimer.setSingleShot(true);
    m_preferTimer.setInterval(0);
    connect(&m_preferTimer, &QTimer::timeout, this, &VoiceListWindow::preferVisible);
    const auto preferSoon = [this] { m_preferTimer.start(); };
    connect(voiceView->verticalScrollBar(), &QScrollBar::valueChanged, this, preferSoon);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, preferSoon);
    connect(m_rows, &QAbstractItemModel::modelReset, this, preferSoon);
    // The proxy announces a new filter or order as a layout change, and a filter changes the
    // number of rows shown.
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &VoiceListWindow::showCount);
}

// Drops the old set's reader first, then replaces model, table and counters, and starts the new
// reading last. setCurrentVoice() needs both the model and m_table in place, as it marks a row and
// looks up the voice's range for the strip.
void VoiceListWindow::setVoiceSet(const QString& name, VoiceTable table, std::uint32_t current)
{
    setWindowTitle(tr("音声の一覧 - ") + name);
    m_reader.reset();
    m_model->setVoices(table);
    m_table = table;
    m_detailsRead = 0;
    // Forgotten because the new set may start at the same voice number, which showStripVoice()
    // would otherwise take for the voice already shown.
    m_stripVoice.reset();
    setCurrentVoice(current);
    // The places are moved out of the parameter, which is possible just here: the model and
    // m_table have taken their copies above.
    startReading(table.set, std::move(table.voices));
    showCount();
}

void VoiceListWindow::setCurrentVoice(std::uint32_t voice)
{
    m_model->setCurrentVoice(voice);
    showStripVoice(voice);
    const int row = m_rows->rowOf(voice);
    // The filter hides the voice. The model and the strip have it as current all the same; there
    // is merely no row to go to.
    if (row < 0)
        return;
    // The keyboard's row follows without touching a selection made for saving.
    const QModelIndex index = m_rows->index(row, 0);
    voiceView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    voiceView->scrollTo(index);
}

// Places the window beside the main one the first time, unless restoreSettings() found a stored
// geometry; later showings leave it where the user put it.
void VoiceListWindow::showBeside(const QWidget& main)
{
    if (!m_placed) {
        const QRect frame = main.frameGeometry();
        // QRect::right() is the last pixel inside the frame, hence the 1: a frame at 100 that is
        // 400 wide has right() 499, and the list starts at 499 + 1 + 8 = 508.
        move(frame.right() + 1 + kGapBesideMain, frame.top());
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    // With the focus on the table, the blank key and Ctrl+S work at once.
    voiceView->setFocus();
    m_preferTimer.start();
}

void VoiceListWindow::followPlayer()
{
    strip->followPlayer();
}

// Peaks kept are shown at once; others are read anew, the reading of the voice before dropped.
void VoiceListWindow::showStripVoice(std::uint32_t voice)
{
    // Showing the same voice again must not restart a reading in progress. The range check guards
    // the lookups by voice below.
    if (m_stripVoice == voice || voice >= m_table.count())
        return;
    m_stripVoice = voice;
    m_peaksReader.reset();
    // Counted up even when the peaks are at hand, so that results still queued from the previous
    // voice's reader no longer match and takePeaks() drops them.
    const unsigned generation = ++m_peaksGeneration;
    const std::optional<VoiceDetails>& details = m_model->detailsOf(voice);
    // Without details the duration is unknown, and the strip is told so with nullopt.
    strip->showVoice(details ? details->seconds : std::nullopt);
    const VoiceRange place = m_table[voice];
    if (const VoicePeaks* kept = m_peaks.find(m_table.set, place)) {
        strip->setPeaks(*kept);
        return;
    }
    // The callback passes the peaks on as a queued call, so takePeaks() runs on this window's
    // thread. They are captured by value because the reference need not outlive the callback.
    m_peaksReader = std::make_unique<VoicePeaksReader>(m_table.set, place, [this, generation](const VoicePeaks& peaks) {
        QMetaObject::invokeMethod(
            this, [this, generation, peaks] { takePeaks(generation, peaks); }, Qt::QueuedConnection);
    });
}

// Peaks of a voice no longer current may still be on their way.
void VoiceListWindow::takePeaks(unsigned generation, const VoicePeaks& peaks)
{
    if (generation != m_peaksGeneration)
        return;
    strip->setPeaks(peaks);
    // Unfinished peaks are shown but not kept: showStripVoice() takes kept ones as they are and
    // starts no reader for them.
    if (peaks.finished)
        m_peaks.keep(m_table.set, m_table[m_model->currentVoice()], peaks);
}

// Gives the voices on screen in the order of the rows, by asking the view which rows lie at the
// top and bottom pixel of the viewport.
std::vector<std::uint32_t> VoiceListWindow::visibleVoices() const
{
    std::vector<std::uint32_t> voices;
    const int rows = m_rows->rowCount();
    if (rows == 0)
        return voices;
    const int first = std::max(voiceView->rowAt(0), 0);
    int last = voiceView->rowAt(voiceView->viewport()->height() - 1);
    // rowAt() gives -1 below the last row. With 5 rows of 20 pixels in a viewport of 300,
    // rowAt(299) is -1 and the last row, 4, is used.
    if (last < 0)
        last = rows - 1;
    for (int row = first; row <= last; ++row)
        voices.push_back(m_rows->voiceAt(row));
    return voices;
}

std::vector<std::uint32_t> VoiceListWindow::selectedVoices() const
{
    std::vector<std::uint32_t> voices;
    for (const QModelIndex& index : voiceView->selectionModel()->selectedRows())
        voices.push_back(m_rows->voiceAt(index.row()));
    // Sorted by voice number, so that saving, converting and dragging go in the table's order
    // however the list is sorted.
    std::sort(voices.begin(), voices.end());
    return voices;
}

bool VoiceListWindow::detailsComplete() const
{
    // An empty set is complete at once, as both sides are 0.
    return m_detailsRead == m_model->voiceCount();
}

void VoiceListWindow::rowActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const std::uint32_t voice = m_rows->voiceAt(index.row());
    const std::optional<VoiceDetails>& details = m_model->detailsOf(voice);
    // A voice whose details have not arrived is passed to the host; just one known to be
    // unplayable is refused here, with the reason in the status line.
    if (details && !details->playable) {
        // The tooltip may still list the failures of an earlier save, which do not belong to the
        // new text.
        statusLabel->setFullToolTip({});
        statusLabel->setFullText(QStringLiteral("Voice %1: ").arg(voice + 1) + tr("再生できません: ") +
                                 QString::fromStdString(unplayableText(*details)));
        return;
    }
    m_host.playVoice(voice);
}

void VoiceListWindow::saveSelection()
{
    const std::vector<std::uint32_t> voices = selectedVoices();
    if (voices.empty())
        return;
    const std::optional<std::string> folder = m_chooseFolder(m_host.saveFolder());
    if (!folder)
        return;
    // The host returns one text for each voice not saved, so the difference in sizes is the number
    // saved: 10 voices with 2 failures report 8.
    const std::vector<std::string> failures = m_host.saveVoices(voices, *folder);
    reportSaved(voices.size() - failures.size(), failures, tr("%1個の音声を保存しました"));
}

void VoiceListWindow::convertSelection(ExportContainer container)
{
    const std::vector<std::uint32_t> voices = selectedVoices();
    // One conversion at a time: a second would replace the run in m_conversion.
    if (voices.empty() || converting())
        return;
    const std::optional<std::string> folder = m_chooseFolder(m_host.saveFolder());
    if (!folder)
        return;
    m_conversion = std::make_unique<DecodedSaveRun>(m_table, voices, *folder, ExportFormat{container});
    // All three save actions stay off until finishConversion() turns them on again.
    saveAction->setEnabled(false);
    wavAction->setEnabled(false);
    flacAction->setEnabled(false);
    cancelButton->show();
    statusLabel->setFullToolTip({});
    showConversion();
    m_conversionTimer.start();
}

// Asks the run to stop and keeps it. The timer goes on polling until the run is finished, and
// finishConversion() then reports what was saved before the stop.
void VoiceListWindow::cancelConversion()
{
    if (m_conversion)
        m_conversion->cancel();
}

void VoiceListWindow::showConversion()
{
    if (m_conversion->finished()) {
        finishConversion();
        return;
    }
    // The voice in work is counted in: with 3 of 10 done the line shows 4/10.
    statusLabel->setFullText(
        tr("変換して保存しています... %1/%2").arg(m_conversion->done() + 1).arg(m_conversion->total()));
}

void VoiceListWindow::finishConversion()
{
    m_conversionTimer.stop();
    // Moved to a local so that m_conversion is empty from here on, while the results can still be
    // read; the run is destroyed at the end of the function.
    const std::unique_ptr<DecodedSaveRun> run = std::move(m_conversion);
    saveAction->setEnabled(true);
    wavAction->setEnabled(true);
    flacAction->setEnabled(true);
    cancelButton->hide();
    const QString done = run->cancelled() ? tr("中止しました: %1個の音声を変換して保存しました")
                                          : tr("%1個の音声を変換して保存しました");
    std::vector<std::string> failures;
    // A voice number is 0-based in the run and shown from 1, as in the list.
    for (const DecodedSaveFailure& failure : run->failures())
        failures.push_back("Voice " + std::to_string(failure.voice + 1) + ": " + japaneseText(failure.failure));
    reportSaved(run->saved(), failures, done);
}

// Expects a %1 in `done` for the number saved. The status line names the first failure, and the
// tooltip lists them all, one a line.
void VoiceListWindow::reportSaved(std::size_t saved, const std::vector<std::string>& failures, const QString& done)
{
    QString text = done.arg(static_cast<qsizetype>(saved));
    if (!failures.empty())
        text += tr("、%1個は失敗しました: ").arg(failures.size()) + QString::fromStdString(failures.front());
    statusLabel->setFullText(text);
    QStringList all;
    for (const std::string& failure : failures)
        all.push_back(QString::fromStdString(failure));
    // Without failures the joined text is empty, which also clears the tooltip of an earlier
    // report.
    statusLabel->setFullToolTip(all.join(QLatin1Char('\n')));
}

std::uint64_t VoiceListWindow::bytesOf(const std::vector<std::uint32_t>& voices) const
{
    // Summed in 64 bits, as the lengths of a large selection together can pass what 32 bits hold.
    std::uint64_t bytes = 0;
    for (const std::uint32_t voice : voices)
        bytes += m_model->table()[voice].length;
    return bytes;
}

// The files are written before the drag data is returned, so the URLs name existing files. Null
// means that there is nothing to drag; apart from an empty selection, the status line then tells
// why.
std::unique_ptr<QMimeData> VoiceListWindow::dragSelection()
{
    const std::vector<std::uint32_t> voices = selectedVoices();
    if (voices.empty())
        return nullptr;
    statusLabel->setFullToolTip({});
    // Checked before a folder is made or a file written. The shift by 20 gives whole MiB, cut:
    // 1,610,612,736 bytes show as 1536.
    if (const std::uint64_t bytes = bytesOf(voices); bytes > kDragLimit) {
        statusLabel->setFullText(tr("ドラッグできる音声は合計1 GiBまでです (選択した音声: %1 MiB)")
                                     .arg(static_cast<qulonglong>(bytes >> 20)));
        return nullptr;
    }
    const FileResult<std::string> folder = m_dragFolder.nextDrag();
    if (!folder) {
        statusLabel->setFullText(tr("ドラッグする音声を書き出せません: ") +
                                 QString::fromStdString(japaneseDescription(folder.error())));
        return nullptr;
    }
    const std::vector<std::string> failures = m_host.writeDraggedVoices(voices, *folder);
    // One failure gives up the whole drag, so a drop cannot deliver part of the selection
    // unnoticed.
    if (!failures.empty()) {
        statusLabel->setFullText(tr("ドラッグする音声を書き出せません: ") + QString::fromStdString(failures.front()));
        return nullptr;
    }
    QList<QUrl> files;
    // voiceFilePath() must give the names under which the host wrote the files, or the URLs would
    // point nowhere.
    for (const std::uint32_t voice : voices)
        files.push_back(
            QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(voiceFilePath(*folder, voice)))));
    auto data = std::make_unique<QMimeData>();
    data->setUrls(files);
    return data;
}

void VoiceListWindow::closeEvent(QCloseEvent* event)
{
    // Stored at each close, while the window still has its geometry. Nothing here stops a running
    // conversion.
    storeSettings();
    event->accept();
}

void VoiceListWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A taller window shows more rows, whose details may still be unread.
    m_preferTimer.start();
}

bool VoiceListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Esc reaches the field as a shortcut override first; taking it there keeps the window's Esc from closing.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key || (watched != voiceView && watched != filterField))
        return QWidget::eventFilter(watched, event);
    if (watched == filterField)
        return filterKey(*static_cast<QKeyEvent*>(event));
    // A shortcut override on the table passes through, so the window's shortcuts stay in force
    // there.
    return event->type() == QEvent::KeyPress && tableKey(*static_cast<const QKeyEvent*>(event));
}

// Esc in a filter that holds text clears it; in an empty one it closes the window as elsewhere.
bool VoiceListWindow::filterKey(QKeyEvent& key)
{
    if (key.key() != Qt::Key_Escape || key.modifiers() != Qt::NoModifier || filterField->text().isEmpty())
        return false;
    // Accepted, the override keeps the key from the window's shortcut and brings it here as a press.
    if (key.type() == QEvent::ShortcutOverride) {
        key.accept();
        return false;
    }
    // Clearing emits textChanged, by which the proxy drops the filter and the hidden rows return.
    filterField->clear();
    return true;
}

bool VoiceListWindow::tableKey(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Space || key.modifiers() != Qt::NoModifier)
        return false;
    runGuarded([this] { m_host.playOrPause(); });
    // Taken here, the key does not reach the table, where a blank would change the selection.
    return true;
}

void VoiceListWindow::startReading(const VoiceSetFile& set, std::vector<VoiceRange> places)
{
    // Without places there is nothing to read, and m_reader stays empty, which preferVisible()
    // checks.
    if (places.empty() || !m_readDetails)
        return;
    const unsigned generation = ++m_generation;
    // Taken before the places are moved into the reader below.
    const auto count = static_cast<std::uint32_t>(places.size());
    // One open of the set for all the batches, on the reader's thread alone.
    auto reader = std::make_shared<SetDetailsReader>(set, std::move(places), m_readDetails);
    // The callback holds a share of the SetDetailsReader, which thus lives as long as the callback
    // does.
    m_reader = std::make_unique<BackgroundReader>(
        count, kDetailsBatch, [this, generation, reader](const std::vector<std::uint32_t>& voices) {
            auto details = reader->read(voices);
            // The model belongs to the interface thread, so the batch is moved into a queued call
            // and added there.
            QMetaObject::invokeMethod(
                this, [this, generation, details = std::move(details)] { takeDetails(generation, details); },
                Qt::QueuedConnection);
        });
    m_preferTimer.start();
}

// Results of an earlier set's reader may still be on their way.
void VoiceListWindow::takeDetails(unsigned generation,
                                  const std::vector<std::pair<std::uint32_t, VoiceDetails>>& details)
{
    if (generation != m_generation)
        return;
    m_model->addDetails(details);
    // Counts entries, not distinct voices: detailsComplete() and the count line rely on each voice
    // being delivered once.
    m_detailsRead += static_cast<std::uint32_t>(details.size());
    showCount();
}

// Asks the reader to take the voices on screen first, leaving out those whose details are already
// there.
void VoiceListWindow::preferVisible()
{
    if (!m_reader)
        return;
    std::vector<std::uint32_t> unread;
    for (const std::uint32_t voice : visibleVoices()) {
        if (!m_model->detailsOf(voice))
            unread.push_back(voice);
    }
    m_reader->prefer(std::move(unread));
}

void VoiceListWindow::showCount()
{
    const std::uint32_t total = m_model->voiceCount();
    // The hint appears when the filter is what empties the list; an empty set shows its plain
    // count of 0.
    if (total != 0 && m_rows->rowCount() == 0 && !filterField->text().isEmpty()) {
        countLabel->setFullText(noMatchText());
        countLabel->setFullToolTip(filterTip());
        return;
    }
    countLabel->setFullToolTip({});
    // Built from up to three parts. With 500 voices, 20 of them passing the filter and 96 read, it
    // says 500 voices, 20 shown, reading 96/500; a part that has nothing to tell is left out.
    QString text = tr("%1個の音声").arg(total);
    if (m_rows->rowCount() != static_cast<int>(total))
        text += tr("のうち%1個を表示").arg(m_rows->rowCount());
    if (m_detailsRead < total)
        text += tr("、詳細を読み込み中 %1/%2").arg(m_detailsRead).arg(total);
    countLabel->setFullText(text);
}

void VoiceListWindow::restoreSettings()
{
    const AppSettings settings;
    // Fails when nothing usable is stored, and m_placed then stays false for showBeside() to
    // choose the place.
    if (restoreGeometry(settings.value(QStringLiteral("voiceList/geometry")).toByteArray()))
        m_placed = true;
    voiceView->horizontalHeader()->restoreState(settings.value(QStringLiteral("voiceList/columns")).toByteArray());
}

void VoiceListWindow::storeSettings() const
{
    AppSettings settings;
    // The keys must match those in restoreSettings(). The header's state carries widths and sort
    // column together.
    settings.setValue(QStringLiteral("voiceList/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("voiceList/columns"), voiceView->horizontalHeader()->saveState());
}

} // namespace sonavik
