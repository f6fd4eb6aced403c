// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/TfrmList.h"

#include "platform/widgets/Handler.h"
#include "ui/list/FolderDialog.h"
#include "ui/list/VoiceListHost.h"
#include "ui/list/VoiceListModel.h"
#include "ui/texts/RefusalText.h"
#include "voicelist/BackgroundReader.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

namespace sonavik {

namespace {

// Small enough that the rows on screen wait for at most one batch after a scroll.
constexpr std::size_t kDetailsBatch = 32;
constexpr int kGapBesideMain = 8;
// Wide enough for a full value in the UI font, in the order of the columns.
constexpr std::array<int, kVoiceColumns> kColumnWidths = {52, 88, 64, 112, 56, 28, 40, 56, 120};
const char* const kFilterTip = "形式の一部 (PCM, ADPCM, MP3 ...) か、時間の範囲 (秒>10, 秒<=2.5) で"
                               "絞り込みます。空白で区切ると全部に合う音声だけが残ります。";

QSettings listSettings()
{
    return QSettings(QStringLiteral("sonavik"), QStringLiteral("sonavik"));
}

} // namespace

TfrmList::TfrmList(VoiceListHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(host), m_model(new VoiceListModel(this)), m_readDetails(readSetVoiceDetails),
      m_chooseFolder([this](const std::string& start) { return FolderDialog(this).choose(start); })
{
    createComponents();
    createActions();
    connectHandlers();
    restoreSettings();
}

TfrmList::~TfrmList() = default;

void TfrmList::createComponents()
{
    edtFilter = new QLineEdit(this);
    edtFilter->setPlaceholderText(QString::fromUtf8("絞り込み"));
    edtFilter->setToolTip(QString::fromUtf8(kFilterTip));
    edtFilter->setClearButtonEnabled(true);

    grdVoices = new QTableView(this);
    grdVoices->setModel(m_model);
    grdVoices->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVoices->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdVoices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVoices->setWordWrap(false);
    grdVoices->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdVoices->verticalHeader()->hide();
    // Fixed heights: the view then never asks every row for its size.
    grdVoices->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdVoices->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    grdVoices->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < kVoiceColumns; ++column)
        grdVoices->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    grdVoices->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    grdVoices->setSortingEnabled(true);

    lblCount = new QLabel(this);
    lblStatus = new QLabel(this);
    lblStatus->setTextFormat(Qt::PlainText);
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(lblCount);
    statusLine->addWidget(lblStatus, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(edtFilter);
    layout->addWidget(grdVoices);
    layout->addLayout(statusLine);
    resize(640, 400);
}

void TfrmList::createActions()
{
    actSave = new QAction(QString::fromUtf8("選択した音声を保存..."), grdVoices);
    actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSave->setShortcutContext(Qt::WidgetShortcut);
    grdVoices->addAction(actSave);
    // On the table only: the filter field takes blanks as text.
    grdVoices->installEventFilter(this);
}

void TfrmList::connectHandlers()
{
    connect(grdVoices, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { runGuarded([&] { rowActivated(index); }); });
    connectHandler(actSave, &QAction::triggered, this, [this] { saveSelection(); });
    connect(edtFilter, &QLineEdit::textChanged, m_model, &VoiceListModel::setFilterText);

    m_preferTimer.setSingleShot(true);
    m_preferTimer.setInterval(0);
    connect(&m_preferTimer, &QTimer::timeout, this, &TfrmList::preferVisible);
    const auto preferSoon = [this] { m_preferTimer.start(); };
    connect(grdVoices->verticalScrollBar(), &QScrollBar::valueChanged, this, preferSoon);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, preferSoon);
    connect(m_model, &QAbstractItemModel::modelReset, this, preferSoon);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &TfrmList::showCount);
}

void TfrmList::setVoiceSet(const QString& name, VoiceTable table, std::uint32_t current)
{
    setWindowTitle(QString::fromUtf8("音声の一覧 - ") + name);
    m_reader.reset();
    std::vector<std::uint64_t> starts;
    std::vector<std::uint32_t> lengths;
    starts.reserve(table.count());
    lengths.reserve(table.count());
    for (const VoiceRange& place : table.voices) {
        starts.push_back(place.start);
        lengths.push_back(place.length);
    }
    m_model->setVoices(std::move(starts), std::move(lengths));
    m_detailsRead = 0;
    setCurrentVoice(current);
    startReading(table.set, std::move(table.voices));
    showCount();
}

void TfrmList::setCurrentVoice(std::uint32_t voice)
{
    m_model->setCurrentVoice(voice);
    const int row = m_model->rowOf(voice);
    if (row < 0)
        return;
    // The keyboard's row follows without touching a selection made for saving.
    const QModelIndex index = m_model->index(row, 0);
    grdVoices->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    grdVoices->scrollTo(index);
}

void TfrmList::showBeside(const QWidget& main)
{
    if (!m_placed) {
        const QRect frame = main.frameGeometry();
        move(frame.right() + 1 + kGapBesideMain, frame.top());
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    grdVoices->setFocus();
    m_preferTimer.start();
}

std::vector<std::uint32_t> TfrmList::visibleVoices() const
{
    std::vector<std::uint32_t> voices;
    const int rows = m_model->rowCount();
    if (rows == 0)
        return voices;
    const int first = std::max(grdVoices->rowAt(0), 0);
    int last = grdVoices->rowAt(grdVoices->viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    for (int row = first; row <= last; ++row)
        voices.push_back(m_model->voiceAt(row));
    return voices;
}

std::vector<std::uint32_t> TfrmList::selectedVoices() const
{
    std::vector<std::uint32_t> voices;
    for (const QModelIndex& index : grdVoices->selectionModel()->selectedRows())
        voices.push_back(m_model->voiceAt(index.row()));
    std::sort(voices.begin(), voices.end());
    return voices;
}

bool TfrmList::detailsComplete() const
{
    return m_detailsRead == m_model->voiceCount();
}

void TfrmList::rowActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const std::uint32_t voice = m_model->voiceAt(index.row());
    const std::optional<VoiceDetails>& details = m_model->detailsOf(voice);
    if (details && !details->playable) {
        lblStatus->setText(QStringLiteral("Voice %1: ").arg(voice + 1) + QString::fromUtf8("再生できません: ") +
                           QString::fromStdString(unplayableText(*details)));
        return;
    }
    m_host.playVoice(voice);
}

void TfrmList::saveSelection()
{
    const std::vector<std::uint32_t> voices = selectedVoices();
    if (voices.empty())
        return;
    const std::optional<std::string> folder = m_chooseFolder(m_host.saveFolder());
    if (!folder)
        return;
    const std::vector<std::string> failures = m_host.saveVoices(voices, *folder);
    const auto saved = static_cast<qsizetype>(voices.size() - failures.size());
    QString text = QString::fromUtf8("%1個の音声を保存しました").arg(saved);
    if (!failures.empty())
        text +=
            QString::fromUtf8("、%1個は失敗しました: ").arg(failures.size()) + QString::fromStdString(failures.front());
    lblStatus->setText(text);
    QStringList all;
    for (const std::string& failure : failures)
        all.push_back(QString::fromStdString(failure));
    lblStatus->setToolTip(all.join(QLatin1Char('\n')));
}

void TfrmList::closeEvent(QCloseEvent* event)
{
    storeSettings();
    event->accept();
}

void TfrmList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_preferTimer.start();
}

bool TfrmList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != grdVoices || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
        return false;
    runGuarded([this] { m_host.playOrPause(); });
    return true;
}

void TfrmList::startReading(const VoiceSetFile& set, std::vector<VoiceRange> places)
{
    if (places.empty() || !m_readDetails)
        return;
    const unsigned generation = ++m_generation;
    const auto count = static_cast<std::uint32_t>(places.size());
    m_reader = std::make_unique<BackgroundReader>(
        count, kDetailsBatch,
        [this, generation, set, places = std::move(places),
         read = m_readDetails](const std::vector<std::uint32_t>& voices) {
            auto details = readSetDetails(set, places, voices, read);
            QMetaObject::invokeMethod(
                this, [this, generation, details = std::move(details)] { takeDetails(generation, details); },
                Qt::QueuedConnection);
        });
    m_preferTimer.start();
}

// Results of an earlier set's reader may still be on their way.
void TfrmList::takeDetails(unsigned generation, const std::vector<std::pair<std::uint32_t, VoiceDetails>>& details)
{
    if (generation != m_generation)
        return;
    m_model->addDetails(details);
    m_detailsRead += static_cast<std::uint32_t>(details.size());
    showCount();
}

void TfrmList::preferVisible()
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

void TfrmList::showCount()
{
    const std::uint32_t total = m_model->voiceCount();
    QString text = QString::fromUtf8("%1個の音声").arg(total);
    if (m_model->rowCount() != static_cast<int>(total))
        text += QString::fromUtf8("のうち%1個を表示").arg(m_model->rowCount());
    if (m_detailsRead < total)
        text += QString::fromUtf8("、詳細を読み込み中 %1/%2").arg(m_detailsRead).arg(total);
    lblCount->setText(text);
}

void TfrmList::restoreSettings()
{
    const QSettings settings = listSettings();
    if (restoreGeometry(settings.value(QStringLiteral("voiceList/geometry")).toByteArray()))
        m_placed = true;
    grdVoices->horizontalHeader()->restoreState(settings.value(QStringLiteral("voiceList/columns")).toByteArray());
}

void TfrmList::storeSettings() const
{
    QSettings settings = listSettings();
    settings.setValue(QStringLiteral("voiceList/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("voiceList/columns"), grdVoices->horizontalHeader()->saveState());
}

} // namespace sonavik
