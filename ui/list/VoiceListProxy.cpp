// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/VoiceListProxy.h"

#include "ui/list/VoiceListModel.h"
#include "ui/list/VoiceListText.h"
#include "ui/texts/RefusalText.h"

namespace sonavik {

namespace {

// Details arrive a batch at a time; ordering by them after each batch would re-sort a big set hundreds of times.
constexpr int kReorderDelayMs = 300;

} // namespace

VoiceListProxy::VoiceListProxy(VoiceListModel& voices, QObject* parent)
    : QSortFilterProxyModel(parent), m_voices(voices)
{
    // Not at each change of a row: the timer orders again.
    setDynamicSortFilter(false);
    setSourceModel(&voices);
    m_reorderTimer.setSingleShot(true);
    m_reorderTimer.setInterval(kReorderDelayMs);
    connect(&m_reorderTimer, &QTimer::timeout, this, &VoiceListProxy::reorder);
    connect(&voices, &VoiceListModel::detailsAdded, this, &VoiceListProxy::followDetails);
    connect(&voices, &QAbstractItemModel::modelAboutToBeReset, &m_reorderTimer, &QTimer::stop);
}

void VoiceListProxy::setFilterText(const QString& text)
{
    // An input method gives full-width forms: "秒＞１０" is "秒>10", "ＭＰ３" is "MP3", and its blank is a space.
    m_filter = VoiceFilter(text.normalized(QString::NormalizationForm_KC).toStdString(), secondsWord());
    reorder();
}

void VoiceListProxy::reorder()
{
    m_reorderTimer.stop();
    // As a layout change, so that the view keeps the selection and its current row.
    invalidate();
}

std::uint32_t VoiceListProxy::voiceAt(int row) const
{
    return static_cast<std::uint32_t>(mapToSource(index(row, 0)).row());
}

int VoiceListProxy::rowOf(std::uint32_t voice) const
{
    return mapFromSource(m_voices.index(static_cast<int>(voice), 0)).row();
}

// By number upwards is the table's own order, which Qt keeps without comparing
// every pair of a set's rows as it does for a column.
void VoiceListProxy::sort(int column, Qt::SortOrder order)
{
    const bool tableOrder = column == static_cast<int>(VoiceColumn::Number) && order == Qt::AscendingOrder;
    QSortFilterProxyModel::sort(tableOrder ? -1 : column, order);
}

bool VoiceListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const VoiceOrder order{static_cast<VoiceColumn>(left.column()), sortOrder() == Qt::DescendingOrder};
    const auto a = static_cast<std::uint32_t>(left.row());
    const auto b = static_cast<std::uint32_t>(right.row());
    // A descending sort asks whether right is less than left; the order knows its direction itself.
    return order.descending ? listsBefore(m_voices.table(), m_voices.details(), order, b, a)
                            : listsBefore(m_voices.table(), m_voices.details(), order, a, b);
}

bool VoiceListProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const std::optional<VoiceDetails>& details = m_voices.detailsOf(static_cast<std::uint32_t>(sourceRow));
    // The reason in the words the 再生 column shows.
    return m_filter.matches(details, details && !details->playable ? unplayableText(*details) : std::string());
}

void VoiceListProxy::followDetails()
{
    if (detailsDecideOrder() && !m_reorderTimer.isActive())
        m_reorderTimer.start();
}

bool VoiceListProxy::detailsDecideOrder() const
{
    return (sortColumn() >= 0 && needsDetails(static_cast<VoiceColumn>(sortColumn()))) || !m_filter.isEmpty();
}

} // namespace sonavik
