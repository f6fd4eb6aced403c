// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceDetails.h"
#include "voicelist/VoiceListing.h"
#include "voiceset/VoiceTable.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sonavik {

// The voice table as rows of the voice list: one row per voice, in the table's
// order, so that a row is the voice's 0-based number. Rows show a voice's
// details once they have been added. VoiceListProxy orders and filters them.
// Interface thread only.
class VoiceListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit VoiceListModel(QObject* parent = nullptr);

    // A new set: every row, no details yet.
    void setVoices(VoiceTable table);
    void addDetails(const std::vector<std::pair<std::uint32_t, VoiceDetails>>& details);
    void setCurrentVoice(std::uint32_t voice);

    std::uint32_t voiceCount() const { return m_table.count(); }
    std::uint32_t currentVoice() const { return m_current; }
    const VoiceTable& table() const { return m_table; }
    const std::vector<std::optional<VoiceDetails>>& details() const { return m_details; }
    const std::optional<VoiceDetails>& detailsOf(std::uint32_t voice) const { return m_details[voice]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Rows may be dragged out, as the voices' files.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // After each addDetails(), once its rows are refreshed.
    void detailsAdded();

private:
    QVariant displayText(std::uint32_t voice, VoiceColumn column) const;
    void refreshRow(std::uint32_t voice);

    VoiceTable m_table;
    std::vector<std::optional<VoiceDetails>> m_details;
    std::uint32_t m_current = 0;
};

} // namespace sonavik
