// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voicelist/VoiceListing.h"

#include <QSortFilterProxyModel>
#include <QTimer>

#include <cstdint>

namespace sonavik {

class VoiceListModel;

// The rows of the voice list as it shows them: the voices of a VoiceListModel
// in the order of the sort column, through the filter. Sorting or filtering by
// details follows shortly after they arrive (reorder() at once), not with each
// batch. Voice numbers are the table's and never change. Interface thread only.
class VoiceListProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit VoiceListProxy(VoiceListModel& voices, QObject* parent = nullptr);

    void setFilterText(const QString& text);
    // Orders and filters the rows anew now, keeping the selection.
    void reorder();

    std::uint32_t voiceAt(int row) const;
    // The row of `voice`, or -1 while the filter hides it.
    int rowOf(std::uint32_t voice) const;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void followDetails();
    bool detailsDecideOrder() const;

    VoiceListModel& m_voices;
    VoiceFilter m_filter;
    QTimer m_reorderTimer;
};

} // namespace sonavik
