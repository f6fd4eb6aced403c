// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/VoiceListWindow.h"

#include "platform/widgets/Handler.h"
#include "ui/list/VoiceListHost.h"
#include "ui/list/VoiceListModel.h"
#include "ui/list/VoiceListProxy.h"
#include "ui/list/VoiceListText.h"
#include "ui/texts/RefusalText.h"
#include "voicelist/BackgroundReader.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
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

QSettings listSettings()
{
    return QSettings(QStringLiteral("sonavik"), QStringLiteral("sonavik"));
}

// Folder names are the system's bytes, UTF-8 or not, both ways.
std::optional<std::string> chooseFolderByDialog(QWidget* parent, const std::string& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(parent, QString::fromUtf8("保存先のフォルダ"),
                                                             QFile::decodeName(QByteArray::fromStdString(start)),
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

} // namespace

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

VoiceListWindow::~VoiceListWindow() = default;

void VoiceListWindow::createComponents()
{
    filterField = new QLineEdit(this);
    filterField->setPlaceholderText(QString::fromUtf8("絞り込み"));
    filterField->setToolTip(filterTip());
    filterField->setClearButtonEnabled(true);

    voiceView = new QTableView(this);
    voiceView->setModel(m_rows);
    voiceView->setSelectionBehavior(QAbstractItemView::SelectRows);
    voiceView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    voiceView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    voiceView->setWordWrap(false);
    voiceView->setContextMenuPolicy(Qt::ActionsContextMenu);
    voiceView->verticalHeader()->hide();
    // Fixed heights: the view then never asks every row for its size.
    voiceView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    voiceView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    voiceView->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < kVoiceColumns; ++column)
        voiceView->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    voiceView->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    voiceView->setSortingEnabled(true);

    countLabel = new QLabel(this);
    statusLabel = new QLabel(this);
    statusLabel->setTextFormat(Qt::PlainText);
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(countLabel);
    statusLine->addWidget(statusLabel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(filterField);
    layout->addWidget(voiceView);
    layout->addLayout(statusLine);
    resize(640, 400);
}

void VoiceListWindow::createActions()
{
    saveAction = new QAction(QString::fromUtf8("選択した音声を保存..."), voiceView);
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAction->setShortcutContext(Qt::WidgetShortcut);
    voiceView->addAction(saveAction);
    // On the table only: the filter field takes blanks as text.
    voiceView->installEventFilter(this);
}

void VoiceListWindow::connectHandlers()
{
    connect(voiceView, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { runGuarded([&] { rowActivated(index); }); });
    connectHandler(saveAction, &QAction::triggered, this, [this] { saveSelection(); });
    connect(filterField, &QLineEdit::textChanged, m_rows, &VoiceListProxy::setFilterText);

    m_preferTimer.setSingleShot(true);
    m_preferTimer.setInterval(0);
    connect(&m_preferTimer, &QTimer::timeout, this, &VoiceListWindow::preferVisible);
    const auto preferSoon = [this] { m_preferTimer.start(); };
    connect(voiceView->verticalScrollBar(), &QScrollBar::valueChanged, this, preferSoon);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, preferSoon);
    connect(m_rows, &QAbstractItemModel::modelReset, this, preferSoon);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &VoiceListWindow::showCount);
}

void VoiceListWindow::setVoiceSet(const QString& name, VoiceTable table, std::uint32_t current)
{
    setWindowTitle(QString::fromUtf8("音声の一覧 - ") + name);
    m_reader.reset();
    m_model->setVoices(table);
    m_detailsRead = 0;
    setCurrentVoice(current);
    startReading(table.set, std::move(table.voices));
    showCount();
}

void VoiceListWindow::setCurrentVoice(std::uint32_t voice)
{
    m_model->setCurrentVoice(voice);
    const int row = m_rows->rowOf(voice);
    if (row < 0)
        return;
    // The keyboard's row follows without touching a selection made for saving.
    const QModelIndex index = m_rows->index(row, 0);
    voiceView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    voiceView->scrollTo(index);
}

void VoiceListWindow::showBeside(const QWidget& main)
{
    if (!m_placed) {
        const QRect frame = main.frameGeometry();
        move(frame.right() + 1 + kGapBesideMain, frame.top());
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    voiceView->setFocus();
    m_preferTimer.start();
}

std::vector<std::uint32_t> VoiceListWindow::visibleVoices() const
{
    std::vector<std::uint32_t> voices;
    const int rows = m_rows->rowCount();
    if (rows == 0)
        return voices;
    const int first = std::max(voiceView->rowAt(0), 0);
    int last = voiceView->rowAt(voiceView->viewport()->height() - 1);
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
    std::sort(voices.begin(), voices.end());
    return voices;
}

bool VoiceListWindow::detailsComplete() const
{
    return m_detailsRead == m_model->voiceCount();
}

void VoiceListWindow::rowActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const std::uint32_t voice = m_rows->voiceAt(index.row());
    const std::optional<VoiceDetails>& details = m_model->detailsOf(voice);
    if (details && !details->playable) {
        statusLabel->setText(QStringLiteral("Voice %1: ").arg(voice + 1) + QString::fromUtf8("再生できません: ") +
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
    const std::vector<std::string> failures = m_host.saveVoices(voices, *folder);
    const auto saved = static_cast<qsizetype>(voices.size() - failures.size());
    QString text = QString::fromUtf8("%1個の音声を保存しました").arg(saved);
    if (!failures.empty())
        text +=
            QString::fromUtf8("、%1個は失敗しました: ").arg(failures.size()) + QString::fromStdString(failures.front());
    statusLabel->setText(text);
    QStringList all;
    for (const std::string& failure : failures)
        all.push_back(QString::fromStdString(failure));
    statusLabel->setToolTip(all.join(QLatin1Char('\n')));
}

void VoiceListWindow::closeEvent(QCloseEvent* event)
{
    storeSettings();
    event->accept();
}

void VoiceListWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_preferTimer.start();
}

bool VoiceListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != voiceView || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
        return false;
    runGuarded([this] { m_host.playOrPause(); });
    return true;
}

void VoiceListWindow::startReading(const VoiceSetFile& set, std::vector<VoiceRange> places)
{
    if (places.empty() || !m_readDetails)
        return;
    const unsigned generation = ++m_generation;
    const auto count = static_cast<std::uint32_t>(places.size());
    // One open of the set for all the batches, on the reader's thread alone.
    auto reader = std::make_shared<SetDetailsReader>(set, std::move(places), m_readDetails);
    m_reader = std::make_unique<BackgroundReader>(
        count, kDetailsBatch, [this, generation, reader](const std::vector<std::uint32_t>& voices) {
            auto details = reader->read(voices);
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
    m_detailsRead += static_cast<std::uint32_t>(details.size());
    showCount();
}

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
    QString text = QString::fromUtf8("%1個の音声").arg(total);
    if (m_rows->rowCount() != static_cast<int>(total))
        text += QString::fromUtf8("のうち%1個を表示").arg(m_rows->rowCount());
    if (m_detailsRead < total)
        text += QString::fromUtf8("、詳細を読み込み中 %1/%2").arg(m_detailsRead).arg(total);
    countLabel->setText(text);
}

void VoiceListWindow::restoreSettings()
{
    const QSettings settings = listSettings();
    if (restoreGeometry(settings.value(QStringLiteral("voiceList/geometry")).toByteArray()))
        m_placed = true;
    voiceView->horizontalHeader()->restoreState(settings.value(QStringLiteral("voiceList/columns")).toByteArray());
}

void VoiceListWindow::storeSettings() const
{
    QSettings settings = listSettings();
    settings.setValue(QStringLiteral("voiceList/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("voiceList/columns"), voiceView->horizontalHeader()->saveState());
}

} // namespace sonavik
