// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DroppedFile.h"

#include <QByteArrayList>
#include <QMimeData>
#include <QSysInfo>

namespace sonavik {

namespace {

// The URIs of a text/uri-list, without its comment lines.
QByteArrayList uriList(const QByteArray& text)
{
    QByteArrayList uris;
    for (const QByteArray& line : text.split('\n')) {
        // Trimming also removes the "\r" that a CRLF line end leaves after the split; the empty
        // piece behind the last line break is then skipped.
        const QByteArray uri = line.trimmed();
        if (!uri.isEmpty() && !uri.startsWith('#'))
            uris << uri;
    }
    return uris;
}

std::optional<std::string> localPath(const QByteArray& uri)
{
    static const QByteArray kScheme = "file://";
    if (!uri.startsWith(kScheme))
        return std::nullopt;
    const QByteArray rest = uri.mid(kScheme.size());
    const qsizetype pathStart = rest.indexOf('/');
    const QByteArray host = rest.left(pathStart);
    // Drag sources may name this machine, as the drag-and-drop protocol of X asks.
    const bool local = host.isEmpty() || host == "localhost" || host == QSysInfo::machineHostName().toUtf8();
    if (pathStart < 0 || !local)
        return std::nullopt;
    const QByteArray path = QByteArray::fromPercentEncoding(rest.mid(pathStart));
    // "%00" decodes to a zero byte, at which a C string ends: "/a%00b" would be opened as "/a".
    if (path.contains('\0'))
        return std::nullopt;
    return path.toStdString();
}

} // namespace

std::optional<std::string> droppedFilePath(const QMimeData& data)
{
    const QByteArrayList uris = uriList(data.data(QStringLiteral("text/uri-list")));
    // Counts every URI, local or not, so one file beside a web link gives nothing.
    if (uris.size() != 1)
        return std::nullopt;
    return localPath(uris.front());
}

} // namespace sonavik
