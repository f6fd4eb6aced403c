// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMimeData;

namespace sonavik {

// The voice list's table. A drag of its selected rows carries what `dragData`
// makes of them when the drag starts (nothing: no drag); a dropped file goes to
// `dropFile` when `canDrop` says a file may be dropped now.
class VoiceTableView : public QTableView {
    Q_OBJECT

public:
    using DragData = std::function<std::unique_ptr<QMimeData>()>;
    using DropFile = std::function<void(const std::string& path)>;

    explicit VoiceTableView(QWidget* parent = nullptr);

    void setDragData(DragData make) { m_dragData = std::move(make); }
    void setDropFile(std::function<bool()> canDrop, DropFile drop);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::optional<std::string> droppable(const QMimeData& data) const;

    DragData m_dragData;
    std::function<bool()> m_canDrop;
    DropFile m_dropFile;
};

} // namespace sonavik
