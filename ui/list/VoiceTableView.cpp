// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list/VoiceTableView.h"

#include "platform/widgets/DroppedFile.h"
#include "platform/widgets/Handler.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace sonavik {

VoiceTableView::VoiceTableView(QWidget* parent) : QTableView(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void VoiceTableView::setDropFile(std::function<bool()> canDrop, DropFile drop)
{
    m_canDrop = std::move(canDrop);
    m_dropFile = std::move(drop);
}

// The files are written here, when the drag starts: a receiver reads them as
// soon as it has the drop, and some before.
void VoiceTableView::startDrag(Qt::DropActions)
{
    std::unique_ptr<QMimeData> data;
    runGuarded([&] { data = m_dragData ? m_dragData() : nullptr; });
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

std::optional<std::string> VoiceTableView::droppable(const QMimeData& data) const
{
    if (!m_canDrop || !m_canDrop())
        return std::nullopt;
    return droppedFilePath(data);
}

// A drag of the list's own voices is not a set to open.
void VoiceTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() != this && droppable(*event->mimeData()))
        event->acceptProposedAction();
}

void VoiceTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this && droppable(*event->mimeData()))
        event->acceptProposedAction();
}

void VoiceTableView::dropEvent(QDropEvent* event)
{
    const std::optional<std::string> path = event->source() == this ? std::nullopt : droppable(*event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    m_dropFile(*path);
}

} // namespace sonavik
