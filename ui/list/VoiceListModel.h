// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceDetails.h"
#include "voicelist/VoiceListing.h"

#include <QAbstractTableModel>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sonavik {

// The voice table as rows of the voice list: one row per voice, in the order of
// the sort column, through the filter. Rows show a voice's details once they have
// been added; sorting or filtering by them follows shortly after they arrive
// (reorder() at once). Voice numbers are the table's and never change.
// Interface thread only.
class VoiceListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit VoiceListModel(QObject* parent = nullptr);

    // A new set: every row, no details yet; sort and filter stay.
    void setVoices(std::vector<std::uint64_t> starts, std::vector<std::uint32_t> lengths);
    void addDetails(const std::vector<std::pair<std::uint32_t, VoiceDetails>>& details);
    void setCurrentVoice(std::uint32_t voice);
    void setFilterText(const QString& text);
    // Orders and filters the rows anew now, keeping the selection.
    void reorder();

    std::uint32_t voiceCount() const { return m_listing.count(); }
    std::uint32_t voiceAt(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // The row of `voice`, or -1 while the filter hides it.
    int rowOf(std::uint32_t voice) const;
    std::uint32_t currentVoice() const { return m_current; }
    const std::optional<VoiceDetails>& detailsOf(std::uint32_t voice) const { return m_listing.details[voice]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QVariant displayText(std::uint32_t voice, VoiceColumn column) const;
    void takeOrder(std::vector<std::uint32_t> rows);
    void refreshRow(std::uint32_t voice);
    bool detailsDecideOrder() const;

    VoiceListing m_listing;
    std::vector<std::uint32_t> m_rows;
    std::vector<int> m_rowOf;
    std::uint32_t m_current = 0;
    VoiceColumn m_sortColumn = VoiceColumn::Number;
    bool m_descending = false;
    VoiceFilter m_filter;
    QTimer m_reorderTimer;
};

} // namespace sonavik
