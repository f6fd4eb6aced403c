// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FileNameText.h"

#include <QStringDecoder>

namespace sonavik {

QString fileNameText(const std::string& path)
{
    const std::size_t separator = path.rfind('/');
    const QByteArray name =
        QByteArray::fromStdString(separator == std::string::npos ? path : path.substr(separator + 1));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(name);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder shiftJis("Shift_JIS");
    if (shiftJis.isValid()) {
        const QString asShiftJis = shiftJis(name);
        if (!shiftJis.hasError())
            return asShiftJis;
    }
    return asUtf8;
}

} // namespace sonavik
