// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/UiFont.h"

#include <QStringList>

namespace sonavik {

// Builds the font anew on each call; Qt tries the families in order, and the sans-serif hint
// guides its choice when none is found.
QFont uiFont()
{
    QFont font;
    font.setFamilies(
        {QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace sonavik
