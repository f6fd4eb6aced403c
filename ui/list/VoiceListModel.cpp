// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/VoiceListModel.h"

#include "ui/list/VoiceListText.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace sonavik {

namespace {

// Details arrive a batch at a time; ordering by them after each batch would re-sort a big set hundreds of times.
constexpr int kReorderDelayMs = 300;
// Background of the current voice's row, which data() also sets in bold.
const QColor kCurrentRow{255, 244, 192};

} // namespace

VoiceListModel::VoiceListModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_reorderTimer.setSingleShot(true);
    m_reorderTimer.setInterval(kReorderDelayMs);
    connect(&m_reorderTimer, &QTimer::timeout, this, &VoiceListModel::reorder);
}

// Replaces the set inside a model reset, so views drop their selection and indexes. Sort column,
// direction and filter carry over and are applied at once, though no details are known yet.
void VoiceListModel::setVoices(std::vector<std::uint64_t> starts, std::vector<std::uint32_t> lengths)
{
    beginResetModel();
    // A pending reorder was meant for the old set's details; the new order is computed below.
    m_reorderTimer.stop();
    // Sized from starts before the next line moves it away.
    m_listing.details.assign(starts.size(), std::nullopt);
    m_listing.starts = std::move(starts);
    m_listing.lengths = std::move(lengths);
    m_current = 0;
    m_rows = orderVoices(m_listing, m_sortColumn, m_descending, m_filter);
    // m_rowOf is the inverse of m_rows, with -1 for hidden voices: for three voices, m_rows {2, 0}
    // gives m_rowOf {1, -1, 0}. Whatever changes one must rebuild the other.
    m_rowOf.assign(m_listing.count(), -1);
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        m_rowOf[m_rows[row]] = static_cast<int>(row);
    endResetModel();
}

void VoiceListModel::addDetails(const std::vector<std::pair<std::uint32_t, VoiceDetails>>& details)
{
    for (const auto& [voice, voiceDetails] : details) {
        if (voice >= m_listing.count())
            continue;
        m_listing.details[voice] = voiceDetails;
        refreshRow(voice);
    }
    // A running timer is left alone. Restarting it with each batch would put the reorder off for
    // as long as batches keep arriving.
    if (detailsDecideOrder() && !m_reorderTimer.isActive())
        m_reorderTimer.start();
}

// m_current changes before either refresh, so the old row is repainted without the mark and the
// new one with it. A hidden or out-of-range voice has row -1 and is skipped.
void VoiceListModel::setCurrentVoice(std::uint32_t voice)
{
    const std::uint32_t before = m_current;
    m_current = voice;
    refreshRow(before);
    refreshRow(voice);
}

void VoiceListModel::setFilterText(const QString& text)
{
    m_filter = VoiceFilter(text.toStdString());
    reorder();
}

void VoiceListModel::reorder()
{
    // This pass already takes in the details a pending timer was waiting to apply.
    m_reorderTimer.stop();
    takeOrder(orderVoices(m_listing, m_sortColumn, m_descending, m_filter));
}

int VoiceListModel::rowOf(std::uint32_t voice) const
{
    return voice < m_rowOf.size() ? m_rowOf[voice] : -1;
}

int VoiceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int VoiceListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kVoiceColumns;
}

QVariant VoiceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const std::uint32_t voice = voiceAt(index.row());
    const auto column = static_cast<VoiceColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(voice, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columnAlignment(column));
    case Qt::BackgroundRole:
        return voice == m_current ? QVariant(QBrush(kCurrentRow)) : QVariant();
    case Qt::FontRole: {
        if (voice != m_current)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::ToolTipRole:
        // The reason a voice cannot be played may be longer than its column is wide.
        return column == VoiceColumn::Playable ? displayText(voice, column) : QVariant();
    default:
        return {};
    }
}

QVariant VoiceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnTitle(static_cast<VoiceColumn>(section));
}

// Called by the view when sorting is enabled and when a header is clicked. The choice is kept for
// later sets and reorders.
void VoiceListModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = static_cast<VoiceColumn>(column);
    m_descending = order == Qt::DescendingOrder;
    reorder();
}

// The first three columns come from the voice table and are there at once; the others stay blank
// until the voice's details arrive.
QVariant VoiceListModel::displayText(std::uint32_t voice, VoiceColumn column) const
{
    if (column == VoiceColumn::Number)
        return QString::number(voice + 1);
    if (column == VoiceColumn::Start)
        return QString::number(m_listing.starts[voice]);
    if (column == VoiceColumn::Length)
        return QString::number(m_listing.lengths[voice]);
    const std::optional<VoiceDetails>& details = m_listing.details[voice];
    return details ? factText(*details, column) : QString();
}

// Rows move as a layout change, so that the view keeps the selection and its current row.
void VoiceListModel::takeOrder(std::vector<std::uint32_t> rows)
{
    emit layoutAboutToBeChanged();
    // Selection and current row live in persistent indexes, which name rows. They are noted as
    // voice numbers while m_rows still holds the old order, then looked up in the new one: voice 7
    // moving from row 3 to row 0 takes its index along.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> voices;
    voices.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        voices.push_back(voiceAt(index.row()));
    m_rows = std::move(rows);
    std::fill(m_rowOf.begin(), m_rowOf.end(), -1);
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        m_rowOf[m_rows[row]] = static_cast<int>(row);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = m_rowOf[voices[static_cast<std::size_t>(i)]];
        // A voice the filter now hides gets an invalid index, which removes it from the selection.
        after.push_back(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void VoiceListModel::refreshRow(std::uint32_t voice)
{
    const int row = rowOf(voice);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, kVoiceColumns - 1));
}

// Any non-empty filter counts, since newly read details can change which voices pass it.
bool VoiceListModel::detailsDecideOrder() const
{
    return needsDetails(m_sortColumn) || !m_filter.isEmpty();
}

} // namespace sonavik
