// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FileNameText.h"

#include "platform/file/PathParts.h"

#include <QStringDecoder>

namespace sonavik {

// Tries UTF-8 first, then Shift-JIS, and takes the first reading without errors; the UTF-8 one
// doubles as the fallback.
QString fileNameText(const std::string& path)
{
    const QByteArray name = QByteArray::fromStdString(splitPath(path).name);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(name);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder shiftJis("Shift_JIS");
    // False where Qt has no converter for this encoding.
    if (shiftJis.isValid()) {
        const QString asShiftJis = shiftJis(name);
        if (!shiftJis.hasError())
            return asShiftJis;
    }
    return asUtf8;
}

} // namespace sonavik
