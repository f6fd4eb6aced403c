// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/VoiceListModel.h"

#include "ui/list/VoiceListText.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace sonavik {

namespace {

const QColor kCurrentRow{255, 244, 192};

} // namespace

VoiceListModel::VoiceListModel(QObject* parent) : QAbstractTableModel(parent)
{
}

// The table is moved in last because m_details is sized from its count(), which a moved-from table
// no longer has to give. All of it happens between begin and end of the reset, so no view sees
// details of one set beside places of another.
void VoiceListModel::setVoices(VoiceTable table)
{
    beginResetModel();
    m_details.assign(table.count(), std::nullopt);
    m_table = std::move(table);
    m_current = 0;
    endResetModel();
}

void VoiceListModel::addDetails(const std::vector<std::pair<std::uint32_t, VoiceDetails>>& details)
{
    // A number past the table is skipped, as m_details has one entry per voice and is not
    // range-checked. The signal waits until the loop is done, so VoiceListProxy reacts once to a
    // batch and not once a row.
    for (const auto& [voice, voiceDetails] : details) {
        if (voice >= voiceCount())
            continue;
        m_details[voice] = voiceDetails;
        refreshRow(voice);
    }
    emit detailsAdded();
}

// m_current changes before either refresh, because data() compares with it: the old row then loses
// its bold and colour, and the new one gains them.
void VoiceListModel::setCurrentVoice(std::uint32_t voice)
{
    const std::uint32_t before = m_current;
    m_current = voice;
    refreshRow(before);
    refreshRow(voice);
}

int VoiceListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(voiceCount());
}

int VoiceListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kVoiceColumns;
}

Qt::ItemFlags VoiceListModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

QVariant VoiceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const auto voice = static_cast<std::uint32_t>(index.row());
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
        // Just the weight is set; the view's own font fills in family and size when the cell is
        // drawn.
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::ToolTipRole:
        // The reason a voice cannot be played may be cut by the column, so the tooltip repeats it
        // whole.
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

QVariant VoiceListModel::displayText(std::uint32_t voice, VoiceColumn column) const
{
    // Number, start and length come from the table and show at once, the number counted from 1:
    // row 0 shows "1". The other columns stay blank until addDetails() has brought the voice's
    // details.
    if (column == VoiceColumn::Number)
        return QString::number(voice + 1);
    if (column == VoiceColumn::Start)
        return QString::number(m_table[voice].start);
    if (column == VoiceColumn::Length)
        return QString::number(m_table[voice].length);
    const std::optional<VoiceDetails>& details = m_details[voice];
    return details ? factText(*details, column) : QString();
}

void VoiceListModel::refreshRow(std::uint32_t voice)
{
    // The check matters for an empty set, where m_current is 0 but row 0 does not exist.
    if (voice < voiceCount())
        emit dataChanged(index(static_cast<int>(voice), 0), index(static_cast<int>(voice), kVoiceColumns - 1));
}

} // namespace sonavik
